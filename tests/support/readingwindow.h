#pragma once

#include <vector>

// The readings of one classifier window (88 readings): 87 equal readings and
// the window-closing reading `closing`, with a mean that truncates as `mean`
// does. The equal reading is nudged by its last bit where rounding of the
// running sum would otherwise move the mean across a whole number.
std::vector<double> readingWindow(double mean, double closing);

// `count` copies of `value`.
std::vector<double> repeatedReading(double value, int count);
