#pragma once

// Wall-clock figures of the benchmark programs and their printed lines. Times are milliseconds of
// the steady clock unless a unit says otherwise; main thread only.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace gamebench {

/// Milliseconds that one call of `work` took.
inline double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// Mean milliseconds per call of `calls` calls of `body`, which gets the call's index from 0.
inline double millisecondsPerCall(int calls, const std::function<void(int)>& body) {
    const double total = millisecondsOf([&] {
        for (int i = 0; i < calls; ++i) {
            body(i);
        }
    });
    return total / calls;
}

/// The middle value (the upper one of an even count); 0 when there are none.
inline double median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// The largest value; 0 when there are none.
inline double worst(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

/// Median of `runs` timed calls of `work`, each after its own untimed `prepare`.
inline double medianMs(int runs, const std::function<void()>& prepare, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        prepare();
        times.push_back(millisecondsOf(work));
    }
    return median(times);
}

/// Median of `runs` timed calls of `work`.
inline double medianMs(int runs, const std::function<void()>& work) {
    return medianMs(
        runs, [] {}, work);
}

struct Figures {
    double first = 0.0;
    double median = 0.0;
    double worst = 0.0;
};

/// The first run alone (cold caches), then the median and the worst of `runs` more.
inline Figures measure(int runs, const std::function<void()>& work) {
    Figures figures;
    figures.first = millisecondsOf(work);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        times.push_back(millisecondsOf(work));
    }
    figures.median = median(times);
    figures.worst = worst(times);
    return figures;
}

/// One line: what, the figure in `unit` and its target, "ok" or "OVER", then `aside` as it stands.
inline void report(const char* what, double value, double target, const char* unit = "ms",
                   const char* aside = "") {
    std::printf("%-62s %11.5f %-2s (target <= %g %s) %s%s\n", what, value, unit, target, unit,
                value <= target ? "ok" : "OVER", aside);
}

/// A figure printed for information, with no target of its own.
inline void note(const char* what, double value, const char* unit = "ms") {
    std::printf("%-62s %11.5f %s\n", what, value, unit);
}

} // namespace gamebench
