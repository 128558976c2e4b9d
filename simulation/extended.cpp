/*
 * Settles sums and products from the operands' kinds and signs, with no rounding; a difference
 * arrives as a sum with its second sign already flipped.
 */
#include "extended.h"

// The rare operands: zeros, infinities and NaN. The finite, non-zero ones never come here.

Extended Extended::addSpecial(Extended a, Extended b)
{
    if (a.isNaN() || b.isNaN())
        return notANumber();
    if (a.isInfinite() || b.isInfinite()) {
        // Infinities of opposite sign have no defined sum.
        if (a.isInfinite() && b.isInfinite() && a.m_negative != b.m_negative)
            return notANumber();
        return a.isInfinite() ? a : b;
    }
    if (a.isZero() && b.isZero()) // −0 only from −0 + −0
        return zero(a.m_negative && b.m_negative);
    return a.isZero() ? b : a;
}

Extended Extended::multiplySpecial(Extended a, Extended b)
{
    if (a.isNaN() || b.isNaN())
        return notANumber();
    const bool negative = a.m_negative != b.m_negative;
    if (a.isInfinite() || b.isInfinite()) {
        if (a.isZero() || b.isZero())
            return notANumber();
        return infinity(negative);
    }
    // One operand is zero and the other finite here: −5 × 0 gives −0.
    return zero(negative);
}
