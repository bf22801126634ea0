#include "document/table_reader.h"

#include "document/hex.h"
#include "document/table_model.h"

#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <functional>
#include <vector>

namespace tabrix {

namespace {

constexpr std::u16string_view kCrLf = u"\r\n";

// The section mark compares after full Unicode upper-casing, so "ends" and "ENDS" both count.
bool isSectionMark(std::u16string_view line)
{
    if (line.empty() || line.size() > 16)   // upper-casing expands at most threefold per unit
        return false;
    char16_t upper[64];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_strToUpper(upper, 64, line.data(), static_cast<int32_t>(line.size()), "", &status);
    return U_SUCCESS(status) && std::u16string_view(upper, static_cast<std::size_t>(length)) == u"ENDS";
}

void appendLine(std::u16string& text, std::u16string_view line)
{
    text.append(line);
    text.append(kCrLf);
}

// The block of each prefix, kept as indices into the captions themselves (open addressing): a table
// of 32,768 blocks costs no allocation per block and no second copy of its captions.
class PrefixIndex {
public:
    explicit PrefixIndex(const TArrayOfWideString& captions) : m_captions(captions), m_slots(1024, -1) {}

    // The block of `prefix`; when it has none yet, `next` becomes its block and -1 is returned.
    int findOrAdd(std::u16string_view prefix, int next)
    {
        if ((m_count + 1) * 2 > m_slots.size())
            grow();
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = std::hash<std::u16string_view>{}(prefix) & mask;; i = (i + 1) & mask) {
            const int block = m_slots[i];
            if (block == -1) {
                m_slots[i] = next;
                ++m_count;
                return -1;
            }
            if (m_captions[static_cast<std::size_t>(block)] == prefix)
                return block;
        }
    }

private:
    void grow()
    {
        std::vector<int> slots(m_slots.size() * 2, -1);
        const std::size_t mask = slots.size() - 1;
        for (const int block : m_slots) {
            if (block == -1)
                continue;
            std::size_t i = std::hash<std::u16string_view>{}(m_captions[static_cast<std::size_t>(block)]) & mask;
            while (slots[i] != -1)
                i = (i + 1) & mask;
            slots[i] = block;
        }
        m_slots = std::move(slots);
    }

    const TArrayOfWideString& m_captions;
    std::vector<int> m_slots;
    std::size_t m_count = 0;
};


// Whether the caption `prefix` (upper case, "**" in the place of the cell) is the one of a code
// whose digits other than the cell's are `digits`.
bool samePrefix(std::u16string_view digits, std::u16string_view prefix, bool littleEndian)
{
    if (prefix.size() != digits.size() + 2)
        return false;
    const std::size_t offset = littleEndian ? 2 : 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (upperHexLetter(digits[i]) != prefix[offset + i])
            return false;
    }
    return true;
}

// The cells of a block new in this file, gathered while its entries stand together and stored
// in the block at once when another block's entry comes: filling the block cell by cell would
// grow its store over and over, which for tables of many blocks is most of the reading.
class NewBlock {
public:
    [[nodiscard]] int grid() const { return m_grid; }
    void start(int grid)
    {
        m_grid = grid;
        m_defined = {};
    }
    [[nodiscard]] bool isDefined(int c) const { return (m_defined[c >> 6] >> (c & 63)) & 1U; }
    [[nodiscard]] std::u16string_view cell(int c) const { return isDefined(c) ? m_texts[c] : std::u16string_view(); }
    // The text stays in the caller's lines until store().
    void define(int c, std::u16string_view text)
    {
        m_defined[c >> 6] |= std::uint64_t{1} << (c & 63);
        m_texts[c] = text;
    }
    void store(TableModel& table)
    {
        if (m_grid != -1)
            table.grid(m_grid).fill(m_defined, m_texts);
        m_grid = -1;
    }

private:
    int m_grid = -1;
    std::array<std::uint64_t, 4> m_defined{};
    std::array<std::u16string_view, TGrid::kCells> m_texts;
};

// An entry with an empty text that defined its cell, until a later entry gives the cell a text.
struct EmptyEntry {
    int grid;
    int cell;
};

} // namespace

std::vector<std::size_t> ReadTableLines(TableModel& table, const LineList& lines, LineRoles* roles)
{
    const bool littleEndian = table.options.littleEndian;
    TArrayOfWideString captions;
    PrefixIndex blockOfPrefix(captions);
    std::u16string lineBreaks;
    std::u16string terminators;
    std::u16string displaced;
    std::u16string lastPrefix;
    int lastBlock = -1;
    NewBlock newBlock;
    std::vector<EmptyEntry> emptyEntries;   // in file order
    std::vector<std::size_t> ignored;
    std::size_t index = 0;
    std::size_t displacedLines = 0;
    // Other dialects: their special codes, and the tables the file holds after its first.
    const TableDialect dialect = table.Dialect;
    std::vector<SpecialCode> specials;
    std::u16string firstTableId;
    std::vector<TableModel::FurtherTable> furtherTables;
    bool anyEntry = false;
    int further = -1;   // the further table the lines now belong to; -1: the first
    const auto currentTable = [&]() -> const std::u16string& {
        return further < 0 ? firstTableId : furtherTables[static_cast<std::size_t>(further)].id;
    };
    // A line the dialect reads: true when it was taken.
    const auto readSpecial = [&](std::u16string_view line) {
        if (dialect == TableDialect::Lexmora)
            return false;
        DialectLine meaning = readDialectLine(line, dialect);
        if (meaning.meaning == LineMeaning::Special) {
            meaning.special.table = currentTable();
            meaning.special.id = static_cast<std::uint32_t>(specials.size()) + 1;
            if (roles)
                roles->special(index, meaning.special.id);
            specials.push_back(std::move(meaning.special));
            return true;
        }
        if (meaning.meaning == LineMeaning::TableId) {
            // A table named again goes on where it stood.
            const auto named = std::find_if(furtherTables.begin(), furtherTables.end(),
                                            [&](const TableModel::FurtherTable& t) { return t.id == meaning.tableId; });
            if (!anyEntry && specials.empty() && furtherTables.empty() && firstTableId.empty()) {
                firstTableId = std::move(meaning.tableId);
            } else if (meaning.tableId == firstTableId) {
                further = -1;
            } else if (named != furtherTables.end()) {
                further = static_cast<int>(named - furtherTables.begin());
            } else {
                further = static_cast<int>(furtherTables.size());
                furtherTables.push_back({std::move(meaning.tableId), {}});
            }
            if (roles)
                roles->tableLine(index, static_cast<std::size_t>(further + 1));
            return true;
        }
        return false;
    };
    const auto ignore = [&](std::u16string_view line) {
        if (readSpecial(line))
            return;
        if (!line.empty())
            ignored.push_back(index);
        if (roles)
            roles->other(index);
    };
    const auto displace = [&](std::u16string_view line) {
        if (roles)
            roles->extraLine(index, displacedLines);
        ++displacedLines;
        appendLine(displaced, line);
    };

    for (auto it = lines.begin(); it != lines.end(); ++it, ++index) {
        const std::u16string_view line = *it;
        const std::size_t eq = line.find(u'=');
        if (eq == std::u16string_view::npos) {
            if (isSectionMark(line)) {
                if (roles)
                    roles->sectionMark(index);
                for (++it, ++index; it != lines.end(); ++it, ++index) {
                    if (IsCodeListLine(*it)) {
                        if (roles)
                            roles->terminator(index);
                        appendLine(terminators, *it);
                    } else {
                        ignore(*it);
                    }
                }
                if (table.LexmoraTabIndex() == -1) {
                    table.SetLexmoraTab(false, static_cast<int>(captions.size()));
                    captions.emplace_back(kLexmoraCaption);
                }
                table.setMemookon(std::move(terminators));
                break;
            }
            if (IsCodeListLine(line)) {
                if (roles)
                    roles->lineBreakCode(index);
                appendLine(lineBreaks, line);
            } else {
                ignore(line);
            }
            continue;
        }
        // A table entry has an even number of code characters, at least two, before the first "=".
        if (eq < 2 || eq % 2 != 0) {
            ignore(line);
            continue;
        }
        anyEntry = true;
        if (further >= 0) {
            // An entry of a further table: the data tools read it; the blocks hold the first table.
            const std::u16string_view code = line.substr(0, eq);
            if (std::all_of(code.begin(), code.end(), [](char16_t ch) { return hexDigitValue(ch) >= 0; })) {
                furtherTables[static_cast<std::size_t>(further)].entries.push_back(
                    {std::u16string(code), std::u16string(line.substr(eq + 1))});
                if (roles)
                    roles->tableLine(index, static_cast<std::size_t>(further + 1));
            } else {
                ignore(line);
            }
            continue;
        }

        const std::u16string_view code = line.substr(0, eq);
        const std::u16string_view cellText = littleEndian ? code.substr(0, 2) : code.substr(code.size() - 2);
        const std::u16string_view blockDigits = littleEndian ? code.substr(2) : code.substr(0, code.size() - 2);
        const HexValue cell = ParseHex(cellText);
        if (cell.error) {
            ignore(line);
            continue;
        }
        // Entries of one block mostly stand together: a prefix like the last one needs no lookup,
        // and is compared where it stands rather than built.
        if (lastBlock == -1 || !samePrefix(blockDigits, lastPrefix, littleEndian)) {
            std::u16string prefix;
            prefix.reserve(code.size());
            if (littleEndian)
                prefix.append(u"**").append(blockDigits);
            else
                prefix.append(blockDigits).append(u"**");
            // Hex letters of either case name the same code; the caption is written in upper case.
            for (char16_t& ch : prefix)
                ch = upperHexLetter(ch);
            // The "**" the reader puts in is the prefix's only asterisks: a code holding one of its
            // own would make a caption the writer cannot tell apart, and its entry would not come back.
            if (!IsTabPrefix(prefix) || code.find(u'*') != std::u16string_view::npos) {
                ignore(line);
                continue;
            }
            const int next = static_cast<int>(captions.size());
            newBlock.store(table);
            lastBlock = blockOfPrefix.findOrAdd(prefix, next);
            if (lastBlock == -1) {
                lastBlock = next;
                captions.push_back(prefix);
                table.AddGrid();
                newBlock.start(lastBlock);
            }
            lastPrefix = std::move(prefix);
        }
        const bool gathering = newBlock.grid() == lastBlock;
        TGrid* grid = gathering ? nullptr : &table.grid(lastBlock);
        const int c = static_cast<int>(cell.value);
        const std::u16string_view text = line.substr(eq + 1);
        // A second entry of a cell goes to the Extra List, unless the first had no text and this
        // one has: then this one is the cell's.
        if (!(gathering ? newBlock.cell(c) : grid->cell(c)).empty()
            || (text.empty() && (gathering ? newBlock.isDefined(c) : grid->isDefined(c)))) {
            displace(line);
        } else if (text.empty()) {
            if (roles)
                roles->emptyEntry(index, lastBlock, c);
            if (gathering)
                newBlock.define(c, {});
            else
                grid->defineEmpty(c);
            emptyEntries.push_back({lastBlock, c});
        } else {
            if (roles)
                roles->entry(index, eq, lastBlock, c);
            if (gathering)
                newBlock.define(c, text);
            else
                grid->setCell(c, text);
        }
    }
    newBlock.store(table);
    if (roles && !emptyEntries.empty()) {
        std::vector<std::size_t> superseded;
        for (std::size_t k = 0; k < emptyEntries.size(); ++k) {
            if (!table.grid(emptyEntries[k].grid).cell(emptyEntries[k].cell).empty())
                superseded.push_back(k);
        }
        roles->emptyEntriesSuperseded(superseded);
    }

    if (!lineBreaks.empty()) {
        if (table.LexmoraTabIndex() == -1) {
            table.SetLexmoraTab(false, static_cast<int>(captions.size()));
            captions.emplace_back(kLexmoraCaption);
        }
        table.setMemorazr(std::move(lineBreaks));
    }
    if (!displaced.empty()) {
        if (table.ExtraListTabIndex() == -1) {
            table.SetExtraListTab(false, static_cast<int>(captions.size()));
            captions.emplace_back(kExtraListCaption);
        }
        table.setOtherMemo(std::move(displaced));
    }
    table.AppendTabs(std::move(captions));
    table.setSpecialCodes(std::move(specials));
    table.setTables(std::move(firstTableId), std::move(furtherTables));
    for (const std::size_t cut : lines.linesCutOff()) {
        if (ignored.empty() || ignored.back() != cut)   // the NUL's own line may be ignored already
            ignored.push_back(cut);
    }
    return ignored;
}

bool ReaderTakesLine(std::u16string_view line, bool littleEndian)
{
    TableModel scratch;
    scratch.options.littleEndian = littleEndian;
    ReadTableLines(scratch, LineList{line});
    return scratch.tabCount() > 0;
}

} // namespace tabrix
