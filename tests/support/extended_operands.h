#pragma once

#include "extended.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <utility>

/// Seeded random operands for the extended arithmetic: the doubles and integers the
/// program feeds it (accelerations, times, velocities, positions, steps, scales, pixel
/// origins) and far beyond (any double, 64-bit significands with exponents up to ±8000, so
/// that no product leaves the x87 format's normal range). Significands often end in many
/// zero bits, which makes exact results and ties common; pairs are often chosen close in
/// exponent or magnitude, for the alignment and cancellation paths.
class OperandSource {
public:
    explicit OperandSource(uint64_t seed) : m_random(seed) { }

    Extended next()
    {
        switch (below(10)) {
        case 0:
            return Extended(static_cast<int>(range(-10, 10))); // a
        case 1: // t as the program makes it, or by a plain double product
            return below(2) == 0 ? Extended(static_cast<double>(range(0, 501)) / 10)
                                 : Extended(static_cast<double>(range(0, 501)) * 0.1);
        case 2: // velocities, positions, steps and scales of a run
            return Extended(scaled(range(-52, 14)));
        case 3:
            return Extended(nextDouble());
        case 4:
            return Extended(nextInteger());
        case 5:
            return Extended::finite(
                below(2) != 0, static_cast<int32_t>(range(-80, 80)), significand());
        case 6:
            return Extended::finite(
                below(2) != 0, static_cast<int32_t>(range(-8000, 8000)), significand());
        case 7:
            return Extended(below(2) == 0 ? 0.0 : -0.0);
        default:
            return Extended(scaled(range(-1074, 1023)));
        }
    }

    /// Two operands, often related: the same exponent, exponents 1 to 70 apart, or the
    /// second a few units of the last place from the first's negation.
    std::pair<Extended, Extended> nextPair()
    {
        const Extended a = next();
        if (a.isZero() || below(3) == 0)
            return { a, next() };
        const int32_t exponent = a.exponent() - static_cast<int32_t>(range(-70, 70));
        switch (below(3)) {
        case 0:
            return { a, Extended::finite(below(2) != 0, exponent, significand()) };
        case 1:
            return { a,
                Extended::finite(
                    below(2) != 0, a.exponent() - static_cast<int32_t>(below(3)), significand()) };
        default: {
            uint64_t near = a.significand() + static_cast<uint64_t>(range(-3, 3));
            if ((near >> 63) == 0)
                near = a.significand();
            return { a, Extended::finite(below(2) != 0, a.exponent(), near) };
        }
        }
    }

    /// Any double, finite: half of them any bit pattern, half from the range of a run.
    double nextDouble()
    {
        if (below(2) == 0)
            return scaled(range(-60, 60));
        for (;;) {
            const uint64_t bits = m_random();
            double value;
            std::memcpy(&value, &bits, sizeof value);
            if (value == value && value - value == 0)
                return value;
        }
    }

    /// An int32 of any magnitude, the limits included now and then.
    int nextInteger()
    {
        switch (below(4)) {
        case 0:
            return below(2) == 0 ? INT32_MIN : INT32_MAX;
        case 1:
            return static_cast<int>(range(-1000, 1000));
        default:
            return static_cast<int>(static_cast<int32_t>(m_random() >> (32 + below(32))));
        }
    }

private:
    uint64_t below(uint64_t count) { return m_random() % count; }
    int64_t range(int64_t low, int64_t high)
    {
        return low + static_cast<int64_t>(below(static_cast<uint64_t>(high - low + 1)));
    }

    /// 64 bits, the top one set, the last 0 … 63 of them cleared.
    uint64_t significand()
    {
        const uint64_t bits = m_random() | (uint64_t { 1 } << 63);
        const uint64_t cleared = below(64);
        return below(2) == 0 ? bits : bits & ~((uint64_t { 1 } << cleared) - 1);
    }

    /// A double with a random significand (often short) and the power of two given, either
    /// sign; below 2^-1022 the value is subnormal.
    double scaled(int64_t power)
    {
        const uint64_t fraction = (significand() >> 11) & ((uint64_t { 1 } << 52) - 1);
        uint64_t bits;
        if (power >= -1022) {
            bits = (static_cast<uint64_t>(power + 1023) << 52) | fraction;
        } else {
            bits = ((fraction | (uint64_t { 1 } << 52)) >> (-1022 - power)) | 1;
        }
        if (below(2) != 0)
            bits |= uint64_t { 1 } << 63;
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    std::mt19937_64 m_random;
};
