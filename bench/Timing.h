#pragma once
// How the benchmarks time a piece of work: run it several times and report the best and the median, in
// milliseconds.

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace bench {

struct Figures {
    double best, median;
};

inline Figures timed(int runs, const std::function<void()>& work) {
    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2]};
}

}   // namespace bench
