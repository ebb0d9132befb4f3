#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

/// Wall-clock figures of the side screens' benchmarks, in milliseconds.
namespace bench_timing {

inline double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// Median of `runs` timed calls of `work`.
inline double medianMs(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        times.push_back(millisecondsOf(work));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

/// One line: what, the figure and its target, "ok" or "OVER".
inline void report(const char* what, double value, double target) {
    std::printf("%-62s %9.4f ms  (target <= %g ms) %s\n", what, value, target,
                value <= target ? "ok" : "OVER");
}

} // namespace bench_timing
