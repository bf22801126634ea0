#pragma once
// Memory figures for benchmarks: heap bytes in use (glibc) and the process's peak resident size.

#include <malloc.h>
#include <sys/resource.h>

#include <cstddef>

namespace tabrix::bench {

inline std::size_t heapBytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

inline double peakResidentMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

} // namespace tabrix::bench
