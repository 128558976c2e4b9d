#pragma once

#include <array>
#include <cstdint>

/// One history of samples, indexed 1 to 5000: sample k lives at index k.
class SampleHistory {
public:
    static constexpr int capacity = 5000;

    double &operator[](int k) { return m_samples[k - 1]; }
    double operator[](int k) const { return m_samples[k - 1]; }
    void clear() { m_samples.fill(0.0); }

private:
    std::array<double, capacity> m_samples {};
};

/// The motion of the car. Reals are doubles in SI units. Every field and every history
/// entry is zero when the program starts; only the window's event handlers change it.
struct MotionState {
    int32_t n = 0; ///< executed ticks since the last fresh start; index of the newest sample
    double t = 0; ///< time of the current tick, in s
    double dt = 0; ///< t - tPrev of the current tick, in s
    double tPrev = 0; ///< t of the previous executed tick, in s
    double a = 0; ///< acceleration in m/s², always the negated slider position
    double aMax = 0; ///< scale of the acceleration graph, in m/s²
    double dv = 0; ///< velocity increment of the current tick, in m/s
    double v = 0; ///< velocity in m/s
    double vMax = 0; ///< scale of the velocity graph, in m/s
    double ds = 0; ///< position increment of the current tick, in m
    double s = 0; ///< position in m
    double sMax = 0; ///< scale of the position graph, in m

    SampleHistory aHist; ///< a at tick k
    SampleHistory vHist; ///< v at tick k
    SampleHistory sHist; ///< s at tick k
    SampleHistory xHist; ///< horizontal plot coordinate of sample k, which is k
};

/// Begins a run: n, v, s and tPrev to 0, the scales to their starting values
/// (s 100 m, v 10 m/s, a 5 m/s²) and every history entry to 0. Leaves a alone (it
/// follows the slider) and t, dt, dv, ds too (the next tick recomputes them).
void freshStartReset(MotionState &state);

/// Sets a from the slider position (-10 ... 10): the slider's top end is +10 m/s².
void thrustChange(MotionState &state, int sliderPosition);

/// Grows `scale` to 1.5 × |value| when |value| is strictly greater than it.
/// Returns whether it grew; the caller then erases that quantity's graph.
bool growScale(double value, double &scale);

/// Records a, v, s and the plot coordinate n as sample n.
void recordSample(MotionState &state);
