/*
 * Turns a double into readout text through a chain of integer steps. exactDecimal unpacks the bits
 * and multiplies the mantissa out in base 10^9, roundToEighteenDigits brings that expansion to a
 * fixed 18-digit significand, and cut shortens it by integer division. referenceGeneral and
 * referenceFixed both run this chain and differ in how many digits they keep and how they lay them
 * out. Rounding happens twice, first half to even and then half away from zero, so merging the two
 * steps would change results close to a half.
 */
#include "exact_decimal_reference.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

constexpr uint64_t limbBase = 1'000'000'000;

/// A non-negative integer in base 10^9, least significant limb first.
class BigDecimal {
public:
    explicit BigDecimal(uint64_t value)
    {
        // The body runs once even for 0, so toString can rely on a last limb being there.
        do {
            m_limbs.push_back(static_cast<uint32_t>(value % limbBase));
            value /= limbBase;
        } while (value != 0);
    }

    /// Multiplies by `factor`, which must stay below 2^32 so that limb × factor + carry fits.
    void multiply(uint64_t factor)
    {
        uint64_t carry = 0;
        for (uint32_t &limb : m_limbs) {
            const uint64_t product = limb * factor + carry;
            limb = static_cast<uint32_t>(product % limbBase);
            carry = product / limbBase;
        }
        // The carry can exceed 10^9 and then needs two new limbs: 999999999 × 2^31 leaves
        // 2147483645, stored as 147483645 and 2.
        while (carry != 0) {
            m_limbs.push_back(static_cast<uint32_t>(carry % limbBase));
            carry /= limbBase;
        }
    }

    /// Multiplies by base^count in steps of base^chunk (base^chunk < 2^32).
    void multiplyByPower(uint64_t base, int count, int chunk)
    {
        uint64_t chunkFactor = 1;
        for (int i = 0; i < chunk; ++i)
            chunkFactor *= base;
        // 5^1074 takes 82 multiplications by 5^13 and then 8 by 5.
        for (; count >= chunk; count -= chunk)
            multiply(chunkFactor);
        for (; count > 0; --count)
            multiply(base);
    }

    std::string toString() const
    {
        std::string text = std::to_string(m_limbs.back());
        for (std::size_t i = m_limbs.size() - 1; i-- > 0;) {
            const std::string limb = std::to_string(m_limbs[i]);
            // Lower limbs need their leading zeros back: limbs 5 and 1 (least significant first)
            // read 1000000005, not 15.
            text.append(9 - limb.size(), '0');
            text += limb;
        }
        return text;
    }

private:
    std::vector<uint32_t> m_limbs;
};

uint64_t powerOfTen(int exponent)
{
    uint64_t power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

/// A magnitude q × 10^p after the cut (q = 0 for zero).
struct CutValue {
    uint64_t q = 0;
    int p = 0;
};

/// Keeps the first `kept` of the 18 digits: integer division drops the rest, and the kept
/// part goes up by one when the dropped part is at least 5 followed by zeros, i.e. when its
/// first digit is 5 or more.
CutValue cut(const EighteenDigits &rounded, int kept)
{
    const int dropped = 18 - kept;
    if (dropped <= 0)
        return { rounded.significand, rounded.leadingPlace - 17 };
    // With a negative `kept` the value is below a tenth of the last kept place, so it cannot round
    // up to 1.
    if (dropped > 18)
        return { 0, 0 };
    const uint64_t divisor = powerOfTen(dropped);
    CutValue result { rounded.significand / divisor, rounded.leadingPlace - 17 + dropped };
    // With `kept` 0 the quotient is 0 and only this step can give a digit: 0.005 has its first
    // digit 5 at place -3, so q becomes 1 with p = -2, which is 0.01.
    if (rounded.significand % divisor >= 5 * (divisor / 10))
        ++result.q;
    return result;
}

} // namespace

ExactDecimal exactDecimal(double value)
{
    if (!std::isfinite(value))
        throw std::invalid_argument("exactDecimal needs a finite value");
    // Copied, not bit_cast: the libc++ of the WebAssembly build has no std::bit_cast.
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const int biasedExponent = static_cast<int>((bits >> 52) & 0x7ff);
    const uint64_t fraction = bits & ((uint64_t { 1 } << 52) - 1);
    // Both zeros end here, so the mantissa below is never 0 and stripping its trailing zeros
    // cannot empty the string.
    if (biasedExponent == 0 && fraction == 0)
        return { "0", 0 };

    // |value| = mantissa × 2^exponent exactly.
    const uint64_t mantissa = biasedExponent == 0 ? fraction : fraction | (uint64_t { 1 } << 52);
    // 1075 is the bias 1023 plus the 52 fraction bits. Subnormals have no implicit leading bit and
    // share the exponent of biased value 1, hence -1074.
    const int exponent = biasedExponent == 0 ? -1074 : biasedExponent - 1075;

    BigDecimal number(mantissa);
    ExactDecimal exact;
    if (exponent >= 0) {
        number.multiplyByPower(2, exponent, 31);
    } else {
        // mantissa × 2^-k = mantissa × 5^k / 10^k.
        number.multiplyByPower(5, -exponent, 13);
        exact.scale = -exponent;
    }
    exact.digits = number.toString();
    // 10.125 arrives as 10125 and 46 zeros with scale 49, and leaves as 10125 with scale 3. Zeros
    // of an integer part stay, because the loop stops at scale 0.
    while (exact.scale > 0 && exact.digits.back() == '0') {
        exact.digits.pop_back();
        --exact.scale;
    }
    return exact;
}

EighteenDigits roundToEighteenDigits(const ExactDecimal &exact)
{
    const std::string &digits = exact.digits;
    EighteenDigits rounded { 0, exact.leadingPlace() };
    for (std::size_t i = 0; i < 18; ++i)
        rounded.significand = rounded.significand * 10
            + static_cast<uint64_t>(i < digits.size() ? digits[i] - '0' : 0);
    if (digits.size() <= 18)
        return rounded;

    const char firstDropped = digits[18];
    const bool restNonZero
        = std::any_of(digits.begin() + 19, digits.end(), [](char c) { return c != '0'; });
    const bool roundUp = firstDropped > '5' || (firstDropped == '5' && restNonZero)
        || (firstDropped == '5' && !restNonZero && rounded.significand % 2 == 1);
    // The increment runs only when rounding up. Eighteen nines become 10^18, which has 19 digits,
    // so it is stored as 10^17 one place higher.
    if (roundUp && ++rounded.significand == powerOfTen(18)) {
        rounded.significand = powerOfTen(17);
        ++rounded.leadingPlace;
    }
    return rounded;
}

std::string referenceGeneral(double value, std::string_view decimalSeparator)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    const ExactDecimal exact = exactDecimal(value);
    if (exact.digits == "0")
        return "0";

    CutValue number = cut(roundToEighteenDigits(exact), 15);
    // Ends because q is at least 10^14 here; a q of 0 would loop forever.
    while (number.q % 10 == 0) {
        number.q /= 10;
        ++number.p;
    }
    std::string digits = std::to_string(number.q);
    // Taken from the cut digits, since the cut itself can carry: 999999999999999.9 gives q =
    // 10^15, stripped to 1 with p = 15, and so switches to exponent notation.
    const int leadingPlace = static_cast<int>(digits.size()) - 1 + number.p;
    std::string text = value < 0 ? "-" : "";

    if (leadingPlace < -4 || leadingPlace > 14) {
        text += digits.substr(0, 1);
        if (digits.size() > 1)
            text += std::string(decimalSeparator) + digits.substr(1);
        text += leadingPlace < 0 ? "E-" : "E+";
        return text + std::to_string(leadingPlace < 0 ? -leadingPlace : leadingPlace);
    }
    if (number.p >= 0)
        return text + digits + std::string(static_cast<std::size_t>(number.p), '0');

    const std::size_t decimals = static_cast<std::size_t>(-number.p);
    // For 0.05 the digits are "5" with two decimals; two zeros make "005", leaving one digit
    // before the separator.
    if (digits.size() <= decimals)
        digits.insert(0, decimals + 1 - digits.size(), '0');
    digits.insert(digits.size() - decimals, decimalSeparator);
    return text + digits;
}

std::string referenceFixed(double value, std::string_view decimalSeparator)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    const ExactDecimal exact = exactDecimal(value);

    // Hundredths of the shown value, as a decimal string.
    std::string hundredths = "0";
    bool sign = false;
    if (exact.digits != "0") {
        // The exact value lies in [10^leadingPlace, 10^(leadingPlace+1)), so this compares
        // the exact magnitude with 0.001.
        sign = value < 0 && exact.leadingPlace() >= -3;
        const EighteenDigits rounded = roundToEighteenDigits(exact);
        // leadingPlace + 3 digits reach exactly to the hundredths: 12.3 keeps 4, giving 1230 with
        // p = -2. Where the limit of 15 applies, p is larger and zeros fill the gap below.
        const CutValue number = cut(rounded, std::min(rounded.leadingPlace + 3, 15));
        if (number.q != 0) {
            // A p below -2 would turn into a huge zero count in the unsigned cast.
            if (number.p < -2)
                throw std::logic_error("the cut kept digits below the hundredths");
            hundredths = std::to_string(number.q)
                + std::string(static_cast<std::size_t>(number.p + 2), '0');
        }
    }
    // Three digits guarantee one before the separator: "1" becomes "001" and then 0.01 with a
    // point.
    if (hundredths.size() < 3)
        hundredths.insert(0, 3 - hundredths.size(), '0');
    hundredths.insert(hundredths.size() - 2, decimalSeparator);
    return (sign ? "-" : "") + hundredths;
}
