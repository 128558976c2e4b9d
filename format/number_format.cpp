#include "number_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

/// How many significant digits the rounding starts from.
constexpr int roundedDigits = 18;
/// The most significant digits either format keeps.
constexpr int maximumKeptDigits = 15;

/// A non-negative decimal number `digits` × 10^(exponent − digits.size() + 1): the first
/// digit stands at the place 10^exponent and is never 0 unless `digits` is empty (zero).
struct DecimalDigits {
    std::string digits;
    int exponent = 0;

    /// The digit at the place 10^place; places the string does not reach are zeros.
    char digitAt(int place) const
    {
        const int index = exponent - place;
        if (index < 0 || index >= static_cast<int>(digits.size()))
            return '0';
        return digits[static_cast<std::size_t>(index)];
    }
};

/// A non-negative integer of up to 40 × 32 bits, enough for any double times the power of
/// ten that brings it to 18 digits (at most some 1100 bits).
class WideInteger {
public:
    explicit WideInteger(uint64_t value)
    {
        m_words[0] = static_cast<uint32_t>(value);
        m_words[1] = static_cast<uint32_t>(value >> 32);
        m_size = 2;
        trim();
    }

    void multiply(uint32_t factor)
    {
        uint64_t carry = 0;
        for (int i = 0; i < m_size; ++i) {
            const uint64_t product = uint64_t { m_words[i] } * factor + carry;
            m_words[i] = static_cast<uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0)
            m_words[m_size++] = static_cast<uint32_t>(carry);
    }

    /// Divides in place; returns whether anything was left over.
    bool divide(uint32_t divisor)
    {
        uint64_t remainder = 0;
        for (int i = m_size - 1; i >= 0; --i) {
            const uint64_t part = (remainder << 32) | m_words[i];
            m_words[i] = static_cast<uint32_t>(part / divisor);
            remainder = part % divisor;
        }
        trim();
        return remainder != 0;
    }

    void shiftLeft(int bits)
    {
        const int words = bits / 32, rest = bits % 32;
        for (int i = m_size - 1 + words + 1; i >= 0; --i) {
            const int from = i - words;
            const uint32_t high = from >= 0 && from < m_size ? m_words[from] : 0;
            const uint32_t low = from - 1 >= 0 && from - 1 < m_size ? m_words[from - 1] : 0;
            m_words[i] = rest == 0 ? high : (high << rest) | (low >> (32 - rest));
        }
        m_size += words + 1;
        trim();
    }

    /// Shifts right; returns whether any bit shifted out was set.
    bool shiftRight(int bits)
    {
        const int words = bits / 32, rest = bits % 32;
        bool lost = false;
        for (int i = 0; i < m_size && i < words; ++i)
            lost = lost || m_words[i] != 0;
        if (words < m_size && rest != 0)
            lost = lost || (m_words[words] & ((uint32_t { 1 } << rest) - 1)) != 0;
        for (int i = 0; i < m_size; ++i) {
            const int from = i + words;
            const uint32_t low = from < m_size ? m_words[from] : 0;
            const uint32_t high = from + 1 < m_size ? m_words[from + 1] : 0;
            m_words[i] = rest == 0 ? low : (low >> rest) | (high << (32 - rest));
        }
        trim();
        return lost;
    }

    /// The value, when it fits in 64 bits.
    bool fits() const { return m_size <= 2; }
    uint64_t value() const
    {
        return (m_size > 1 ? uint64_t { m_words[1] } << 32 : 0) | (m_size > 0 ? m_words[0] : 0);
    }

private:
    void trim()
    {
        while (m_size > 0 && m_words[m_size - 1] == 0)
            --m_size;
    }

    std::array<uint32_t, 40> m_words {};
    int m_size = 0;
};

/// 5^0 … 5^13: the largest that fits in 32 bits last.
constexpr std::array<uint32_t, 14> powersOfFive = { 1, 5, 25, 125, 625, 3125, 15625, 78125, 390625,
    1953125, 9765625, 48828125, 244140625, 1220703125 };

/// floor(2 × m × 2^binary × 10^power) and whether anything lay below it: twice the value,
/// so that its last bit is the first one after the point of the value itself.
WideInteger twiceScaled(uint64_t m, int binary, int power, bool &below)
{
    WideInteger x(m);
    below = false;
    binary += 1;
    // × 10^power = × 5^power × 2^power
    for (int left = power; left > 0; left -= 13)
        x.multiply(powersOfFive[static_cast<std::size_t>(std::min(left, 13))]);
    binary += power;
    if (binary >= 0)
        x.shiftLeft(binary);
    else
        below = x.shiftRight(-binary);
    // ÷ 5^−power, 13 factors of five at a time; a remainder anywhere leaves something below.
    for (int left = -power; left > 0; left -= 13) {
        const bool rest = x.divide(powersOfFive[static_cast<std::size_t>(std::min(left, 13))]);
        below = below || rest;
    }
    return x;
}

/// The finite, non-zero magnitude with 18 significant digits, rounded to nearest with ties
/// to even: the double is m × 2^binary exactly; multiplied by the power of ten that puts
/// its first digit at 10^17, in integers, its integer part is the 18 digits and the bit
/// after it with whatever lies below decides the rounding. Nothing here depends on the C
/// library or its locale.
DecimalDigits eighteenDigits(double magnitude)
{
    uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    uint64_t m = bits & ((uint64_t { 1 } << 52) - 1);
    int binary = -1074;
    if (biased != 0) {
        m |= uint64_t { 1 } << 52;
        binary = biased - 1075;
    }
    int length = 0;
    for (uint64_t rest = m; rest != 0; rest >>= 1)
        ++length;
    // The place of the first digit, estimated from the place of the first bit (log10 2 is
    // a little above 78913 / 2^18); corrected below when it is one off.
    const int leadingBit = binary + length - 1;
    int exponent = leadingBit >= 0 ? (leadingBit * 78913) >> 18
                                   : -((-leadingBit * 78913 + (1 << 18) - 1) >> 18);

    constexpr uint64_t lowest = 100'000'000'000'000'000; // 10^17
    constexpr uint64_t limit = 10 * lowest; // 10^18
    for (;;) {
        bool below = false;
        const WideInteger twice = twiceScaled(m, binary, roundedDigits - 1 - exponent, below);
        if (!twice.fits() || (twice.value() >> 1) >= limit) {
            ++exponent;
            continue;
        }
        uint64_t digits = twice.value() >> 1;
        if (digits < lowest) {
            --exponent;
            continue;
        }
        const bool half = (twice.value() & 1) != 0;
        if (half && (below || (digits & 1) != 0))
            ++digits;
        if (digits == limit) {
            digits = lowest;
            ++exponent;
        }
        DecimalDigits decimal;
        decimal.digits = std::to_string(digits);
        decimal.exponent = exponent;
        return decimal;
    }
}

/// Cuts `decimal` to its first `kept` digits; a first dropped digit of 5 or more raises the
/// kept digits by one, carrying to the left, and a carry out of the first digit puts a 1 in
/// front. `kept` may be 0 or negative: then the digits to keep all lie before the first digit,
/// and only a first dropped digit of 5 or more (which needs `kept` = 0) leaves anything.
DecimalDigits cutDigits(const DecimalDigits &decimal, int kept)
{
    const int available = static_cast<int>(decimal.digits.size());
    if (kept >= available)
        return decimal;
    if (kept < 0)
        return {};

    DecimalDigits result { decimal.digits.substr(0, static_cast<std::size_t>(kept)),
        decimal.exponent };
    if (decimal.digits[static_cast<std::size_t>(kept)] < '5')
        return result;

    int position = kept - 1;
    while (position >= 0 && result.digits[static_cast<std::size_t>(position)] == '9') {
        result.digits[static_cast<std::size_t>(position)] = '0';
        --position;
    }
    if (position >= 0) {
        ++result.digits[static_cast<std::size_t>(position)];
    } else {
        result.digits.insert(result.digits.begin(), '1');
        ++result.exponent;
    }
    return result;
}

/// The text for NaN and the infinities, which no readout ever shows.
std::string nonFiniteText(double value)
{
    if (std::isnan(value))
        return "NAN";
    return std::signbit(value) ? "-INF" : "INF";
}

} // namespace

std::string formatGeneral(double value, std::string_view decimalSeparator)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    if (value == 0)
        return "0";

    DecimalDigits decimal = cutDigits(eighteenDigits(std::fabs(value)), maximumKeptDigits);
    while (decimal.digits.back() == '0')
        decimal.digits.pop_back();

    std::string text = std::signbit(value) ? "-" : "";
    const int exponent = decimal.exponent;
    const int digitCount = static_cast<int>(decimal.digits.size());

    if (exponent < -4 || exponent >= maximumKeptDigits) {
        text += decimal.digits.front();
        if (digitCount > 1) {
            text += decimalSeparator;
            text.append(decimal.digits, 1);
        }
        text += exponent < 0 ? "E-" : "E+";
        text += std::to_string(std::abs(exponent));
        return text;
    }

    if (exponent < 0) {
        text += '0';
        text += decimalSeparator;
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text += decimal.digits;
        return text;
    }
    for (int place = exponent; place >= 0; --place)
        text += decimal.digitAt(place);
    if (digitCount > exponent + 1) {
        text += decimalSeparator;
        text.append(decimal.digits, static_cast<std::size_t>(exponent + 1));
    }
    return text;
}

std::string formatFixed(double value, std::string_view decimalSeparator)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);

    DecimalDigits decimal;
    bool showSign = false;
    if (value != 0) {
        const DecimalDigits full = eighteenDigits(std::fabs(value));
        // The magnitude is 0.001 or more exactly when its first digit stands at 10^-3 or
        // above. Judged on the 18 digits this is the same as on the exact value: no double
        // lies within 10^-20 of 0.001, so rounding to 18 digits never moves one across it.
        showSign = std::signbit(value) && full.exponent >= -3;
        // Down to the second decimal: the places 10^exponent ... 10^-2.
        const int kept = std::min(full.exponent + 3, maximumKeptDigits);
        decimal = cutDigits(full, kept);
    }

    std::string text = showSign ? "-" : "";
    if (decimal.digits.empty() || decimal.exponent < 0) {
        text += '0';
    } else {
        for (int place = decimal.exponent; place >= 0; --place)
            text += decimal.digitAt(place);
    }
    text += decimalSeparator;
    text += decimal.digitAt(-1);
    text += decimal.digitAt(-2);
    return text;
}
