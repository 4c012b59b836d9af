#pragma once

// How much longer a run on 4n items takes than one on n, for tests that
// tell linear from quadratic work: processor time of this thread, the
// median of pairs of runs made one right after the other, so that a spell of
// load on the machine slows both runs of a pair alike. Linear work gives
// about 4, quadratic about 16.

#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

namespace oriv::test {

// Processor time of this thread in seconds. In a virtual machine it still
// counts what the host takes away under load, hence the pairs.
inline double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

inline double growthRatio(const std::function<void()>& small, const std::function<void()>& large)
{
    std::vector<double> ratios;
    for (int pair = 0; pair < 9; ++pair) {
        const double start = threadSeconds();
        small();
        const double middle = threadSeconds();
        large();
        const double end = threadSeconds();
        ratios.push_back((end - middle) / std::max(middle - start, 1e-9));
    }
    std::nth_element(ratios.begin(), ratios.begin() + 4, ratios.end());
    return ratios[4];
}

} // namespace oriv::test
