#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A second, deliberately different implementation of the readouts' number formats, used to
// check the real one on many random doubles. It shares no code with it and does not ask the
// standard library for decimal digits: it writes the double's exact value m × 2^e in decimal
// with a small big integer, rounds that to 18 significant digits itself, and cuts the
// result with integer division instead of editing a digit string.

/// The exact decimal value of a finite magnitude: `digits` × 10^-`scale`, `digits` without
/// leading zeros ("0" for zero) and, while `scale` > 0, without trailing zeros.
struct ExactDecimal {
    std::string digits;
    int scale = 0;

    /// The place of the first digit: the value lies in [10^leadingPlace, 10^(leadingPlace+1)).
    int leadingPlace() const { return static_cast<int>(digits.size()) - 1 - scale; }
};

/// A magnitude rounded to 18 significant digits: `significand` × 10^(`leadingPlace` − 17)
/// with 10^17 ≤ `significand` < 10^18.
struct EighteenDigits {
    uint64_t significand = 0;
    int leadingPlace = 0;
};

/// The exact decimal expansion of |value|; `value` must be finite.
ExactDecimal exactDecimal(double value);

/// Rounds a non-zero exact expansion to 18 significant digits, to nearest, ties to even.
EighteenDigits roundToEighteenDigits(const ExactDecimal &exact);

/// The general format (t and a readouts) as the reference computes it.
std::string referenceGeneral(double value, std::string_view decimalSeparator);

/// The fixed format with 2 decimals (v and s readouts) as the reference computes it.
std::string referenceFixed(double value, std::string_view decimalSeparator);
