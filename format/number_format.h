#pragma once

#include <string>
#include <string_view>

// The two number formats of the readouts. Both start from the magnitude written with 18
// significant decimal digits (rounded to nearest from the exact value of the double) and cut
// that digit string to the digits the format keeps: when the first dropped digit is 5 or
// more, the kept digits are raised by one, so halves as the 18 digits show them go away
// from zero (0.125 gives 0,13 and 10.125 gives 10,13), while the double nearest 0.175,
// which lies just below it, gives 0,17.
//
// The digits never depend on the C library's locale: the GUI toolkit sets the process locale
// from the environment, and the decimal separator is always the one passed in.
//
// `decimalSeparator` is the one character (UTF-8, possibly several bytes) the regional
// settings give as decimal separator; it is copied into the result as it is. Results are
// UTF-8. NaN and infinities never reach a readout; they give "NAN", "INF" and "-INF".

/// The general format of the t and a readouts: 15 significant digits, trailing zeros after
/// the separator removed and no separator without a digit after it, "-" before a negative
/// value, "0" for zero and negative zero, no thousands separators. Plain positional notation
/// when the value rounded to 15 digits lies from 0.0001 up to below 10^15 (every t and a the
/// program shows); other magnitudes give the 15-digit mantissa with the same rules, "E", the
/// exponent's sign and its digits without leading zeros: 1.5e20 gives "1,5E+20", 1e-5 "1E-5".
/// Example with a comma: 50.1 gives "50,1", -3 gives "-3".
std::string formatGeneral(double value, std::string_view decimalSeparator);

/// The fixed format of the v and s readouts: the digits down to the second decimal, but at
/// most 15 significant ones (from 10^13 on the 15th digit is the last one kept, and every
/// place after it, decimals included, shows 0); integer part 0 below 1; always the separator
/// and two decimals; no thousands separators. A negative value gets its "-" when its
/// magnitude is 0.001 or more, even when its digits round to zero (-0.003 gives "-0,00"),
/// and none below that (-2.2e-16 gives "0,00"); the double -0.001 lies above 0.001 in
/// magnitude and gets the sign, -0.000999999 does not.
/// Example with a comma: 12.3 gives "12,30", 9.996 gives "10,00", 1255 gives "1255,00".
std::string formatFixed(double value, std::string_view decimalSeparator);
