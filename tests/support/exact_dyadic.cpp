#include "exact_dyadic.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

using Words = std::vector<uint32_t>;

/// Magnitude × 2^shift.
Words shiftedLeft(const Words &words, int64_t shift)
{
    // A zero has no words and must stay so: the padding below would turn it into a row of zero
    // words. shift must not be negative.
    if (words.empty())
        return words;
    const auto wordShift = static_cast<std::size_t>(shift / 32);
    const int bitShift = static_cast<int>(shift % 32);
    Words result(wordShift, 0);
    uint32_t carry = 0;
    for (const uint32_t word : words) {
        // Shifting a 32-bit word by 32 is undefined, so whole-word shifts are handled apart. A
        // shift by 35 puts one zero word in front and moves the rest up by 3 bits.
        result.push_back(bitShift == 0 ? word : (word << bitShift) | carry);
        carry = bitShift == 0 ? 0 : word >> (32 - bitShift);
    }
    if (carry != 0)
        result.push_back(carry);
    return result;
}

// Relies on trimmed words, with a top word that is not zero: { 0, 1 } has 32 + 1 = 33 bits.
int bitLength(const Words &words)
{
    if (words.empty())
        return 0;
    int top = 0;
    for (uint32_t word = words.back(); word != 0; word >>= 1)
        ++top;
    return static_cast<int>(words.size() - 1) * 32 + top;
}

bool bitAt(const Words &words, int64_t index)
{
    const auto word = static_cast<std::size_t>(index / 32);
    return word < words.size() && ((words[word] >> (index % 32)) & 1) != 0;
}

} // namespace

// Leaves the sign alone, so -0 survives. A zero gets exponent 0, so that a very small leftover
// exponent cannot force a long shift when it is compared.
void Dyadic::trim()
{
    while (!m_magnitude.empty() && m_magnitude.back() == 0)
        m_magnitude.pop_back();
    if (m_magnitude.empty())
        m_exponent = 0;
}

Dyadic Dyadic::fromDouble(double value)
{
    if (!std::isfinite(value))
        throw std::domain_error("the reference holds finite values only");
    Dyadic result;
    result.m_negative = std::signbit(value);
    int exponent = 0;
    // frexp and ldexp by a power of two are exact: the 53-bit integer and its exponent.
    const double fraction = std::frexp(std::fabs(value), &exponent);
    // For 0.5, frexp gives 0.5 and exponent 0; the integer is 2^52 and the stored exponent -53,
    // which is 0.5 again.
    const auto integer = static_cast<uint64_t>(std::ldexp(fraction, 53));
    result.m_magnitude = { static_cast<uint32_t>(integer), static_cast<uint32_t>(integer >> 32) };
    result.m_exponent = exponent - 53;
    result.trim();
    return result;
}

Dyadic Dyadic::fromInteger(int64_t value)
{
    Dyadic result;
    result.m_negative = value < 0;
    // Negated as unsigned, because the lowest int64_t has no positive counterpart: 0 - 2^63 wraps
    // to 2^63, the right magnitude.
    const uint64_t magnitude
        = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    result.m_magnitude
        = { static_cast<uint32_t>(magnitude), static_cast<uint32_t>(magnitude >> 32) };
    result.trim();
    return result;
}

Dyadic Dyadic::fromParts(bool negative, uint64_t magnitude, int64_t exponent)
{
    Dyadic result;
    result.m_negative = negative;
    result.m_magnitude
        = { static_cast<uint32_t>(magnitude), static_cast<uint32_t>(magnitude >> 32) };
    result.m_exponent = exponent;
    result.trim();
    return result;
}

// Equal in value and sign, not in representation: 1 × 2^1 and 2 × 2^0 are identical, while +0 and
// -0 are not.
bool identical(const Dyadic &a, const Dyadic &b)
{
    return a.m_negative == b.m_negative && Dyadic::compareMagnitudes(a, b) == 0;
}

int Dyadic::compareMagnitudes(const Dyadic &a, const Dyadic &b)
{
    // Both brought to the smaller exponent.
    const int64_t low = std::min(a.m_exponent, b.m_exponent);
    const Words x = shiftedLeft(a.m_magnitude, a.m_exponent - low);
    const Words y = shiftedLeft(b.m_magnitude, b.m_exponent - low);
    // More words means a larger number only because neither side has a zero word on top.
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    for (std::size_t i = x.size(); i-- > 0;) {
        if (x[i] != y[i])
            return x[i] < y[i] ? -1 : 1;
    }
    return 0;
}

Dyadic operator+(const Dyadic &a, const Dyadic &b)
{
    if (a.isZero() && b.isZero()) {
        Dyadic zero;
        zero.m_negative = a.m_negative && b.m_negative;
        return zero;
    }
    if (a.isZero())
        return b;
    if (b.isZero())
        return a;
    const int64_t low = std::min(a.m_exponent, b.m_exponent);
    Words x = shiftedLeft(a.m_magnitude, a.m_exponent - low);
    Words y = shiftedLeft(b.m_magnitude, b.m_exponent - low);
    Dyadic result;
    result.m_exponent = low;
    if (a.m_negative == b.m_negative) {
        result.m_negative = a.m_negative;
        if (x.size() < y.size())
            x.swap(y);
        uint64_t carry = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            const uint64_t sum = uint64_t { x[i] } + (i < y.size() ? y[i] : 0) + carry;
            x[i] = static_cast<uint32_t>(sum);
            carry = sum >> 32;
        }
        if (carry != 0)
            x.push_back(static_cast<uint32_t>(carry));
        result.m_magnitude = x;
    } else {
        const int order = Dyadic::compareMagnitudes(a, b);
        if (order == 0)
            return Dyadic(); // exact cancellation gives +0
        // The larger magnitude goes into x, so the last borrow is 0 and the result takes the sign
        // of the larger operand.
        if (order < 0)
            x.swap(y);
        result.m_negative = order > 0 ? a.m_negative : b.m_negative;
        int64_t borrow = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            // 2^32 - 1 is { 0, 1 } minus { 1 }: the low word gives -1, becomes 2^32 - 1 and
            // borrows 1; the high word gives 1 - 0 - 1 = 0, which trim removes.
            int64_t difference = int64_t { x[i] } - (i < y.size() ? y[i] : 0) - borrow;
            borrow = difference < 0 ? 1 : 0;
            if (difference < 0)
                difference += int64_t { 1 } << 32;
            x[i] = static_cast<uint32_t>(difference);
        }
        result.m_magnitude = x;
    }
    result.trim();
    return result;
}

Dyadic operator-(const Dyadic &a, const Dyadic &b)
{
    Dyadic negated = b;
    negated.m_negative = !negated.m_negative;
    return a + negated;
}

Dyadic operator*(const Dyadic &a, const Dyadic &b)
{
    Dyadic result;
    // Set before the test for zero, so that -3 × 0 gives -0.
    result.m_negative = a.m_negative != b.m_negative;
    if (a.isZero() || b.isZero())
        return result;
    Words product(a.m_magnitude.size() + b.m_magnitude.size(), 0);
    for (std::size_t i = 0; i < a.m_magnitude.size(); ++i) {
        uint64_t carry = 0;
        for (std::size_t j = 0; j < b.m_magnitude.size(); ++j) {
            // Cannot overflow: (2^32 - 1)² plus two further values of at most 2^32 - 1 is exactly
            // 2^64 - 1.
            const uint64_t sum
                = uint64_t { a.m_magnitude[i] } * b.m_magnitude[j] + product[i + j] + carry;
            product[i + j] = static_cast<uint32_t>(sum);
            carry = sum >> 32;
        }
        product[i + b.m_magnitude.size()] = static_cast<uint32_t>(carry);
    }
    result.m_magnitude = product;
    result.m_exponent = a.m_exponent + b.m_exponent;
    result.trim();
    return result;
}

Dyadic Dyadic::rounded(int bits) const
{
    const int length = bitLength(m_magnitude);
    if (length <= bits)
        return *this;
    const int dropped = length - bits;
    // The kept bits, the first dropped one, and whether anything below it is set.
    Words kept((static_cast<std::size_t>(bits) + 31) / 32 + 1, 0);
    for (int i = 0; i < bits; ++i) {
        if (bitAt(m_magnitude, dropped + i))
            kept[static_cast<std::size_t>(i / 32)] |= uint32_t { 1 } << (i % 32);
    }
    const bool half = bitAt(m_magnitude, dropped - 1);
    bool rest = false;
    for (int i = 0; i < dropped - 1 && !rest; ++i)
        rest = bitAt(m_magnitude, i);
    Dyadic result;
    result.m_negative = m_negative;
    result.m_exponent = m_exponent + dropped;
    // Rounding to 2 bits: 11 (1011b) keeps 10b with half and rest set, so it goes up to 11b × 4 =
    // 12. The tie 10 (1010b) stays at the even 10b, giving 8; the tie 14 (1110b) goes up from the
    // odd 11b to 100b, giving 16.
    if (half && (rest || (kept[0] & 1) != 0)) {
        // Adds one and carries on while a word wraps to 0; kept has a spare word on top to take
        // the last carry.
        for (uint32_t &word : kept) {
            if (++word != 0)
                break;
        }
    }
    result.m_magnitude = kept;
    result.trim();
    return result;
}

double Dyadic::toDouble() const
{
    const Dyadic value = rounded(53);
    uint64_t integer = 0;
    for (std::size_t i = value.m_magnitude.size(); i-- > 0;)
        integer = (integer << 32) | value.m_magnitude[i];
    // At most 2^53, exact as a double; the power of two is exact in the normal range.
    const double magnitude
        = std::ldexp(static_cast<double>(integer), static_cast<int>(value.m_exponent));
    return m_negative ? -magnitude : magnitude;
}

int64_t Dyadic::roundedToInteger() const
{
    const int length = bitLength(m_magnitude);
    Dyadic integer = *this;
    if (m_exponent < 0) {
        // Rounded at the place 2^0: as many bits as lie above the binary point.
        const int64_t above = length + m_exponent;
        if (above < 0)
            return 0; // below 1/2
        if (above == 0) {
            // Between 1/2 and 1: a tie only at 1/2 exactly, which goes to 0.
            integer = Dyadic::fromInteger(
                compareMagnitudes(*this, Dyadic::fromDouble(0.5)) > 0 ? 1 : 0);
            integer.m_negative = m_negative;
        } else {
            // 2.5 is 101b × 2^-1 with two bits above the point; rounding to two bits is a tie and
            // gives the even 2, while 3.5 (111b) gives 4. The exponent comes out as 0.
            integer = rounded(static_cast<int>(above));
        }
    }
    uint64_t magnitude = 0;
    for (std::size_t i = integer.m_magnitude.size(); i-- > 0;)
        magnitude = (magnitude << 32) | integer.m_magnitude[i];
    if (integer.m_exponent > 0)
        magnitude <<= integer.m_exponent;
    if (magnitude >> 62 != 0)
        throw std::range_error("the reference rounds to integers below 2^62 only");
    return m_negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
}
