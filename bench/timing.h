// The clock of the benchmark programs, read as milliseconds or seconds
// since a start, and the median of a run's times.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace timing {

using Clock = std::chrono::steady_clock;

inline double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Of an even count, the upper of the two in the middle.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace timing
