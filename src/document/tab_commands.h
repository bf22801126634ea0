#pragma once
// The tab commands: adding blocks singly or for a range of prefixes, adding the special tabs,
// renaming, deleting and dragging tabs. Each is a function of the table model that changes it
// through one model operation (or one batch) and hands back what the user must be told.

#include "document/table_model.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix {

struct TabRun;

inline constexpr int kMaxTabs = 32768;   // block tabs are refused past this; special tabs are not

inline constexpr char16_t kTabExistsMessage[] = u"Tab \"%s\" already exists.";
inline constexpr char16_t kTabsExistMessage[] = u"Tabs %s already exist.";
inline constexpr char16_t kHexIncorrectMessage[] = u"Hexadecimal type is incorrect.";
inline constexpr char16_t kTabLimitMessage[] =
    u"The maximum number of tabs is %d. Please reduce the number of created tabs.";

// A warning for the user: a format with %s and %d, and the texts that replace them in order.
struct Message {
    std::u16string format;
    std::vector<std::u16string> arguments;

    [[nodiscard]] std::u16string text() const;
    bool operator==(const Message&) const = default;
};

// What a tab command did. `changed`: the window shows the current tab again and the table is
// marked modified.
struct TabCommandResult {
    bool changed = false;
    std::optional<Message> message;
};

// The "Tabs" group: the two hexadecimal edits and "Invert".
struct TabInput {
    std::u16string_view first;
    std::u16string_view second;
    bool invert = false;
};

// The caption of a block whose leading bytes are `digits`: "81**", or "**81" inverted.
[[nodiscard]] std::u16string blockPrefix(std::u16string_view digits, bool invert);

// Captions compared without regard to letter case (Unicode case folding).
[[nodiscard]] bool sameCaption(std::u16string_view a, std::u16string_view b);
// The first tab whose caption is the same as `caption` in that sense, or -1.
[[nodiscard]] int findCaption(const TableModel& table, std::u16string_view caption);

// True when `adding` more tabs keep the table within kMaxTabs; otherwise `refusal` is the
// message that says so.
[[nodiscard]] bool CheckTabLimit(const TableModel& table, std::uint64_t adding, std::optional<Message>& refusal);

// "Add Table Block(s)": one tab, or every prefix from the first edit to the second. A new single
// tab becomes current; a range keeps the current tab.
[[nodiscard]] TabCommandResult AddTableBlocks(TableModel& table, const TabInput& input);
// "Add Lexmora Codes" and "Add Extra List": appended at the end and made current.
[[nodiscard]] TabCommandResult AddLexmoraCodes(TableModel& table);
[[nodiscard]] TabCommandResult AddExtraList(TableModel& table);
// "Change Type": a new caption for the current block tab from the first edit (the second when the
// first is empty); the block keeps its cells.
[[nodiscard]] TabCommandResult ChangeType(TableModel& table, const TabInput& input);
// "Delete Active" and "Delete All". The tabs removed, with their blocks, go to `removed` when given.
[[nodiscard]] TabCommandResult DeleteActive(TableModel& table, TabRun* removed = nullptr);
[[nodiscard]] TabCommandResult DeleteAll(TableModel& table, TabRun* removed = nullptr);
// Dragging: the current tab moves to position `to` and stays current.
[[nodiscard]] TabCommandResult DragTab(TableModel& table, int to);

} // namespace tabrix
