#pragma once

// The x87 unit as a reference for `Extended`, where there is one: g++ on x86 keeps long
// double in the x87 80-bit format, and its arithmetic is the hardware's, rounding to 64
// bits after every operation. Elsewhere BEWEGUNGEN_HAVE_X87 is 0 and the checks against it
// are skipped; the exact references of the tests hold on every processor.

#include "extended.h"

#include <cfloat>
#include <cstdint>
#include <cstring>

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
#define BEWEGUNGEN_HAVE_X87 1
#else
#define BEWEGUNGEN_HAVE_X87 0
#endif

#if BEWEGUNGEN_HAVE_X87

namespace x87 {

/// The fields of an 80-bit value: the significand with its explicit integer bit, then the
/// sign and the exponent biased by 16383.
struct Fields {
    uint64_t significand;
    uint16_t signAndExponent;
};

inline Fields fieldsOf(long double value)
{
    Fields fields {};
    std::memcpy(&fields.significand, &value, 8);
    std::memcpy(&fields.signAndExponent, reinterpret_cast<const char *>(&value) + 8, 2);
    return fields;
}

inline long double fromFields(uint64_t significand, bool negative, int biasedExponent)
{
    long double value = 0;
    const uint16_t signAndExponent
        = static_cast<uint16_t>((negative ? 0x8000 : 0) | (biasedExponent & 0x7FFF));
    std::memcpy(&value, &significand, 8);
    std::memcpy(reinterpret_cast<char *>(&value) + 8, &signAndExponent, 2);
    return value;
}

/// The same value in the x87 format; it must lie in the x87 format's normal range.
inline long double toLongDouble(const Extended &value)
{
    if (value.isNaN())
        return __builtin_nanl("");
    if (value.isInfinite())
        return fromFields(uint64_t { 1 } << 63, value.isNegative(), 0x7FFF);
    if (value.isZero())
        return fromFields(0, value.isNegative(), 0);
    return fromFields(value.significand(), value.isNegative(), value.exponent() + 16383);
}

/// Whether `value` is `expected` to the bit: sign, exponent and all 64 bits of the
/// significand (any NaN matches any NaN: the portable form keeps no payload).
inline bool sameBits(const Extended &value, long double expected)
{
    if (expected != expected)
        return value.isNaN();
    if (value.isNaN())
        return false;
    const Fields want = fieldsOf(expected);
    const long double got = toLongDouble(value);
    const Fields have = fieldsOf(got);
    return want.significand == have.significand && want.signAndExponent == have.signAndExponent;
}

} // namespace x87

#endif
