#pragma once
// The codes of a table as decoding and encoding see them: every non-empty cell with the full code
// the file writes for it, the Extra List's own codes, and the line-break and terminator codes.

#include "document/special_code.h"
#include "text/line_list.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix {

class TableModel;

inline constexpr std::size_t kMaxCodeBytes = 4;

// A code and the text it stands for.
struct TableCode {
    std::string bytes;     // as the table file writes them, 1 to kMaxCodeBytes
    std::u16string text;   // empty only for Extra List lines such as "45=" (bytes that show nothing)
    int tab = -1;          // the block tab holding the cell, or the Extra List tab
    int cell = -1;         // 0..255 for a cell; -1 for an Extra List line
    int extraLine = -1;    // for an Extra List code: the index of its line in the list
};

// A line of the "CRLF Codes" or "String Terminators" list that is a code.
struct ControlCode {
    std::string bytes;
    int listLine = 0;   // index of the line in its list
};

// An end token, line break, control code or table switch of another tool's dialect.
struct SpecialTableCode {
    SpecialKind kind = SpecialKind::End;
    std::string bytes;       // empty only for an end token with no bytes (insertion only)
    std::u16string text;     // as SpecialCode::text
    int parameters = 0;      // as SpecialCode::parameters
    std::u16string target;   // Switch: the id of the table switched to
};

struct TableCodes {
    // Tab order, cells in ascending order; an Extra List's codes where its tab stands. A code
    // defined twice appears once, where it was first defined.
    std::vector<TableCode> codes;
    std::vector<ControlCode> lineBreaks;    // the Lexmora Codes tab's lists
    std::vector<ControlCode> terminators;
    std::vector<SpecialTableCode> specials; // other dialects' special codes, in file order
    std::u16string id;                      // the table's id ("@id"); empty for the file's first table
    // A byte that begins no code reads "<$XX>", the escape other tools' inserters read back, instead
    // of Lexmora's "<XX>"; and "\n" in an entry's text is a line break, as those tools dump it.
    bool dollarEscapes = false;
};

// An entry's text as decoding writes it and encoding reads it: in other tools' dialects (`dollarEscapes`)
// the two characters "\n" stand for a line break.
[[nodiscard]] std::u16string entryText(std::u16string_view text, bool dollarEscapes);

// The tables of one file: the first is the one decoding starts in; switches name the others by id.
struct TableSet {
    std::vector<TableCodes> tables;
    [[nodiscard]] const TableCodes* find(std::u16string_view id) const;
};

[[nodiscard]] TableCodes collectTableCodes(const TableModel& table);
// Every table of the file, the first being collectTableCodes's.
[[nodiscard]] TableSet collectTableSet(const TableModel& table);

// Hexadecimal digit pairs of either case, most significant first; false when the text is empty,
// has an odd number of digits, another character or more than maxBytes bytes.
[[nodiscard]] bool parseHexBytes(std::u16string_view hex, std::string& bytes, std::size_t maxBytes = kMaxCodeBytes);

// A "CRLF Codes" or "String Terminators" line ("0D 0A"): spaces are ignored, the rest as above.
[[nodiscard]] bool parseCodeListCode(std::u16string_view line, std::string& bytes);

// Where a block tab's caption puts the cell's byte: "**" (alone), "81**" (last), "**81" (first).
// False for a caption that names no block.
struct BlockPrefix {
    std::string head;   // bytes before the cell's byte
    std::string tail;   // bytes after it
};
[[nodiscard]] bool parseBlockCaption(std::u16string_view caption, BlockPrefix& prefix);

// Upper-case hexadecimal text of the bytes ("8140").
[[nodiscard]] std::u16string codeHex(std::string_view bytes);

} // namespace tabrix
