#include "document/change_journal.h"

#include "document/table_document.h"
#include "text/utf.h"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>
#include <vector>

namespace tabrix {

namespace {

// The names records carry in the file, in the order of JournalKind: journals of earlier versions
// read with them, so a name never changes.
constexpr std::array<std::string_view, 17> kKindNames = {
    "cells", "list", "codePage", "modified", "undo", "redo", "endRun", "beginGroup", "endGroup",
    "addBlocks", "addLexmoraCodes", "addExtraList", "changeType", "deleteActive", "deleteAll", "dragTab",
    "specialCodes",
};

std::string_view kindName(JournalKind kind)
{
    return kKindNames[static_cast<std::size_t>(kind)];
}

std::optional<JournalKind> kindNamed(std::string_view name)
{
    for (std::size_t k = 0; k < kKindNames.size(); ++k) {
        if (kKindNames[k] == name)
            return static_cast<JournalKind>(k);
    }
    return std::nullopt;
}

} // namespace

// ---- writing ------------------------------------------------------------------------------------------

void ChangeJournal::keepIn(std::filesystem::path folder)
{
    m_writer.discard();
    m_folder = std::move(folder);
}

void ChangeJournal::restart(JournalBase base)
{
    m_writer.discard();
    m_runEnded = true;
    m_base = std::move(base);
}

void ChangeJournal::setBaseCodePageIndex(std::uint16_t index)
{
    if (!m_writer.active())
        m_base.codePageIndex = index;
}

void ChangeJournal::write(JournalKind kind, const JournalRecord& record)
{
    if (m_folder.empty())
        return;
    if (!m_writer.active() && !m_writer.begin(m_folder, m_base))
        return;   // no journal can be written: the editor works on without one
    m_writer.append(record.json());
    m_runEnded = kind == JournalKind::EndRun;
}

void ChangeJournal::cells(std::u16string_view step, int grid, bool typing, const CellChanges& changes)
{
    if (m_folder.empty())
        return;   // a record per keystroke is built only when it is kept
    const CellSet& cells = changes.cells();
    JournalRecord record(kindName(JournalKind::Cells));
    record.text("step", step).number("grid", grid).flag("typing", typing).beginPairs("cells", cells.count());
    int k = 0;
    std::vector<int> definedEmpty;
    for (std::size_t c = cells._Find_first(); c < cells.size(); c = cells._Find_next(c)) {
        record.pair(static_cast<std::int64_t>(c), changes.after(k++));
        if (changes.definedEmptyAfter(static_cast<int>(c)))
            definedEmpty.push_back(static_cast<int>(c));
    }
    record.endPairs();
    // The entries left with an empty text ("42="), which an empty text alone would erase.
    if (!definedEmpty.empty()) {
        record.beginPairs("definedEmpty", definedEmpty.size());
        for (const int c : definedEmpty)
            record.pair(c, {});
        record.endPairs();
    }
    write(JournalKind::Cells, record);
}

void ChangeJournal::list(TableList list, std::u16string_view text, std::u16string_view step, bool join)
{
    write(JournalKind::List, JournalRecord(kindName(JournalKind::List))
                                 .number("list", static_cast<int>(list))
                                 .text("text", text)
                                 .text("step", step)
                                 .flag("join", join));
}

void ChangeJournal::codePage(std::uint16_t index)
{
    write(JournalKind::CodePage, JournalRecord(kindName(JournalKind::CodePage)).number("index", index));
}

void ChangeJournal::specialCodes(const std::vector<SpecialCode>& codes)
{
    if (m_folder.empty())
        return;
    // One line of the codes as the dialect of the table writes them, kind, id and table beside.
    JournalRecord record(kindName(JournalKind::SpecialCodes));
    record.beginPairs("codes", codes.size());
    for (const SpecialCode& code : codes) {
        std::u16string fields;
        for (const std::u16string* field : {&code.code, &code.text, &code.target, &code.table})
            fields.append(*field).push_back(u'\x1F');
        fields.append(std::u16string(1, static_cast<char16_t>(u'0' + static_cast<int>(code.kind))));
        record.pair(static_cast<std::int64_t>(code.id) << 20 | static_cast<std::int64_t>(code.parameters + 1024), fields);
    }
    write(JournalKind::SpecialCodes, record.endPairs());
}

void ChangeJournal::tabCommand(JournalKind kind, int tab, const TabInput* input, int to)
{
    JournalRecord record(kindName(kind));
    record.number("tab", tab);
    if (input != nullptr)
        record.text("first", input->first).text("second", input->second).flag("invert", input->invert);
    if (to >= 0)
        record.number("to", to);
    write(kind, record);
}

void ChangeJournal::record(JournalKind kind)
{
    write(kind, JournalRecord(kindName(kind)));
}

void ChangeJournal::endGroup(std::u16string_view step)
{
    write(JournalKind::EndGroup, JournalRecord(kindName(JournalKind::EndGroup)).text("step", step));
}

void ChangeJournal::endRun()
{
    if (m_writer.active() && !m_runEnded)
        record(JournalKind::EndRun);
}

// ---- replaying ----------------------------------------------------------------------------------------

namespace {

bool replayCells(TableDocument& document, const nlohmann::json& record, std::u16string_view step)
{
    const int grid = record.at("grid").get<int>();
    if (grid < 0 || grid >= static_cast<int>(document.table().Grids().size()))
        return false;
    std::vector<std::pair<int, std::u16string>> cells;
    for (const nlohmann::json& cell : record.at("cells")) {
        const int c = cell.at(0).get<int>();
        if (c < 0 || c >= TGrid::kCells)
            return false;
        cells.emplace_back(c, fromUtf8(cell.at(1).get<std::string>()));
    }
    CellSet definedEmpty;
    if (record.contains("definedEmpty")) {
        for (const nlohmann::json& cell : record.at("definedEmpty")) {
            const int c = cell.at(0).get<int>();
            if (c < 0 || c >= TGrid::kCells)
                return false;
            definedEmpty.set(static_cast<std::size_t>(c));
        }
    }
    (void)document.changeCells(step, grid, [&](TGrid& block) {
        for (const auto& [c, value] : cells) {
            if (value.empty() && definedEmpty.test(static_cast<std::size_t>(c)))
                block.defineEmpty(c);
            else
                block.setCell(c, value);
        }
    }, record.at("typing").get<bool>());
    return true;
}

bool replaySpecialCodes(TableDocument& document, const nlohmann::json& record)
{
    std::vector<SpecialCode> codes;
    for (const nlohmann::json& pair : record.at("codes")) {
        const std::int64_t number = pair.at(0).get<std::int64_t>();
        const std::u16string fields = fromUtf8(pair.at(1).get<std::string>());
        SpecialCode code;
        code.id = static_cast<std::uint32_t>(number >> 20);
        code.parameters = static_cast<int>(number & 0xFFFFF) - 1024;
        std::size_t from = 0;
        for (std::u16string* field : {&code.code, &code.text, &code.target, &code.table}) {
            const std::size_t end = fields.find(u'\x1F', from);
            if (end == std::u16string::npos)
                return false;
            *field = fields.substr(from, end - from);
            from = end + 1;
        }
        if (from + 1 != fields.size() || fields[from] < u'0' || fields[from] > u'3')
            return false;
        code.kind = static_cast<SpecialKind>(fields[from] - u'0');
        codes.push_back(std::move(code));
    }
    document.replaceSpecialCodes(std::move(codes));
    return true;
}

bool replayTabCommand(TableDocument& document, JournalKind kind, const nlohmann::json& record)
{
    // A tab command acts on the tab that was current when it was given.
    const int tab = record.at("tab").get<int>();
    if (tab >= 0 && tab < document.table().tabCount())
        document.setCurrentTab(tab);
    std::u16string first;
    std::u16string second;
    TabInput input;
    if (record.contains("first")) {
        first = fromUtf8(record.at("first").get<std::string>());
        second = fromUtf8(record.at("second").get<std::string>());
        input = {first, second, record.at("invert").get<bool>()};
    }
    switch (kind) {
    case JournalKind::AddBlocks: return document.addTableBlocks(input).changed;
    case JournalKind::AddLexmoraCodes: return document.addLexmoraCodes().changed;
    case JournalKind::AddExtraList: return document.addExtraList().changed;
    case JournalKind::ChangeType: return document.changeType(input).changed;
    case JournalKind::DeleteActive: return document.deleteActive().changed;
    case JournalKind::DeleteAll: return document.deleteAll().changed;
    case JournalKind::DragTab: return document.dragTab(record.at("to").get<int>()).changed;
    default: return false;
    }
}

} // namespace

std::optional<JournalKind> replayRecord(TableDocument& document, const nlohmann::json& record)
{
    try {
        const std::optional<JournalKind> kind = kindNamed(record.at("do").get<std::string>());
        if (!kind)
            return std::nullopt;
        const auto text = [&](const char* key) { return fromUtf8(record.at(key).get<std::string>()); };
        bool replayed = true;
        switch (*kind) {
        case JournalKind::Cells:
            replayed = replayCells(document, record, text("step"));
            break;
        case JournalKind::List: {
            const int list = record.at("list").get<int>();
            if (list < 0 || list > 2)
                return std::nullopt;
            document.setList(static_cast<TableList>(list), text("text"), text("step"), record.at("join").get<bool>());
            break;
        }
        case JournalKind::CodePage:
            document.setCodePageIndex(record.at("index").get<std::uint16_t>());
            break;
        case JournalKind::SpecialCodes:
            replayed = replaySpecialCodes(document, record);
            break;
        case JournalKind::Modified: document.markModified(); break;
        case JournalKind::Undo: (void)document.undo(); break;
        case JournalKind::Redo: (void)document.redo(); break;
        case JournalKind::EndRun: document.endRun(); break;
        case JournalKind::BeginGroup: document.beginGroup(); break;
        case JournalKind::EndGroup: document.endGroup(text("step")); break;
        default:
            replayed = replayTabCommand(document, *kind, record);
            break;
        }
        return replayed ? kind : std::nullopt;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

} // namespace tabrix
