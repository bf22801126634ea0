#pragma once
// The dialects table files are written in: which lines mean what, and how a new line is spelled.

#include "document/special_code.h"
#include "text/line_list.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tabrix {

enum class TableDialect : std::uint8_t {
    Lexmora,     // code lists and "ends" for Lexmora; every other line is kept unread
    TableLib,    // /XX=end, *XX line break, $XX=<label>,N control, !XX=[id],N switch, @id
    Abcde,       // as TableLib, but !XX=<label>,N is a control code and !XX=,<@id>:N a switch
    HexEditor,   // the classic hex editors' tables: /XX end, *XX line break, $XX=N control
    Armips,      // plain entries and /XX end tokens
};

inline constexpr std::array kTableDialects = {TableDialect::Lexmora, TableDialect::TableLib, TableDialect::Abcde,
                                              TableDialect::HexEditor, TableDialect::Armips};

// The name on the command line and in config.ini ("tablelib"), and the one the window shows.
[[nodiscard]] std::string_view dialectName(TableDialect dialect);
[[nodiscard]] std::u16string_view dialectTitle(TableDialect dialect);
[[nodiscard]] std::optional<TableDialect> dialectNamed(std::string_view name);

// What a line that is no plain entry ("41=A") means in a dialect.
enum class LineMeaning : std::uint8_t {
    Special,     // an end token, line break, control code or table switch
    TableId,     // "@id": the lines after it belong to that table
    Comment,     // "#", ";" or "//" where the dialect has comments; an empty line
    Mark,        // understood, but nothing the data tools use (the classic editors' dakuten marks)
    Malformed,   // the dialect's syntax, but not well formed (an odd number of digits, a bad count)
    Foreign,     // nothing this dialect reads
};

struct DialectLine {
    LineMeaning meaning = LineMeaning::Foreign;
    SpecialCode special;       // Special
    std::u16string tableId;    // TableId
    std::u16string problem;    // Malformed: why, as a sentence's end ("the code has an odd number of digits")
};

// The meaning of one line in `dialect`. Plain entries and Lexmora's code lists are the reader's.
[[nodiscard]] DialectLine readDialectLine(std::u16string_view line, TableDialect dialect);

// The dialect a file's lines are written in, from the syntax they use: Lexmora when they use no
// other tool's. armips tables look like TableLib ones and are read as such unless chosen.
[[nodiscard]] TableDialect detectDialect(const LineList& lines);

// The line a dialect writes for a special code; none when the dialect cannot say it (a control
// code in armips), and `lost` then says what is missing.
[[nodiscard]] std::optional<std::u16string> spellSpecial(const SpecialCode& code, TableDialect dialect,
                                                         std::u16string* lost = nullptr);

} // namespace tabrix
