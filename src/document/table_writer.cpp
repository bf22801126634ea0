#include "document/table_writer.h"

#include "document/hex.h"
#include "document/table_model.h"
#include "text/codepage.h"
#include "text/encoded_lines.h"
#include "text/safe_file.h"
#include "text/utf.h"

#include <algorithm>
#include <array>

namespace tabrix {

namespace {

// Calls f(line) for each line of text split at CR LF, CR or LF; a final break adds no line.
template <typename F>
void forEachLine(std::u16string_view text, F&& f)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            f(text.substr(start, i - start));
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        f(text.substr(start));
}

template <typename F>
void forEachNonEmptyLine(std::u16string_view text, F&& emit)
{
    forEachLine(text, [&](std::u16string_view line) {
        if (!line.empty())
            emit(line);
    });
}

// The code pages whose saving is not checked for lost characters: UTF-16 writes every unit as it
// is. The other Unicode code pages hold every character but no lone surrogate half, which they
// would replace without asking, so they are checked like a byte code page.
bool losesNoCharacter(std::uint16_t codePage)
{
    return codePage == kUtf16Le || codePage == kUtf16Be;
}

// Calls emit(line) for each line of the table file: blocks in order, then the Extra List, then
// the code lists. The saving path and BuildTableLines share it.
template <typename F>
void forEachTableLine(const TableModel& table, F&& emit)
{
    std::u16string line;
    if (!table.firstTableId().empty()) {
        line.assign(u"@").append(table.firstTableId());
        emit(std::u16string_view(line));
    }
    for (int g = 0; g < static_cast<int>(table.Grids().size()); ++g) {
        const TGrid& grid = table.grid(g);
        if (!grid.hasStorage())
            continue;
        const std::u16string_view caption = table.tabCaption(table.TabOfGrid(g));
        // The caption alone decides where the cell's byte goes, whatever the reading option.
        const auto [head, tail] = codeAffixes(caption);
        std::array<std::uint8_t, TGrid::kCells> cells;
        std::array<std::u16string_view, TGrid::kCells> texts;
        const int count = grid.presentCells(cells, texts);
        for (int k = 0; k < count; ++k) {
            line.clear();
            line.append(head).append(hexByte(cells[k])).append(tail).append(u"=").append(texts[k]);
            emit(std::u16string_view(line));
        }
    }

    if (table.ExtraListTabIndex() != -1) {
        const std::u16string extra = PrepareExtraList(table.OtherMemo());
        if (extra.empty())
            emit(std::u16string_view());
        else
            forEachLine(extra, emit);
    }

    // Other dialects' special codes, each table's after its entries; a code the dialect cannot
    // spell is left out (a conversion lists them first).
    const auto specialsOf = [&](std::u16string_view id) {
        for (const SpecialCode& code : table.specialCodes()) {
            if (code.table != id)
                continue;
            if (const std::optional<std::u16string> spelled = spellSpecial(code, table.Dialect))
                emit(std::u16string_view(*spelled));
        }
    };
    specialsOf(table.firstTableId());
    for (const TableModel::FurtherTable& further : table.furtherTables()) {
        line.assign(u"@").append(further.id);
        emit(std::u16string_view(line));
        for (const TableModel::TableEntry& entry : further.entries) {
            line.assign(entry.code).append(u"=").append(entry.text);
            emit(std::u16string_view(line));
        }
        specialsOf(further.id);
    }

    if (table.LexmoraTabIndex() != -1) {
        forEachNonEmptyLine(table.Memorazr(), emit);
        emit(std::u16string_view(u"ends"));
        forEachNonEmptyLine(table.Memookon(), emit);
    }
}

} // namespace

void BuildTableLines(const TableModel& table, LineList& lines)
{
    // Size the list once: a million entries then cost two allocations, not a million.
    std::size_t entries = 0;
    std::size_t units = 0;
    for (int g = 0; g < static_cast<int>(table.Grids().size()); ++g) {
        const TGrid& grid = table.grid(g);
        if (!grid.hasStorage())
            continue;
        const std::size_t codeLength = std::max<std::size_t>(table.tabCaption(table.TabOfGrid(g)).size(), 2) + 1;
        std::array<std::uint8_t, TGrid::kCells> cells;
        std::array<std::u16string_view, TGrid::kCells> texts;
        const int count = grid.presentCells(cells, texts);
        entries += static_cast<std::size_t>(count);
        for (int k = 0; k < count; ++k)
            units += codeLength + texts[k].size();
    }
    lines.reserve(lines.size() + entries + 16, units + 1024);
    forEachTableLine(table, [&](std::u16string_view line) { lines.push_back(line); });
}

namespace {

// A line with no "=", or with an odd number of characters before its first "=", is no table
// line and is not written.
bool isWritableExtraLine(std::u16string_view line)
{
    const std::size_t eq = line.find(u'=');
    return eq != std::u16string_view::npos && eq % 2 == 0;
}

} // namespace

std::size_t ExtraListLinesLeftOut(std::u16string_view text)
{
    std::size_t count = 0;
    forEachNonEmptyLine(text, [&](std::u16string_view line) { count += isWritableExtraLine(line) ? 0 : 1; });
    return count;
}

std::u16string PrepareExtraList(std::u16string_view text)
{
    std::u16string result;
    forEachLine(text, [&](std::u16string_view line) {
        if (!isWritableExtraLine(line))
            return;
        const std::size_t eq = line.find(u'=');
        if (!result.empty())
            result.append(u"\r\n");
        for (const char16_t ch : line.substr(0, eq)) {
            const char16_t upper = upperHexLetter(ch);
            if (isUpperHexDigit(upper) || ch > u'\u044F')
                result.push_back(upper);
        }
        result.append(line.substr(eq));
    });
    return result;
}

bool NeedCodePageLine(const TableModel& table)
{
    switch (table.options.writeCodePage) {
    case WriteCodePage::Always:
        return true;
    case WriteCodePage::Never:
        return false;
    case WriteCodePage::IfLexmoraCodes:
        break;
    }
    return table.LexmoraTabIndex() != -1;
}

namespace {

// Appends a record for each character of text that codePage cannot hold.
void addLostCharacters(std::u16string_view text, std::uint16_t codePage, const std::u16string& tab,
                       const std::u16string& cell, TLCA& lost)
{
    for (std::size_t i = 0; i < text.size(); i += characterLength(text, i)) {
        const std::u16string_view character = text.substr(i, characterLength(text, i));
        bool representable = IsCharInCodePage(text[i], codePage);
        // A surrogate pair is one character: judge and report it whole, not by its halves, which
        // no code page holds alone (GB18030 holds the pair). A Unicode code page holds every whole
        // pair, and UTF-32 may well write a 3F byte.
        if (!representable && character.size() == 2)
            representable = IsUnicodeCodePage(codePage) || encodeText(codePage, character).find('?') == std::string::npos;
        if (!representable)
            lost.push_back({tab, cell, std::u16string(character),
                            character.size() == 1 ? bestFitCharacter(codePage, character[0]) : char16_t(0)});
    }
}

} // namespace

TLCA FindLostCharacters(const TableModel& table, std::uint16_t codePage)
{
    TLCA lost;
    if (losesNoCharacter(codePage))
        return lost;
    for (int g = 0; g < static_cast<int>(table.Grids().size()); ++g) {
        const TGrid& grid = table.grid(g);
        if (!grid.hasStorage())
            continue;
        const std::u16string& tab = table.tabCaption(table.TabOfGrid(g));
        std::array<std::uint8_t, TGrid::kCells> cells;
        std::array<std::u16string_view, TGrid::kCells> texts;
        const int count = grid.presentCells(cells, texts);
        for (int k = 0; k < count; ++k)
            addLostCharacters(texts[k], codePage, tab, hexByte(cells[k]), lost);
    }
    // The Extra List's lines are written too; their records name the line by its code. The code
    // lists hold hexadecimal digits and spaces only, which every code page holds.
    if (table.ExtraListTabIndex() != -1) {
        const std::u16string& tab = table.tabCaption(table.ExtraListTabIndex());
        forEachLine(PrepareExtraList(table.OtherMemo()), [&](std::u16string_view line) {
            const std::size_t eq = line.find(u'=');
            addLostCharacters(line, codePage, tab, std::u16string(line.substr(0, eq)), lost);
        });
    }
    return lost;
}

void FindLostCharactersIn(std::u16string_view text, std::uint16_t codePage, const std::u16string& tab,
                          const std::u16string& cell, TLCA& lost)
{
    if (!losesNoCharacter(codePage))
        addLostCharacters(text, codePage, tab, cell, lost);
}

std::string TableFileBytes(const TableModel& table, std::uint16_t codePage)
{
    // Converted as the lines are made: the table's text never exists whole in UTF-16.
    EncodedLines bytes(codePage, NeedCodePageLine(table));
    forEachTableLine(table, [&](std::u16string_view line) { bytes.addLine(line); });
    return bytes.finish();
}

std::u16string WrittenForLost(const TLCARecord& record, std::uint16_t codePage)
{
    if (record.bestFit != 0 && record.takeBestFit)
        return std::u16string(1, record.bestFit);
    return decodeBytes(codePage, encodeText(codePage, record.character));
}

SaveOutcome SaveTable(const TableModel& table, const std::filesystem::path& fileName, bool closing,
                      std::uint16_t codePage, const ConfirmLostCharacters& confirm, std::string* error,
                      const std::function<std::string()>& bytes, const TLCA& alsoLost,
                      const std::function<void(const TLCA&)>& accepted)
{
    TLCA lost = FindLostCharacters(table, codePage);
    lost.insert(lost.end(), alsoLost.begin(), alsoLost.end());
    if (!lost.empty()) {
        // Without someone to ask, nothing may be lost silently.
        const ModalResult answer = confirm ? confirm(lost, closing) : ModalResult::Cancel;
        if (answer == ModalResult::Cancel)
            return SaveOutcome::Cancelled;
        if (answer == ModalResult::No)
            return SaveOutcome::Declined;
        if (accepted)
            accepted(lost);
    }
    if (!writeFileSafely(fileName, bytes ? bytes() : TableFileBytes(table, codePage), error))
        return SaveOutcome::Failed;
    return SaveOutcome::Saved;
}

} // namespace tabrix
