#pragma once
// Finding a block in a table of hundreds: the tab the selector's text names while it is typed, the
// tab and cell it names once Enter is pressed, and the blocks in code order for the block list.

#include "document/table_model.h"

#include <string_view>
#include <vector>

namespace tabrix {

// Whether `a` comes before `b` in code order: fewer digits first (one-byte codes, then two-byte
// ones), then by their digits, "81**" before "**81"; special tabs after every block.
[[nodiscard]] bool captionBefore(std::u16string_view a, std::u16string_view b);

// The tab a text typed into the selector names, -1 for none: the caption itself or with "**"
// added ("e4ba" names "E4BA**"), else the first in code order of the captions it begins
// ("E4" names "E4**" when there is one, else "E40A**" before "E4BA**"). Letter case and spaces
// around the text do not matter.
[[nodiscard]] int findTabAsTyped(const TableModel& table, std::u16string_view text);

// Where Enter on the selector's text goes: a whole caption's tab, else the cell of a whole code
// ("E4BA40": cell 40 of "E4BA**"), else the tab findTabAsTyped gives. tab -1: nowhere.
struct TypedTarget {
    int tab = -1;
    int cell = -1;   // -1: the tab alone
    bool operator==(const TypedTarget&) const = default;
};
[[nodiscard]] TypedTarget findTypedTarget(const TableModel& table, std::u16string_view text);

enum class BlockOrder { Code, File };
// The block tabs in that order.
[[nodiscard]] std::vector<int> blockTabs(const TableModel& table, BlockOrder order);

} // namespace tabrix
