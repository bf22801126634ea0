#pragma once
// Which keys the grid's nine clipboard actions answer to, from the two "Copy and Paste" options.

#include <array>
#include <string>
#include <vector>

namespace tabrix {

enum class ClipboardForm { AsArray, AsLines, WithPositions };
enum class ClipboardAction { Cut, Copy, Paste };

// Key names as Qt's portable key sequences spell them ("Ctrl+Ins").
using ClipboardKeys = std::vector<std::string>;
// [form][action]: the keys of that action; a form chosen in neither option has none.
using ClipboardKeyTable = std::array<std::array<ClipboardKeys, 3>, 3>;

// "Ctrl+Ins, Shift+Ins" gives its form's Copy and Paste those keys (its Cut none);
// "Ctrl+C, Ctrl+V, Ctrl+X" gives its form's Cut, Copy and Paste theirs. Both may name one form.
[[nodiscard]] ClipboardKeyTable AssignClipboardShortcuts(ClipboardForm insForm, ClipboardForm ctrlForm);

[[nodiscard]] inline const ClipboardKeys& keysOf(const ClipboardKeyTable& table, ClipboardForm form,
                                                 ClipboardAction action)
{
    return table[static_cast<std::size_t>(form)][static_cast<std::size_t>(action)];
}

} // namespace tabrix
