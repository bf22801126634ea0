#pragma once
// Everything in a table that would surprise its user when the table is put to work.

#include <string>
#include <string_view>
#include <vector>

namespace tabrix {

class TableModel;
struct TableFile;

enum class FindingKind {
    IgnoredLine,        // a line of the file the reader does not read, and why
    DuplicateCode,      // a code defined again: the later entry went to the Extra List
    SharedText,         // a text held by several codes: encoding writes the first
    PrefixCode,         // a code that begins a longer one: decoding reads the longer
    ShadowedCode,       // a table code that is also a line-break or terminator code
    ControlCharacter,   // a text holding a control character
    BadControlCode,     // a line of the code lists that is no code
    LongCode,           // a code longer than decoding and encoding handle
    WrongCodePage,      // texts that look decoded in the wrong code page
    MalformedLine,      // a line in the syntax of the table's dialect that is not well formed
    EmptyText,          // an entry with an empty text: it reads as nothing and is never written
    SpaceAtEdge,        // a text that begins or ends with a space
    AmbiguousCodes,     // bytes that read as two different runs of codes
};

// The name used in machine-readable output ("ignored-line", "duplicate-code", ...).
[[nodiscard]] const char* findingKindName(FindingKind kind);

struct Finding {
    int line = 0;              // line of the file, counted from 1; 0 when it has none
    FindingKind kind = FindingKind::IgnoredLine;
    std::u16string code;       // hexadecimal, as the file writes it; empty when none
    std::u16string text;       // the text concerned (an ignored line: the line itself)
    std::u16string message;    // one sentence for the user
    int tab = -1;              // where the user can see it: a tab of the table, or -1
    int cell = -1;             // the cell in that tab's block, or -1
};

// The findings of the table in the model. With the file it was read from (and not changed since),
// also the lines the reader ignored, and each finding's line in the file. Findings with a line
// come in line order, the others after them in table order.
[[nodiscard]] std::vector<Finding> checkTable(const TableModel& table, const TableFile* file = nullptr);

} // namespace tabrix
