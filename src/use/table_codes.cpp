#include "use/table_codes.h"

#include "document/hex.h"
#include "document/table_model.h"

#include <unordered_set>

namespace tabrix {

bool parseHexBytes(std::u16string_view hex, std::string& bytes, std::size_t maxBytes)
{
    bytes.clear();
    if (hex.empty() || hex.size() % 2 != 0 || hex.size() / 2 > maxBytes)
        return false;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = hexDigitValue(hex[i]);
        const int low = hexDigitValue(hex[i + 1]);
        if (high < 0 || low < 0) {
            bytes.clear();
            return false;
        }
        bytes.push_back(static_cast<char>(high << 4 | low));
    }
    return true;
}

bool parseCodeListCode(std::u16string_view line, std::string& bytes)
{
    std::u16string digits;
    for (const char16_t ch : line) {
        if (ch != u' ')
            digits.push_back(ch);
    }
    return parseHexBytes(digits, bytes);
}

bool parseBlockCaption(std::u16string_view caption, BlockPrefix& prefix)
{
    prefix = {};
    if (caption == u"**")
        return true;
    if (caption.size() < 4)
        return false;
    if (caption.starts_with(u"**"))
        return parseHexBytes(caption.substr(2), prefix.tail, kMaxCodeBytes - 1);
    if (caption.ends_with(u"**"))
        return parseHexBytes(caption.substr(0, caption.size() - 2), prefix.head, kMaxCodeBytes - 1);
    return false;
}

std::u16string codeHex(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size() * 2);
    for (const char byte : bytes)
        text.append(hexByte(static_cast<unsigned char>(byte)));
    return text;
}

namespace {

void collectControlCodes(std::u16string_view text, std::vector<ControlCode>& codes)
{
    const std::vector<std::u16string_view> lines = splitLines(text);
    std::string bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (parseCodeListCode(lines[i], bytes))
            codes.push_back({bytes, static_cast<int>(i)});
    }
}

} // namespace

const TableCodes* TableSet::find(std::u16string_view id) const
{
    for (const TableCodes& table : tables) {
        if (table.id == id)
            return &table;
    }
    return nullptr;
}

namespace {

void collectSpecials(const TableModel& table, std::u16string_view id, TableCodes& codes)
{
    for (const SpecialCode& special : table.specialCodes()) {
        SpecialTableCode code;
        if (special.table != id || (!parseHexBytes(special.code, code.bytes) && !special.code.empty()))
            continue;
        code.kind = special.kind;
        code.text = special.text;
        code.parameters = special.parameters;
        code.target = special.target;
        codes.specials.push_back(std::move(code));
    }
}

} // namespace

TableSet collectTableSet(const TableModel& table)
{
    TableSet set;
    set.tables.push_back(collectTableCodes(table));
    for (const TableModel::FurtherTable& further : table.furtherTables()) {
        TableCodes codes;
        codes.id = further.id;
        codes.dollarEscapes = set.tables.front().dollarEscapes;
        std::unordered_set<std::string> defined;
        for (const TableModel::TableEntry& entry : further.entries) {
            TableCode code;
            if (!parseHexBytes(entry.code, code.bytes) || !defined.insert(code.bytes).second)
                continue;   // the first definition of a code wins, as in the first table
            code.text = entry.text;
            codes.codes.push_back(std::move(code));
        }
        collectSpecials(table, further.id, codes);
        set.tables.push_back(std::move(codes));
    }
    return set;
}

std::u16string entryText(std::u16string_view text, bool dollarEscapes)
{
    std::u16string result(text);
    if (!dollarEscapes)
        return result;
    for (std::size_t at = result.find(u"\\n"); at != std::u16string::npos; at = result.find(u"\\n", at + 1))
        result.replace(at, 2, u"\n");
    return result;
}

TableCodes collectTableCodes(const TableModel& table)
{
    TableCodes result;
    std::unordered_set<std::string> defined;
    std::size_t cells = 0;
    for (const TGrid& grid : table.Grids())
        cells += static_cast<std::size_t>(grid.isEmpty() ? 0 : grid.cellCount());
    defined.reserve(cells);

    // Cells first, so that an Extra List line never takes a code that a cell defines, wherever
    // the Extra List tab stands.
    std::vector<std::vector<TableCode>> perTab(static_cast<std::size_t>(table.tabCount()));
    for (int t = 0; t < table.tabCount(); ++t) {
        if (!table.isBlockTab(t))
            continue;
        const TGrid& grid = table.grid(table.GridOfTab(t));
        BlockPrefix prefix;
        if (grid.isEmpty() || !parseBlockCaption(table.tabCaption(t), prefix))
            continue;
        for (int c = 0; c < TGrid::kCells; ++c) {
            if (!grid.isDefined(c))
                continue;
            const std::u16string_view text = grid.cell(c);   // empty: a code that prints nothing
            TableCode code;
            code.bytes = prefix.head;
            code.bytes.push_back(static_cast<char>(c));
            code.bytes.append(prefix.tail);
            code.text = text;
            code.tab = t;
            code.cell = c;
            defined.insert(code.bytes);
            perTab[static_cast<std::size_t>(t)].push_back(std::move(code));
        }
    }

    const int extraTab = table.ExtraListTabIndex();
    if (extraTab != -1) {
        const std::vector<std::u16string_view> lines = splitLines(table.OtherMemo());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::size_t eq = lines[i].find(u'=');
            TableCode code;
            if (eq == std::u16string_view::npos || !parseHexBytes(lines[i].substr(0, eq), code.bytes))
                continue;
            if (!defined.insert(code.bytes).second)
                continue;
            code.text = lines[i].substr(eq + 1);
            code.tab = extraTab;
            code.extraLine = static_cast<int>(i);
            perTab[static_cast<std::size_t>(extraTab)].push_back(std::move(code));
        }
    }
    for (std::vector<TableCode>& codes : perTab) {
        for (TableCode& code : codes)
            result.codes.push_back(std::move(code));
    }

    collectControlCodes(table.Memorazr(), result.lineBreaks);
    collectControlCodes(table.Memookon(), result.terminators);
    result.id = table.firstTableId();
    result.dollarEscapes = table.Dialect != TableDialect::Lexmora;
    collectSpecials(table, result.id, result);
    return result;
}

} // namespace tabrix
