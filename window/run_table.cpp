#include "run_table.h"

#include "number_format.h"

double sampleTime(int k)
{
    // The tick takes t = n × 0.1 with 0.1 held extended, which rounds to the double
    // nearest n / 10; so does the correctly rounded division.
    return static_cast<double>(k - 1) / 10.0;
}

SampleTexts formatSample(const MotionState &state, int k, std::string_view decimalSeparator)
{
    return SampleTexts {
        formatGeneral(sampleTime(k), decimalSeparator),
        formatFixed(state.sHist[k], decimalSeparator),
        formatFixed(state.vHist[k], decimalSeparator),
        formatGeneral(state.aHist[k], decimalSeparator),
    };
}

std::string runTable(const MotionState &state, std::string_view decimalSeparator)
{
    if (state.n <= 0)
        return {};
    std::string table = "t in s\ts in m\tv in m/s\ta in m/s\u00B2\n";
    for (int k = 1; k <= state.n; ++k) {
        const SampleTexts row = formatSample(state, k, decimalSeparator);
        table += row.t + '\t' + row.s + '\t' + row.v + '\t' + row.a + '\n';
    }
    return table;
}
