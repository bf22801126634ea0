#pragma once
// Finding cells in the whole table: every cell that holds a text (or is exactly it), in the order
// of the tabs, and the step to the next or previous one; and the cell a code names.

#include "document/table_model.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix {

// A cell of a block: blocks stand in the order of their tabs, so (grid, cell) orders cells as the
// tabs show them.
struct CellPlace {
    int grid = -1;
    int cell = -1;
    bool operator==(const CellPlace&) const = default;
};

class CellMatches {
public:
    // Every cell whose text contains `text` (with wholeCell, equals it). An empty text finds nothing.
    void search(const TableModel& table, std::u16string_view text, bool wholeCell);
    void clear() { m_keys.clear(); }

    [[nodiscard]] int count() const { return static_cast<int>(m_keys.size()); }
    [[nodiscard]] CellPlace at(int k) const;
    // The match at `from` or the first after it, the next after it, or the last before it; each
    // wraps around the table's end. -1 when there is no match.
    [[nodiscard]] int atOrAfter(CellPlace from) const;
    [[nodiscard]] int after(CellPlace from) const;
    [[nodiscard]] int before(CellPlace from) const;

private:
    std::vector<std::uint32_t> m_keys;   // grid * 256 + cell, ascending
};

enum class CodeLookup { Found, NotACode, NoTab };

struct CodeTarget {
    CodeLookup result = CodeLookup::NotACode;
    int tab = -1;
    int cell = -1;
};

// The tab and cell of a code as the read-out writes it ("8140", "8140="): the cell 40 of "81**",
// or the cell 81 of "**40", whichever tab comes first. Letter case does not matter.
[[nodiscard]] CodeTarget FindCode(const TableModel& table, std::u16string_view code);

} // namespace tabrix
