/*
 * Thin wrappers over the system's memory calls: zero-filled memory obtained and returned in
 * matching pairs, and a huge-page hint that never changes what a buffer holds.
 */
#include "text/big_buffer.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace tabrix {

void adviseHugePages(const void* data, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kHuge = 2 * 1024 * 1024;
    if (data == nullptr || bytes < 2 * kHuge)
        return;
    // Only whole 2 MiB pages inside the buffer are advised. For 4 MiB starting at address 3 MiB,
    // begin is 4 MiB and end is 6 MiB, so neighbouring memory is untouched.
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHuge - 1);
    if (end > begin)
        (void)::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);   // advice only
#else
    (void)data;
    (void)bytes;
#endif
}

void* allocateZeroedPages(std::size_t bytes)
{
#if defined(__linux__)
    void* data = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure as MAP_FAILED, not as null.
    if (data == MAP_FAILED)
        throw std::bad_alloc();
    return data;
#else
    void* data = std::calloc(bytes, 1);
    if (data == nullptr)
        throw std::bad_alloc();
    return data;
#endif
}

void releaseZeroedPages(void* data, std::size_t bytes)
{
#if defined(__linux__)
    ::munmap(data, bytes);
#else
    (void)bytes;
    std::free(data);
#endif
}

} // namespace tabrix
