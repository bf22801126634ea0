#include "commands/clipboard_keys.h"

namespace tabrix {

ClipboardKeyTable AssignClipboardShortcuts(ClipboardForm insForm, ClipboardForm ctrlForm)
{
    ClipboardKeyTable table;
    const auto keys = [&table](ClipboardForm form, ClipboardAction action) -> ClipboardKeys& {
        return table[static_cast<std::size_t>(form)][static_cast<std::size_t>(action)];
    };
    keys(insForm, ClipboardAction::Copy).push_back("Ctrl+Ins");
    keys(insForm, ClipboardAction::Paste).push_back("Shift+Ins");
    keys(ctrlForm, ClipboardAction::Cut).push_back("Ctrl+X");
    keys(ctrlForm, ClipboardAction::Copy).push_back("Ctrl+C");
    keys(ctrlForm, ClipboardAction::Paste).push_back("Ctrl+V");
    return table;
}

} // namespace tabrix
