#pragma once
// Small timing helpers shared by the raw-versus-ours benchmarks.
#include <algorithm>
#include <chrono>
#include <vector>

namespace hf::bench
{

using Wall = std::chrono::steady_clock;

inline double msSince(Wall::time_point t) { return std::chrono::duration<double, std::milli>(Wall::now() - t).count(); }
inline double usSince(Wall::time_point t) { return std::chrono::duration<double, std::micro>(Wall::now() - t).count(); }

// Nearest-rank percentile, p in [0, 1]; 0 for no samples.
inline double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

} // namespace hf::bench
