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

} // namespace tabrix
