#pragma once

#include <cstdint>
#include <vector>

// An exact reference for the extended arithmetic that needs no particular processor: every
// double and every extended value is a dyadic rational m × 2^e, and sums and products of
// those are dyadic again. `Dyadic` keeps them exactly, with an integer of any length, and
// rounds only when asked, to any number of bits. It shares nothing with `Extended`: no
// fixed width, no sticky bits, just the exact value and one general rounding.

/// (−1)^negative × magnitude × 2^exponent, the magnitude an unbounded integer.
class Dyadic {
public:
    Dyadic() = default;
    static Dyadic fromDouble(double value);
    static Dyadic fromInteger(int64_t value);
    /// (−1)^negative × magnitude × 2^exponent.
    static Dyadic fromParts(bool negative, uint64_t magnitude, int64_t exponent);

    /// The same value and sign, zeros included (+0 and −0 differ).
    friend bool identical(const Dyadic &a, const Dyadic &b);

    friend Dyadic operator+(const Dyadic &a, const Dyadic &b);
    friend Dyadic operator-(const Dyadic &a, const Dyadic &b);
    friend Dyadic operator*(const Dyadic &a, const Dyadic &b);

    /// Rounded to nearest, ties to even, to a significand of `bits` bits (any exponent).
    Dyadic rounded(int bits) const;
    /// One operation's result as the extended evaluation keeps it: 64 bits.
    Dyadic extended() const { return rounded(64); }
    /// Stored: rounded to 53 bits and converted to double; the value must lie in the normal
    /// double range (every value of the program does).
    double toDouble() const;
    /// Rounded to the nearest integer, ties to even; the value must fit in 62 bits.
    int64_t roundedToInteger() const;

    bool isZero() const { return m_magnitude.empty(); }
    bool isNegative() const { return m_negative; }

private:
    void trim();
    static int compareMagnitudes(const Dyadic &a, const Dyadic &b);

    bool m_negative = false;
    std::vector<uint32_t> m_magnitude; ///< little-endian 32-bit words, no leading zero words
    int64_t m_exponent = 0;
};
