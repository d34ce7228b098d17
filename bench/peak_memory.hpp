// Measurements that the one-shot benchmark programs share: the peak resident
// memory and the wall and processor time of a piece of work.
#pragma once

#include <sys/resource.h>
#include <time.h>

#include <chrono>

namespace bench {

inline long long peak_resident_bytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
#ifdef __APPLE__
    return usage.ru_maxrss;  // bytes there
#else
    return static_cast<long long>(usage.ru_maxrss) * 1024;  // kilobytes
#endif
}

// Processor time is less disturbed than wall time by other work on the machine.
inline double cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct Seconds {
    double wall;
    double cpu;
};

template <typename Work>
Seconds seconds_of(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = cpu_seconds();
    work();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            cpu_seconds() - cpu_start};
}

}  // namespace bench
