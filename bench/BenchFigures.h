#pragma once
// The figures a benchmark prints for one step: the best and the median of its runs, in milliseconds.

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace bench {

struct Figures {
    double best = 0;
    double median = 0;
};

// The figures of milliseconds measured one run each; zeros when there are none.
inline Figures figuresOf(std::vector<double> ms) {
    if (ms.empty())
        return {};
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2]};
}

// Runs the work `runs` times and gives the figures of the runs.
inline Figures timed(int runs, const std::function<void()>& work) {
    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return figuresOf(ms);
}

}   // namespace bench
