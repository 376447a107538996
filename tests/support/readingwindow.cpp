/*
 * Builds reading sequences for classifier tests: one window whose truncated mean is fixed
 * beforehand, or a run of one value.
 */
#include "readingwindow.h"
#include "monitor/classifierconstants.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

constexpr int Sampling = zelto::WindowReadings;

} // namespace

std::vector<double> readingWindow(double mean, double closing)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The classifier adds the readings one by one; so does this.
    const auto meanWith = [closing](double other) {
        double sum = 0;
        for (int i = 0; i < Sampling - 1; ++i)
            sum += other;
        return (sum + closing) / Sampling;
    };
    // Solves mean = ((Sampling - 1) * other + closing) / Sampling for other. Rounding in the sum
    // can still land just under a whole number, so the loop shifts other by one representable step
    // per try, towards the wanted mean.
    double other = (Sampling * mean - closing) / (Sampling - 1);
    for (int tries = 0; std::trunc(meanWith(other)) != std::trunc(mean); ++tries) {
        if (tries == 100) {
            std::fprintf(stderr, "no window of mean %f ending in %f\n", mean, closing);
            std::abort();
        }
        other = std::nextafter(other, meanWith(other) < mean ? inf : -inf);
    }
    std::vector<double> readings(Sampling - 1, other);
    readings.push_back(closing);
    return readings;
}

std::vector<double> repeatedReading(double value, int count)
{
    return std::vector<double>(static_cast<std::size_t>(count), value);
}
