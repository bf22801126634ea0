#pragma once
// The codes other tools' table dialects give a meaning beyond "these bytes show this text": end
// tokens, line breaks, control codes with parameter bytes, and switches to another table.

#include <cstdint>
#include <string>
#include <string_view>

namespace tabrix {

enum class SpecialKind : std::uint8_t { End, LineBreak, Control, Switch };

// How a table switch decides where the other table's text ends.
inline constexpr int kSwitchUntilNoMatch = 0;   // until a byte begins no code of that table
inline constexpr int kSwitchUntilAgain = -1;    // until the switch code comes again

// What a screen reader and the read-out call each kind ("end token").
[[nodiscard]] constexpr std::u16string_view specialKindWords(SpecialKind kind)
{
    switch (kind) {
    case SpecialKind::End: return u"end token";
    case SpecialKind::LineBreak: return u"line break";
    case SpecialKind::Control: return u"control code";
    case SpecialKind::Switch: return u"table switch";
    }
    return u"special code";
}

struct SpecialCode {
    SpecialKind kind = SpecialKind::End;
    std::u16string code;     // upper-case hexadecimal digits; empty for an end token with no bytes ("/text")
    // End: the text it shows (empty: "<END>"); LineBreak: the text shown before the break;
    // Control: its label ("<COLOR>"); Switch: unused.
    std::u16string text;
    // Control: the parameter bytes that follow the code. Switch: how many characters the other table
    // reads (N > 0), or kSwitchUntilNoMatch, or kSwitchUntilAgain.
    int parameters = 0;
    std::u16string target;   // Switch: the id of the table switched to
    std::u16string table;    // the id of the table the code belongs to; empty: the file's first table
    std::uint32_t id = 0;    // its identity in the table, which edits keep; 0 until the table takes it

    bool operator==(const SpecialCode&) const = default;
};

} // namespace tabrix
