#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

/// Reals of the motion are stored as doubles, but every assignment evaluates its
/// right-hand side with a 64-bit significand (the x87 80-bit extended format: round to
/// nearest, ties to even, after every operation) and rounds to double once, when the result
/// is stored. `Extended` carries such an intermediate value: arithmetic on it stays
/// extended, and it never turns back into a double on its own, so every store has to go
/// through `stored()`.
///
/// It is computed with integers only, so the results are the same to the bit on every
/// processor: the same as the x87 unit gives, signed zeros included (a × 0 is −0 for a < 0,
/// and the velocity relies on that). The exponent is an int32, a wider range than the x87
/// format's: a value the x87 unit would overflow or make subnormal stays normal here, but
/// no expression of the program comes near either end (a product of four doubles stays
/// within 2^±4300, the x87 format reaches 2^±16382). NaN carries no payload or sign.
///
/// Usage: `state.v = (ext(state.v) + state.dv).stored();`
class Extended {
public:
    /// Exactly the double's value (every double has an exact extended form).
    Extended(double value);
    /// Exactly the integer's value.
    constexpr Extended(int value);

    /// The finite value (−1)^negative × significand × 2^(exponent − 63); `significand` has
    /// its top bit set (the x87 format's explicit integer bit). For constants and checks.
    static constexpr Extended finite(bool negative, int32_t exponent, uint64_t significand)
    {
        return Extended(Kind::Finite, negative, exponent, significand);
    }
    static constexpr Extended zero(bool negative) { return Extended(Kind::Zero, negative, 0, 0); }
    static constexpr Extended infinity(bool negative)
    {
        return Extended(Kind::Infinite, negative, 0, 0);
    }
    static constexpr Extended notANumber() { return Extended(Kind::NaN, false, 0, 0); }

    /// The one rounding to double, to nearest with ties to even: results that lie beyond the
    /// double range become infinite, tiny ones subnormal or zero, as the x87 unit stores them.
    double stored() const;

    bool isNaN() const { return m_kind == Kind::NaN; }
    bool isInfinite() const { return m_kind == Kind::Infinite; }
    bool isZero() const { return m_kind == Kind::Zero; }
    bool isFinite() const { return m_kind == Kind::Finite || m_kind == Kind::Zero; }
    bool isNegative() const { return m_negative; }
    /// For a finite non-zero value: the power of two of its leading bit.
    int32_t exponent() const { return m_exponent; }
    /// For a finite non-zero value: the 64 bits, the leading one at the top.
    uint64_t significand() const { return m_significand; }

    friend Extended operator+(Extended a, Extended b);
    friend Extended operator-(Extended a, Extended b);
    friend Extended operator*(Extended a, Extended b);

private:
    // Finite comes first: a test for "both finite and non-zero" is one OR of the kinds.
    enum class Kind : uint8_t { Finite = 0, Zero = 1, Infinite = 2, NaN = 3 };

    constexpr Extended(Kind kind, bool negative, int32_t exponent, uint64_t significand)
        : m_significand(significand), m_exponent(exponent), m_kind(kind), m_negative(negative)
    {
    }

    static Extended add(Extended a, Extended b);
    static Extended addSpecial(Extended a, Extended b);
    static Extended multiplySpecial(Extended a, Extended b);

    uint64_t m_significand;
    int32_t m_exponent;
    Kind m_kind;
    bool m_negative;
};

namespace extended_detail {

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 Wide;
#endif

/// The 128-bit product of two 64-bit numbers: its high and low halves.
struct Product {
    uint64_t high;
    uint64_t low;
};

/// The product in four 32-bit partial products: plain C++ for any processor.
constexpr Product multiplyPortable(uint64_t a, uint64_t b)
{
    const uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32;
    const uint64_t bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
    const uint64_t lowLow = aLow * bLow;
    const uint64_t lowHigh = aLow * bHigh;
    const uint64_t highLow = aHigh * bLow;
    const uint64_t highHigh = aHigh * bHigh;
    const uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFFu) + (highLow & 0xFFFFFFFFu);
    return Product { highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
        (middle << 32) | (lowLow & 0xFFFFFFFFu) };
}

/// The same product, in one instruction where the compiler has a 128-bit type.
constexpr Product multiply(uint64_t a, uint64_t b)
{
#if defined(__SIZEOF_INT128__)
    const Wide product = static_cast<Wide>(a) * b;
    return Product { static_cast<uint64_t>(product >> 64), static_cast<uint64_t>(product) };
#else
    return multiplyPortable(a, b);
#endif
}

/// `high` rounded at its last bit by the 64 bits below it, to nearest with ties to even.
/// Returns whether it carried out of the top (then `high` is 2^63 and the exponent grows).
constexpr bool roundSignificand(uint64_t &high, uint64_t below)
{
    constexpr uint64_t half = uint64_t { 1 } << 63;
    if (below > half || (below == half && (high & 1) != 0)) {
        ++high;
        if (high == 0) {
            high = half;
            return true;
        }
    }
    return false;
}

} // namespace extended_detail

constexpr Extended::Extended(int value)
    : m_significand(0), m_exponent(0), m_kind(Kind::Zero), m_negative(value < 0)
{
    if (value == 0)
        return;
    const uint64_t magnitude
        = value < 0 ? uint64_t { 0 } - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const int shift = std::countl_zero(magnitude);
    m_significand = magnitude << shift;
    m_exponent = 63 - shift;
    m_kind = Kind::Finite;
}

inline Extended::Extended(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    m_negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t { 1 } << 52) - 1);
    if (biased == 0x7FF) {
        m_kind = fraction == 0 ? Kind::Infinite : Kind::NaN;
        m_exponent = 0;
        m_significand = 0;
    } else if (biased != 0) {
        m_kind = Kind::Finite;
        m_exponent = biased - 1023;
        m_significand = (fraction | (uint64_t { 1 } << 52)) << 11;
    } else if (fraction != 0) {
        // Subnormal: fraction × 2^−1074, normal here.
        const int shift = std::countl_zero(fraction);
        m_kind = Kind::Finite;
        m_exponent = (63 - shift) - 1074;
        m_significand = fraction << shift;
    } else {
        m_kind = Kind::Zero;
        m_exponent = 0;
        m_significand = 0;
    }
}

inline Extended operator*(Extended a, Extended b)
{
    if (((static_cast<unsigned>(a.m_kind) | static_cast<unsigned>(b.m_kind))) != 0)
        return Extended::multiplySpecial(a, b);
    // Both significands lie in [2^63, 2^64), their product in [2^126, 2^128).
    extended_detail::Product product = extended_detail::multiply(a.m_significand, b.m_significand);
    int32_t exponent = a.m_exponent + b.m_exponent;
    if ((product.high >> 63) != 0) {
        ++exponent;
    } else {
        product.high = (product.high << 1) | (product.low >> 63);
        product.low <<= 1;
    }
    if (extended_detail::roundSignificand(product.high, product.low))
        ++exponent;
    return Extended(Extended::Kind::Finite, a.m_negative != b.m_negative, exponent, product.high);
}

inline Extended Extended::add(Extended a, Extended b)
{
    if (((static_cast<unsigned>(a.m_kind) | static_cast<unsigned>(b.m_kind))) != 0)
        return addSpecial(a, b);
    // The larger magnitude first; the smaller is shifted right against it in a window of
    // two words: exact while the exponents differ by 64 or less, beyond that the bits
    // shifted out leave a sticky bit in the lowest place, far below the rounding place.
    if (a.m_exponent < b.m_exponent
        || (a.m_exponent == b.m_exponent && a.m_significand < b.m_significand)) {
        const Extended larger = b;
        b = a;
        a = larger;
    }
    const int64_t distance = static_cast<int64_t>(a.m_exponent) - b.m_exponent;
    uint64_t smallHigh = 0, smallLow = 0;
    bool sticky = false;
    if (distance == 0) {
        smallHigh = b.m_significand;
    } else if (distance < 64) {
        smallHigh = b.m_significand >> distance;
        smallLow = b.m_significand << (64 - distance);
    } else if (distance == 64) {
        smallLow = b.m_significand;
    } else if (distance < 128) {
        smallLow = b.m_significand >> (distance - 64);
        sticky = (b.m_significand << (128 - distance)) != 0;
    } else {
        sticky = true;
    }

    int32_t exponent = a.m_exponent;
    uint64_t high, low;
    if (a.m_negative == b.m_negative) {
        low = smallLow;
        high = a.m_significand + smallHigh;
        if (high < a.m_significand) {
            // Carried into a 129th bit: one place to the right, the bit shifted out sticks.
            sticky = sticky || (low & 1) != 0;
            low = (low >> 1) | (high << 63);
            high = (high >> 1) | (uint64_t { 1 } << 63);
            ++exponent;
        }
    } else {
        // With a sticky bit the exact smaller value is a little more than its window: the
        // difference is one less than the window's, plus a fraction, which the sticky bit
        // stands for below.
        const uint64_t subtracted = smallLow + (sticky ? 1 : 0);
        const bool borrow = subtracted < smallLow || subtracted != 0;
        low = uint64_t { 0 } - subtracted;
        high = a.m_significand - smallHigh - (borrow ? 1 : 0);
        if (high == 0 && low == 0)
            return zero(false); // x − x is +0 when rounding to nearest
        if (high == 0) {
            high = low;
            low = 0;
            exponent -= 64;
        }
        // Cancellation: left until the leading bit is on top. With a sticky bit the
        // difference is at least 2^127 − 2^64, so that is one place at most.
        const int shift = std::countl_zero(high);
        if (shift != 0) {
            high = (high << shift) | (low >> (64 - shift));
            low <<= shift;
            exponent -= shift;
        }
    }
    if (sticky)
        low |= 1;
    if (extended_detail::roundSignificand(high, low))
        ++exponent;
    return Extended(Kind::Finite, a.m_negative, exponent, high);
}

inline Extended operator+(Extended a, Extended b)
{
    return Extended::add(a, b);
}

inline Extended operator-(Extended a, Extended b)
{
    b.m_negative = !b.m_negative;
    return Extended::add(a, b);
}

inline double Extended::stored() const
{
    uint64_t bits;
    if (m_kind == Kind::Finite) {
        // 53 bits kept, the 11 below decide. Below the normal range (exponent −1022) the
        // subnormal keeps fewer, and everything below half its last place rounds from
        // further down; the two words hold any shift up to 127.
        int shift = 11;
        if (m_exponent < -1022)
            shift = static_cast<int>(
                m_exponent < -1022 - 116 ? 127 : 11 + (-1022 - static_cast<int64_t>(m_exponent)));
        uint64_t kept, below;
        if (shift < 64) {
            kept = m_significand >> shift;
            below = m_significand << (64 - shift);
        } else {
            kept = 0;
            below = shift == 64 ? m_significand : (m_significand >> (shift - 64));
            if (shift > 64 && (m_significand << (128 - shift)) != 0)
                below |= 1;
        }
        extended_detail::roundSignificand(kept, below); // kept < 2^53: never out of the word
        if (m_exponent > 1023) {
            bits = uint64_t { 0x7FF } << 52;
        } else if (m_exponent < -1022) {
            // kept < 2^52, or 2^52 when it rounded up to the smallest normal double: the
            // implicit bit then lands in the exponent field as 1.
            bits = kept;
        } else {
            // kept is 2^52 … 2^53: adding it with its leading bit raises the exponent field
            // by one, and by two when rounding carried to 2^53 (infinity beyond 2^1024).
            bits = (static_cast<uint64_t>(m_exponent + 1022) << 52) + kept;
            if ((bits >> 52) >= 0x7FF)
                bits = uint64_t { 0x7FF } << 52;
        }
    } else if (m_kind == Kind::Zero) {
        bits = 0;
    } else if (m_kind == Kind::Infinite) {
        bits = uint64_t { 0x7FF } << 52;
    } else {
        bits = uint64_t { 0x7FF8 } << 48;
    }
    if (m_negative)
        bits |= uint64_t { 1 } << 63;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

/// Starts an extended evaluation from a stored value.
inline Extended ext(double value)
{
    return Extended(value);
}
constexpr Extended ext(int value)
{
    return Extended(value);
}
