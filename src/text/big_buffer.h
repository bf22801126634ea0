#pragma once
// Buffers for whole files. On first touch the kernel maps memory one 4 KiB page at a time, and on
// virtual machines each of those faults can cost more than converting the page; a table of a
// million entries would spend most of its load time there. Huge pages make it one fault per 2 MiB.

#include <cstddef>
#include <type_traits>
#include <vector>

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

// Memory of `bytes` zeros whose pages the system supplies only when first written (anonymous
// mappings on Linux, calloc elsewhere); freed with releaseZeroedPages.
[[nodiscard]] void* allocateZeroedPages(std::size_t bytes);
void releaseZeroedPages(void* data, std::size_t bytes);

// A fixed-size lookup table that starts as zeros and costs only the pages written. A code page's
// 65,536-entry table of what each character is written as uses a few of its pages; clearing all of
// them for each of the hundred code pages that detection weighs took most of a small table's open.
template <typename T>
class ZeroedTable {
    static_assert(std::is_trivial_v<T>);

public:
    explicit ZeroedTable(std::size_t size) : m_size(size), m_data(static_cast<T*>(allocateZeroedPages(size * sizeof(T)))) {}
    ZeroedTable(const ZeroedTable&) = delete;
    ZeroedTable& operator=(const ZeroedTable&) = delete;
    ~ZeroedTable() { releaseZeroedPages(m_data, m_size * sizeof(T)); }

    [[nodiscard]] T& operator[](std::size_t i) { return m_data[i]; }
    [[nodiscard]] const T& operator[](std::size_t i) const { return m_data[i]; }

private:
    std::size_t m_size;
    T* m_data;
};

// A large string built through a small piece that stays in the cache: the string is reserved once
// and every full piece appended to it, so that its memory is written once, where resize() would
// first zero all of it and a decoder then write it again. A short string is written in place.
template <typename Container>
class PieceWriter {
public:
    using value_type = typename Container::value_type;
    static constexpr std::size_t kPiece = 16 * 1024;

    // maxSize: the most elements that will be written.
    PieceWriter(Container& out, std::size_t maxSize) : m_out(out), m_inPlace(maxSize <= kPiece)
    {
        out.clear();
        if (m_inPlace) {
            out.resize(maxSize);
        } else {
            reserveBig(out, maxSize);
            m_piece.resize(kPiece);
        }
    }
    PieceWriter(const PieceWriter&) = delete;
    PieceWriter& operator=(const PieceWriter&) = delete;
    ~PieceWriter()
    {
        if (m_inPlace)
            m_out.resize(m_used);
        else
            flush();
    }

    // Where up to n (at most kPiece) elements go next; wrote() tells how many did.
    [[nodiscard]] value_type* room(std::size_t n)
    {
        if (m_inPlace)
            return m_out.data() + m_used;
        if (m_used + n > kPiece)
            flush();
        return m_piece.data() + m_used;
    }
    void wrote(std::size_t n) { m_used += n; }
    void push(value_type unit) { *room(1) = unit; ++m_used; }
    void flush()
    {
        if (m_inPlace)
            return;
        m_out.append(m_piece.data(), m_used);
        m_used = 0;
    }

private:
    Container& m_out;
    bool m_inPlace;
    std::vector<value_type> m_piece;
    std::size_t m_used = 0;
};

} // namespace tabrix
