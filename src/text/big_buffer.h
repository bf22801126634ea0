#pragma once
// Buffers for whole files. On first touch the kernel maps memory one 4 KiB page at a time, and on
// virtual machines each of those faults can cost more than converting the page; a table of a
// million entries would spend most of its load time there. Huge pages make it one fault per 2 MiB.

#include <cstddef>

namespace tabrix {

// Advises the kernel to back [data, data + bytes) with huge pages where it can; does nothing for
// small buffers or where the system has no such advice.
void adviseHugePages(const void* data, std::size_t bytes);

// A string or vector of `size` zero elements, its storage advised before it is first touched.
template <typename Container>
[[nodiscard]] Container makeBigBuffer(std::size_t size)
{
    Container buffer;
    buffer.reserve(size);
    adviseHugePages(buffer.data(), size * sizeof(typename Container::value_type));
    buffer.resize(size);
    return buffer;
}

// reserve() with the same advice.
template <typename Container>
void reserveBig(Container& buffer, std::size_t size)
{
    buffer.reserve(size);
    adviseHugePages(buffer.data(), buffer.capacity() * sizeof(typename Container::value_type));
}

} // namespace tabrix
