#include "document/table_dialect.h"

namespace tabrix {

namespace {

struct DialectNames {
    TableDialect dialect;
    std::string_view name;
    std::u16string_view title;
};

constexpr std::array<DialectNames, kTableDialects.size()> kNames = {{
    {TableDialect::Lexmora, "lexmora", u"Lexmora"},
    {TableDialect::TableLib, "tablelib", u"TableLib and Atlas"},
    {TableDialect::Abcde, "abcde", u"abcde"},
    {TableDialect::HexEditor, "hexeditor", u"Classic Hex Editor"},
    {TableDialect::Armips, "armips", u"armips"},
}};

} // namespace

std::string_view dialectName(TableDialect dialect)
{
    return kNames[static_cast<std::size_t>(dialect)].name;
}

std::u16string_view dialectTitle(TableDialect dialect)
{
    return kNames[static_cast<std::size_t>(dialect)].title;
}

std::optional<TableDialect> dialectNamed(std::string_view name)
{
    for (const DialectNames& names : kNames) {
        if (names.name == name)
            return names.dialect;
    }
    return std::nullopt;
}

} // namespace tabrix
