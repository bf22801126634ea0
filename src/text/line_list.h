#pragma once
// A list of UTF-16 lines kept in one buffer: a million-line table is one allocation for the text
// and one for the line bounds, not a million strings.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix {

class LineList {
public:
    using value_type = std::u16string_view;

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::u16string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::u16string_view;

        const_iterator() = default;
        const_iterator(const LineList* list, std::size_t index) : m_list(list), m_index(index) {}
        std::u16string_view operator*() const { return (*m_list)[m_index]; }
        std::u16string_view operator[](difference_type n) const { return (*m_list)[m_index + static_cast<std::size_t>(n)]; }
        const_iterator& operator++() { ++m_index; return *this; }
        const_iterator operator++(int) { auto old = *this; ++m_index; return old; }
        const_iterator& operator--() { --m_index; return *this; }
        const_iterator operator--(int) { auto old = *this; --m_index; return old; }
        const_iterator& operator+=(difference_type n) { m_index += static_cast<std::size_t>(n); return *this; }
        const_iterator& operator-=(difference_type n) { m_index -= static_cast<std::size_t>(n); return *this; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b)
        {
            return static_cast<difference_type>(a.m_index) - static_cast<difference_type>(b.m_index);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_index == b.m_index; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.m_index <=> b.m_index; }

    private:
        const LineList* m_list = nullptr;
        std::size_t m_index = 0;
    };
    using iterator = const_iterator;

    // The longest text a list can hold (4 GiB of UTF-16); longer throws std::length_error.
    static constexpr std::size_t kMaxUnits = UINT32_MAX;

    LineList() = default;
    LineList(std::initializer_list<std::u16string_view> lines);
    LineList& operator=(std::initializer_list<std::u16string_view> lines);

    // The lines of a text split at CR LF, CR or LF: a break at the end adds no empty line, and a
    // NUL ends the text. The text itself becomes the storage.
    [[nodiscard]] static LineList fromText(std::u16string text);
    // When a NUL ended the text: the indices of the lines it cut off, numbered on as if the text
    // went on, that hold anything but NULs (the NUL's own line when the rest of it does). A table
    // file read as the wrong encoding (UTF-16 without a mark) ends this way, and what is cut off
    // must not be lost without a word.
    [[nodiscard]] const std::vector<std::size_t>& linesCutOff() const { return m_cutOff; }

    [[nodiscard]] std::size_t size() const { return m_spans.size(); }
    [[nodiscard]] bool empty() const { return m_spans.empty(); }
    [[nodiscard]] std::u16string_view operator[](std::size_t i) const
    {
        return {m_text.data() + m_spans[i].start, m_spans[i].length};
    }
    [[nodiscard]] std::u16string_view at(std::size_t i) const;
    [[nodiscard]] std::u16string_view front() const { return (*this)[0]; }
    [[nodiscard]] std::u16string_view back() const { return (*this)[size() - 1]; }
    [[nodiscard]] const_iterator begin() const { return {this, 0}; }
    [[nodiscard]] const_iterator end() const { return {this, size()}; }

    // The break that followed line i in the text the list was made from (CR LF, LF or CR); empty
    // after the last line when the text ended without one, or for a list built line by line.
    [[nodiscard]] std::u16string_view breakAfter(std::size_t i) const;

    void push_back(std::u16string_view line);
    void reserve(std::size_t lines, std::size_t units);
    void clear();

    // The lines joined, each followed by CR LF.
    [[nodiscard]] std::u16string text() const;
    [[nodiscard]] std::vector<std::u16string> toVector() const;

    friend bool operator==(const LineList& a, const LineList& b);
    friend bool operator==(const LineList& a, const std::vector<std::u16string>& b);

private:
    // Eight bytes a line: the bounds of 8.4 million lines cost 64 MiB, not 128. Texts are limited
    // to kMaxUnits, which no table comes near.
    struct Span {
        std::uint32_t start;
        std::uint32_t length;
    };
    // Callers keep every bound within kMaxUnits.
    static Span span(std::size_t start, std::size_t length)
    {
        return {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(length)};
    }
    std::u16string m_text;
    std::vector<Span> m_spans;
    std::vector<std::size_t> m_cutOff;
};

// The lines of a text (CR LF, CR or LF) as views into it, with no line after a final break; for
// the short texts of the lists, where a LineList would copy.
[[nodiscard]] std::vector<std::u16string_view> splitLines(std::u16string_view text);

} // namespace tabrix
