#pragma once

// What every benchmark here measures with: a piece of work timed in
// microseconds, and the program against its floor in turns, round by round,
// as medians, so that a burst of load on a shared machine hits both.

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace vigilo::bench {

using Clock = std::chrono::steady_clock;

// What a teacher can feel in an interaction: one frame at 60 Hz.
inline constexpr double kFrameMicroseconds = 16000;

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline double microsecondsOf(const std::function<void()> &work)
{
    const auto t0 = Clock::now();
    work();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

struct Pair {
    double program = 0; // median, µs
    double floor = 0;   // median, µs
};

// Program and floor alternately, the one going first changing each round.
inline Pair interleaved(int rounds, const std::function<void()> &program, const std::function<void()> &floor)
{
    std::vector<double> p, f;
    p.reserve(rounds);
    f.reserve(rounds);
    for (int i = 0; i < rounds; ++i) {
        if (i % 2) {
            p.push_back(microsecondsOf(program));
            f.push_back(microsecondsOf(floor));
        } else {
            f.push_back(microsecondsOf(floor));
            p.push_back(microsecondsOf(program));
        }
    }
    return {median(p), median(f)};
}

} // namespace vigilo::bench
