#include "number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>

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

/// The finite, non-zero magnitude with 18 significant digits, rounded to nearest.
/// std::to_chars is exact and ignores the C locale, unlike printf once the toolkit has set it.
DecimalDigits eighteenDigits(double magnitude)
{
    // "d.ddddddddddddddddde-308": 18 digits, the point, the exponent and some room.
    std::array<char, 40> buffer {};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
        std::chars_format::scientific, roundedDigits - 1);
    const std::string_view text(
        buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));

    DecimalDigits decimal;
    const std::size_t exponentMark = text.find('e');
    for (std::size_t i = 0; i < exponentMark; ++i) {
        if (text[i] != '.')
            decimal.digits += text[i];
    }
    const std::string_view exponentText = text.substr(exponentMark + 1);
    const bool negativeExponent = exponentText.front() == '-';
    int exponent = 0;
    for (const char c : exponentText.substr(1))
        exponent = exponent * 10 + (c - '0');
    decimal.exponent = negativeExponent ? -exponent : exponent;
    return decimal;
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
