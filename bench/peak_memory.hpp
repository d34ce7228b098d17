// Measurements that the one-shot benchmark programs share: the peak resident
// memory and the wall and processor time of a piece of work.
#pragma once

#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdio>

namespace bench {

// The peak resident memory of this program. On Linux the process's own high
// mark (VmHWM): getrusage's figure starts from the parent's memory at the
// fork, which a script that holds a large file would lend to every child.
inline long long peak_resident_bytes() {
#ifdef __linux__
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        long long kilobytes = -1;
        while (std::fgets(line, sizeof line, status) != nullptr) {
            if (std::sscanf(line, "VmHWM: %lld kB", &kilobytes) == 1) {
                break;
            }
        }
        std::fclose(status);
        if (kilobytes >= 0) {
            return kilobytes * 1024;
        }
    }
#endif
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
