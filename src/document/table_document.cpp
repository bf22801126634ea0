#include "document/table_document.h"

#include "document/table_reader.h"
#include "text/cp_string_list.h"

#include <utility>

namespace tabrix {

bool ReadTableFile(const std::filesystem::path& fileName, std::uint16_t codePage, TableFile& file, std::string* error)
{
    TCPStringList list;
    if (!list.LoadFromFl(fileName, codePage, error))
        return false;
    file.lines = std::move(list.lines);
    file.codePage = list.LastCodePage;
    file.head = std::move(list.Head);
    file.codePageFoundBy = list.LastFoundBy;
    file.firstLineNumber = 1 + static_cast<int>(list.SkippedLines);
    return true;
}

void DecodeTableFile(std::string_view bytes, std::uint16_t codePage, TableFile& file)
{
    TCPStringList list;
    list.LoadFromStr_BOM(bytes, true, codePage);
    file.lines = std::move(list.lines);
    file.codePage = list.LastCodePage;
    file.head = std::move(list.Head);
    file.codePageFoundBy = list.LastFoundBy;
    file.firstLineNumber = 1 + static_cast<int>(list.SkippedLines);
}

TableDocument::TableDocument()
{
    // First of the observers: the layout follows the tabs before any view hears of them.
    m_table.addObserver(&m_layout);
}

TableDocument::~TableDocument()
{
    m_table.removeObserver(&m_layout);
}

// ---- the file --------------------------------------------------------------------------------------

bool TableDocument::open(const std::filesystem::path& fileName, const OpenOptions& options, std::string* error,
                         TableFile* keepLines)
{
    // The file is read before the table is emptied, so a file that cannot be read leaves the
    // table as it was.
    TableFile file;
    if (!ReadTableFile(fileName, options.codePage, file, error))
        return false;

    m_table.ResetTable();
    m_table.options.littleEndian = options.littleEndian;
    m_table.TableFileName = std::filesystem::absolute(fileName).lexically_normal().u16string();
    clearFileFacts();
    m_readCodePage = file.codePage;
    m_readCodePageFoundBy = file.codePageFoundBy;
    m_layout.start(file.lines, file.head, file.codePage);
    const std::vector<std::size_t> ignored = ReadTableLines(m_table, file.lines, &m_layout);
    m_layout.finish(m_table);
    if (file.lines.empty())
        m_layout.clear();   // an empty file has no layout to keep: it is written as a new table is
    m_ignoredLines.reserve(ignored.size());
    for (const std::size_t index : ignored) {
        m_ignoredLines.push_back(file.lineNumber(index));
        m_linesCutOff += index >= file.lines.size() ? 1 : 0;
    }
    if (!m_ignoredLines.empty())
        m_ignoredLinesFile = m_table.TableFileName;
    m_history.clear();
    if (keepLines != nullptr)
        *keepLines = std::move(file);
    changed();
    return true;
}

void TableDocument::newTable(std::u16string fileName)
{
    m_table.ResetTable();
    m_table.TableFileName = std::move(fileName);
    clearFileFacts();
    m_history.clear();
    changed();
}

void TableDocument::buildTable(const std::function<void(TableModel&)>& build)
{
    const bool wasModified = modified();
    build(m_table);
    m_history.clear();
    if (wasModified)
        m_history.forgetSavedState();
    changed();
}

void TableDocument::clearFileFacts()
{
    m_readCodePage = 0;
    m_readCodePageFoundBy.reset();
    m_ignoredLines.clear();
    m_linesCutOff = 0;
    m_ignoredLinesFile.clear();
    m_layout.clear();
}

SaveOutcome TableDocument::save(const std::filesystem::path& fileName, std::uint16_t codePage, bool closing,
                                const ConfirmLostCharacters& confirm, std::string* error)
{
    TableLayout next;
    const bool layout = keepsLayout();
    const SaveOutcome outcome = SaveTable(
        m_table, fileName, closing, codePage, confirm, error,
        [&] { return layout ? m_layout.bytes(m_table, codePage, &next) : TableFileBytes(m_table, codePage); },
        layout ? m_layout.lostCharacters(codePage) : TLCA());
    if (outcome == SaveOutcome::Saved) {
        // The next save maps to the file as now written.
        if (layout)
            m_layout = std::move(next);
        const std::u16string saved = std::filesystem::absolute(fileName).lexically_normal().u16string();
        // The file written holds none of the lines the reader left out.
        if (saved == m_ignoredLinesFile && !layout) {
            m_ignoredLines.clear();
            m_linesCutOff = 0;
            m_ignoredLinesFile.clear();
        } else if (saved == m_ignoredLinesFile && m_linesCutOff > 0) {
            m_ignoredLines.resize(m_ignoredLines.size() - m_linesCutOff);   // the layout kept the others
            m_linesCutOff = 0;
        }
        m_table.TableFileName = saved;
        m_history.markSaved();
    }
    // Saved, declined or failed: the caption shows the state as it now is.
    changed();
    return outcome;
}

std::size_t TableDocument::ignoredLinesSaveRemoves() const
{
    return keepsLayout() ? m_linesCutOff : m_ignoredLines.size();
}

std::string TableDocument::fileBytes(std::uint16_t codePage) const
{
    return keepsLayout() ? m_layout.bytes(m_table, codePage, nullptr) : TableFileBytes(m_table, codePage);
}

bool TableDocument::readFileAgain(TableFile& file, TableModel& table) const
{
    if (m_table.TableFileName.empty() || m_readCodePage == 0)
        return false;
    if (!ReadTableFile(std::filesystem::path(m_table.TableFileName), m_readCodePage, file, nullptr))
        return false;
    table.options = m_table.options;
    (void)ReadTableLines(table, file.lines);
    return true;
}

// ---- view state and options ---------------------------------------------------------------------------

void TableDocument::setEmptyCellsRange(std::u16string first, std::u16string second)
{
    m_table.setEmptyCellsRange(std::move(first), std::move(second));
}

void TableDocument::setCodePageIndexQuietly(std::uint16_t index)
{
    m_table.CodePageIndex = index;
    m_table.notifyDocumentChanged();
}

// ---- changes -------------------------------------------------------------------------------------------

void TableDocument::changed()
{
    m_table.notifyDocumentChanged();
}

CellSet TableDocument::changeCells(std::u16string_view step, int grid, const std::function<void(TGrid&)>& command,
                                   bool typing)
{
    if (grid < 0 || grid >= static_cast<int>(m_table.Grids().size()))
        return {};
    TGrid& block = m_table.grid(grid);
    TGrid edited = block;   // the command writes a copy; the table takes what differs, as one step
    command(edited);
    CellChanges changes = CellChanges::between(block, edited);
    const CellSet cells = changes.cells();
    if (cells.none()) {
        if (!typing)
            m_history.endRun();
        return cells;
    }
    block = std::move(edited);
    m_history.recordCells(std::u16string(step), grid, std::move(changes), typing);
    if (!typing)
        m_history.endRun();
    m_table.notifyCellsChanged(grid, cells);
    changed();
    return cells;
}

void TableDocument::changeAsOneStep(std::u16string_view step, const std::function<void()>& commands)
{
    m_history.beginGroup();
    commands();
    m_history.endGroup(std::u16string(step));
    changed();
}

void TableDocument::setList(TableList list, std::u16string text, std::u16string_view step, bool join)
{
    std::u16string before = listText(m_table, list);
    if (before == text)
        return;
    setListText(m_table, list, text);
    m_history.recordList(std::u16string(step), list, std::move(before), std::move(text), join);
    changed();
}

void TableDocument::setCodePageIndex(std::uint16_t index)
{
    const std::uint16_t before = m_table.CodePageIndex;
    if (index == before)
        return;
    m_table.CodePageIndex = index;
    // Save writes in this code page, so the table no longer matches its file.
    if (m_table.tabCount() > 0)
        m_history.recordCodePage(u"Set Code Page", before, index);
    changed();
}

void TableDocument::markModified()
{
    m_history.forgetSavedState();
    changed();
}

void TableDocument::markSaved()
{
    m_history.markSaved();
    changed();
}

TabCommandResult TableDocument::finishTabCommand(TabCommandResult result)
{
    if (result.changed)
        changed();
    return result;
}

TabCommandResult TableDocument::addTableBlocks(const TabInput& input)
{
    return finishTabCommand(AddTableBlocks(m_table, m_history, input));
}

TabCommandResult TableDocument::addLexmoraCodes()
{
    return finishTabCommand(AddLexmoraCodes(m_table, m_history));
}

TabCommandResult TableDocument::addExtraList()
{
    return finishTabCommand(AddExtraList(m_table, m_history));
}

TabCommandResult TableDocument::changeType(const TabInput& input)
{
    return finishTabCommand(ChangeType(m_table, m_history, input));
}

TabCommandResult TableDocument::deleteActive()
{
    return finishTabCommand(DeleteActive(m_table, m_history));
}

TabCommandResult TableDocument::deleteAll()
{
    return finishTabCommand(DeleteAll(m_table, m_history));
}

TabCommandResult TableDocument::dragTab(int to)
{
    return finishTabCommand(DragTab(m_table, m_history, to));
}

// ---- the history ---------------------------------------------------------------------------------------

StepPlace TableDocument::undo()
{
    return stepTaken(m_history.undo(m_table));
}

StepPlace TableDocument::redo()
{
    return stepTaken(m_history.redo(m_table));
}

StepPlace TableDocument::stepTaken(const StepPlace& place)
{
    if (place.cells.any())
        m_table.notifyCellsChanged(m_table.GridOfTab(place.tab), place.cells);
    changed();
    return place;
}

} // namespace tabrix
