#include "document/table_document.h"

#include "document/hex.h"
#include "document/table_reader.h"
#include "text/cp_string_list.h"
#include "text/utf.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <utility>

namespace tabrix {

namespace {
// A file this small travels in its journal: changes can be recovered onto it even after another
// program has changed it.
constexpr std::uintmax_t kJournalCopyLimit = 1 << 20;
}

bool ReadTableFile(const std::filesystem::path& fileName, std::uint16_t codePage, TableFile& file, std::string* error,
                   std::string* bytes)
{
    TCPStringList list;
    if (!list.LoadFromFl(fileName, codePage, error, bytes))
        return false;
    file.lines = std::move(list.lines);
    file.codePage = list.LastCodePage;
    file.head = std::move(list.Head);
    file.codePageFoundBy = list.LastFoundBy;
    file.firstLineNumber = 1 + static_cast<int>(list.SkippedLines);
    file.undefinedBytes = list.UndefinedBytes;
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
    file.undefinedBytes = list.UndefinedBytes;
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
    // table as it was. Its stamp is taken first: a write while it is read then shows as a change.
    const FileStamp stamp = FileStamp::of(fileName);
    TableFile file;
    std::string bytes;
    const bool keepBytes = m_journal.kept() && stamp.size <= kJournalCopyLimit;
    if (!ReadTableFile(fileName, options.codePage, file, error, keepBytes ? &bytes : nullptr))
        return false;
    take(file, fileName, options, stamp, keepLines);
    if (keepBytes)
        m_smallFileBytes = std::move(bytes);
    journalBaseChanged();
    changed();
    return true;
}

void TableDocument::take(TableFile& file, const std::filesystem::path& fileName, const OpenOptions& options,
                         const FileStamp& stamp, TableFile* keepLines)
{
    m_table.ResetTable();
    m_table.TableFileName = std::filesystem::absolute(fileName).lexically_normal().u16string();
    clearFileFacts();
    // Each table in the order its own file shows, as its code page: the option only fills in
    // where the file shows none, and the table before leaves nothing behind.
    bool littleEndian = options.littleEndian;
    if (!options.forceByteOrder) {
        m_readByteOrderEvidence = byteOrderEvidence(file.lines, file.codePage);
        const FoundByteOrder order = findByteOrder(m_readByteOrderEvidence, options.littleEndian);
        littleEndian = order.littleEndian;
        m_readByteOrderFoundBy = order.foundBy;
    }
    const bool orderChanged = m_table.options.littleEndian != littleEndian;
    m_table.options.littleEndian = littleEndian;
    if (orderChanged)
        m_table.notifyOptionsChanged();
    m_openOptions = options;
    m_readCodePage = file.codePage;
    m_readCodePageFoundBy = file.codePageFoundBy;
    m_undefinedBytes = file.undefinedBytes;
    m_fileStamp = stamp;
    m_fileCodePage = file.codePage;
    m_readFirstLine = file.firstLineNumber;
    m_layout.start(file.lines, file.head, file.codePage, stamp.size);
    m_dialectDetected = !options.dialect.has_value();
    m_table.Dialect = options.dialect ? *options.dialect : detectDialect(file.lines);
    const std::vector<std::size_t> ignored = ReadTableLines(m_table, file.lines, &m_layout);
    m_layout.finish(m_table);
    if (file.lines.empty())
        m_layout.clear();   // an empty file has no layout to keep: it is written as a new table is
    m_layoutIsFile = !m_layout.empty();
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
}

void TableDocument::newTable(std::u16string fileName)
{
    m_table.ResetTable();
    m_table.setSpecialCodes({});
    m_table.setTables({}, {});
    m_table.Dialect = TableDialect::Lexmora;
    m_dialectDetected = false;
    m_table.TableFileName = std::move(fileName);
    clearFileFacts();
    m_history.clear();
    journalBaseChanged();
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
    m_fileCodePage = 0;
    m_layoutIsFile = false;
    m_readFirstLine.reset();
    m_readCodePageFoundBy.reset();
    m_readByteOrderFoundBy.reset();
    m_readByteOrderEvidence = {};
    m_ignoredLines.clear();
    m_linesCutOff = 0;
    m_ignoredLinesFile.clear();
    m_undefinedBytes = 0;
    m_fileStamp = {};
    m_layout.clear();
    m_openOptions = {};
    m_smallFileBytes.reset();
}

SaveOutcome TableDocument::save(const std::filesystem::path& fileName, std::uint16_t codePage, bool closing,
                                const ConfirmLostCharacters& confirm, std::string* error)
{
    TableLayout next;
    const bool layout = keepsLayout();
    std::optional<std::string> written;   // a small file's bytes, for the journal of the changes to come
    const SaveOutcome outcome = SaveTable(
        m_table, fileName, closing, codePage, confirm, error,
        [&] {
            std::string bytes = layout ? m_layout.bytes(m_table, codePage, &next) : TableFileBytes(m_table, codePage);
            if (m_journal.kept() && bytes.size() <= kJournalCopyLimit)
                written = bytes;
            return bytes;
        },
        layout ? m_layout.lostCharacters(codePage) : TLCA(),
        [&](const TLCA& lost) { takeWrittenForLost(lost, codePage); });
    if (outcome == SaveOutcome::Saved) {
        // The next save maps to the file as now written.
        if (layout)
            m_layout = std::move(next);
        m_layoutIsFile = layout;
        m_fileCodePage = codePage;
        m_readFirstLine.reset();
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
        m_fileStamp = FileStamp::of(fileName);
        m_undefinedBytes = 0;   // the file now holds the default characters read in their place
        m_openOptions.codePage = codePage;   // a journal from here on reads the file as written
        m_smallFileBytes = std::move(written);
        m_history.markSaved();
        journalBaseChanged();
    }
    // Saved, declined or failed: the caption shows the state as it now is.
    changed();
    return outcome;
}

void TableDocument::takeWrittenForLost(const TLCA& lost, std::uint16_t codePage)
{
    // The records of one cell, in the order of its characters; the Extra List's by character.
    std::map<std::pair<int, int>, std::vector<const TLCARecord*>> cells;
    std::vector<const TLCARecord*> extra;
    const int extraTab = m_table.ExtraListTabIndex();
    for (const TLCARecord& record : lost) {
        if (extraTab != -1 && record.tab == m_table.tabCaption(extraTab)) {
            extra.push_back(&record);
            continue;
        }
        const HexValue cell = ParseHex(record.cell);
        for (int t = 0; t < m_table.tabCount() && !cell.error; ++t) {
            if (m_table.isBlockTab(t) && m_table.tabCaption(t) == record.tab) {
                cells[{m_table.GridOfTab(t), static_cast<int>(cell.value)}].push_back(&record);
                break;
            }
        }
        // Other records are of lines kept as they stand, which the grid does not show.
    }
    if (cells.empty() && extra.empty())
        return;
    const std::string number = std::to_string(codePage);
    const std::u16string step = u"Save in Code Page " + std::u16string(number.begin(), number.end());
    changeAsOneStep(step, [&] {
        for (auto it = cells.begin(); it != cells.end();) {
            const int grid = it->first.first;
            auto end = it;
            while (end != cells.end() && end->first.first == grid)
                ++end;
            changeCells(step, grid, [&](TGrid& block) {
                for (auto c = it; c != end; ++c) {
                    std::u16string text(block.cell(c->first.second));
                    std::size_t from = 0;
                    for (const TLCARecord* record : c->second) {
                        const std::size_t at = text.find(record->character, from);
                        if (at == std::u16string::npos)
                            continue;
                        const std::u16string written = WrittenForLost(*record, codePage);
                        text.replace(at, record->character.size(), written);
                        from = at + written.size();
                    }
                    block.setCell(c->first.second, text);
                }
            });
            it = end;
        }
        if (!extra.empty()) {
            std::u16string text = m_table.OtherMemo();
            for (const TLCARecord* record : extra) {
                const std::u16string written = WrittenForLost(*record, codePage);
                for (std::size_t at = text.find(record->character); at != std::u16string::npos;
                     at = text.find(record->character, at + written.size()))
                    text.replace(at, record->character.size(), written);
            }
            setList(TableList::ExtraList, std::move(text), step, false);
        }
    });
}

std::size_t TableDocument::ignoredLinesSaveRemoves() const
{
    return keepsLayout() ? m_linesCutOff : m_ignoredLines.size();
}

std::vector<KeptLine> TableDocument::keptLines() const
{
    return keepsLayout() ? m_layout.keptLines() : std::vector<KeptLine>();
}

bool TableDocument::changedOnDisk() const
{
    // A table never read or written has no file to compare; a file gone is recreated by Save.
    if (m_table.TableFileName.empty() || !m_fileStamp.exists)
        return false;
    const FileStamp now = FileStamp::of(std::filesystem::path(m_table.TableFileName));
    return now.exists && now != m_fileStamp;
}

std::string TableDocument::fileBytes(std::uint16_t codePage) const
{
    return keepsLayout() ? m_layout.bytes(m_table, codePage, nullptr) : TableFileBytes(m_table, codePage);
}

bool TableDocument::fileLines(TableFile& file) const
{
    if (modified() || m_table.TableFileName.empty() || m_fileCodePage == 0)
        return false;
    // An unchanged table written as its file was (with its layout) or as the last rewriting save
    // wrote it gives the file's bytes again.
    const std::string bytes =
        m_layoutIsFile ? m_layout.bytes(m_table, m_fileCodePage, nullptr) : TableFileBytes(m_table, m_fileCodePage);
    DecodeTableFile(bytes, m_fileCodePage, file);
    // A save may write the mark or identifier line otherwise than the file read has it.
    if (m_readFirstLine)
        file.firstLineNumber = *m_readFirstLine;
    return true;
}

// ---- view state and options ---------------------------------------------------------------------------

void TableDocument::setOptions(const TableOptions& options)
{
    if (options == m_table.options)
        return;
    m_table.options = options;
    m_table.notifyOptionsChanged();
}

void TableDocument::setEmptyCellsRange(std::u16string first, std::u16string second)
{
    m_table.setEmptyCellsRange(std::move(first), std::move(second));
}

void TableDocument::setCodePageIndexQuietly(std::uint16_t index)
{
    m_table.CodePageIndex = index;
    m_journal.setBaseCodePageIndex(index);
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
    m_journal.cells(step, grid, typing, changes);
    m_history.recordCells(std::u16string(step), grid, std::move(changes), typing);
    if (!typing)
        m_history.endRun();
    m_table.notifyCellsChanged(grid, cells);
    changed();
    return cells;
}

void TableDocument::changeAsOneStep(std::u16string_view step, const std::function<void()>& commands)
{
    beginGroup();
    commands();
    endGroup(step);
}

void TableDocument::beginGroup()
{
    m_history.beginGroup();
    m_journal.record(JournalKind::BeginGroup);
}

void TableDocument::endGroup(std::u16string_view step)
{
    m_history.endGroup(std::u16string(step));
    m_journal.endGroup(step);
    changed();
}

void TableDocument::setList(TableList list, std::u16string text, std::u16string_view step, bool join)
{
    std::u16string before = listText(m_table, list);
    if (before == text)
        return;
    setListText(m_table, list, text);
    m_journal.list(list, text, step, join);
    m_history.recordList(std::u16string(step), list, std::move(before), std::move(text), join);
    changed();
}

namespace {

std::u16string describe(const SpecialCode& code, std::u16string_view lost)
{
    return (code.code.empty() ? std::u16string(u"an end token") : u"code " + code.code) + u": " + std::u16string(lost);
}

// The Lexmora lists' codes as other dialects' special codes.
std::vector<SpecialCode> listCodes(std::u16string_view text, SpecialKind kind)
{
    std::vector<SpecialCode> codes;
    for (const std::u16string_view line : splitLines(text)) {
        std::u16string digits;
        for (const char16_t ch : line) {
            if (ch != u' ')
                digits.push_back(upperHexLetter(ch));
        }
        if (!digits.empty() && digits.size() % 2 == 0)
            codes.push_back({kind, std::move(digits), {}, 0, {}, {}, 0});
    }
    return codes;
}

} // namespace

std::vector<DialectLoss> TableDocument::dialectLosses(TableDialect dialect) const
{
    std::vector<DialectLoss> losses;
    const std::vector<std::pair<std::uint32_t, int>> lines = m_layout.specialLines();
    const auto lineOf = [&](std::uint32_t id) {
        for (const auto& [special, line] : lines) {
            if (special == id)
                return line;
        }
        return 0;
    };
    for (const SpecialCode& code : m_table.specialCodes()) {
        std::u16string lost;
        if (dialect == TableDialect::Lexmora) {
            // Lexmora keeps bare line-break and terminator codes in its lists, nothing more.
            if (code.kind == SpecialKind::Control || code.kind == SpecialKind::Switch)
                lost = u"Lexmora has no control codes or table switches";
            else if (code.code.empty())
                lost = u"an end token without a code";
            else if (!code.text.empty())
                lost = u"its text \"" + code.text + u"\"";
        } else {
            (void)spellSpecial(code, dialect, &lost);
        }
        if (!lost.empty())
            losses.push_back({lineOf(code.id), describe(code, lost)});
    }
    if (dialect == TableDialect::Lexmora || dialect == TableDialect::HexEditor || dialect == TableDialect::Armips) {
        if (!m_table.firstTableId().empty())
            losses.push_back({0, u"table id " + m_table.firstTableId() + u": this dialect names no tables"});
        for (const TableModel::FurtherTable& further : m_table.furtherTables())
            losses.push_back({0, u"table " + further.id + u": this dialect holds one table a file"});
    }
    if (dialect == TableDialect::Armips && m_table.LexmoraTabIndex() != -1 && !m_table.Memorazr().empty())
        losses.push_back({0, u"the line break codes: armips has none"});
    return losses;
}

void TableDocument::setDialect(TableDialect dialect)
{
    if (dialect == m_table.Dialect)
        return;
    std::vector<SpecialCode> codes;
    std::uint32_t nextId = 1;
    for (const SpecialCode& code : m_table.specialCodes())
        nextId = std::max(nextId, code.id + 1);
    const auto keep = [&](SpecialCode code) {
        if (code.id == 0)
            code.id = nextId++;
        codes.push_back(std::move(code));
    };
    std::u16string lineBreaks;
    std::u16string terminators;
    const bool oneTable =
        dialect == TableDialect::Lexmora || dialect == TableDialect::HexEditor || dialect == TableDialect::Armips;
    for (const SpecialCode& code : m_table.specialCodes()) {
        if (oneTable && code.table != m_table.firstTableId())
            continue;   // its table goes
        if (dialect == TableDialect::Lexmora) {
            if ((code.kind == SpecialKind::LineBreak || code.kind == SpecialKind::End) && !code.code.empty()
                && code.table == m_table.firstTableId())
                (code.kind == SpecialKind::LineBreak ? lineBreaks : terminators).append(code.code).append(u"\r\n");
        } else if (spellSpecial(code, dialect)) {
            keep(code);
        } else if (SpecialCode bare = code; !bare.text.empty() && (bare.text.clear(), spellSpecial(bare, dialect))) {
            // What the dialect cannot say is the text alone (an end token's, a control code's label):
            // the code itself stays.
            keep(std::move(bare));
        }
    }
    if (m_table.LexmoraTabIndex() != -1 && dialect != TableDialect::Lexmora) {
        // The lists become the dialect's own line breaks and end tokens.
        for (SpecialCode& code : listCodes(m_table.Memorazr(), SpecialKind::LineBreak))
            if (dialect != TableDialect::Armips)
                keep(std::move(code));
        for (SpecialCode& code : listCodes(m_table.Memookon(), SpecialKind::End))
            keep(std::move(code));
        m_table.setCurrentTab(m_table.LexmoraTabIndex());
        (void)deleteActive();
    }
    if (dialect == TableDialect::Lexmora && (!lineBreaks.empty() || !terminators.empty())) {
        if (m_table.LexmoraTabIndex() == -1)
            (void)addLexmoraCodes();
        setList(TableList::LineBreaks, listText(m_table, TableList::LineBreaks) + lineBreaks, u"Set Dialect", false);
        setList(TableList::Terminators, listText(m_table, TableList::Terminators) + terminators, u"Set Dialect", false);
    }
    if (oneTable)
        m_table.setTables({}, {});
    m_table.setSpecialCodes(std::move(codes));
    m_table.Dialect = dialect;
    markModified();
}

bool TableDocument::setCellSpecial(int grid, int cell, const std::optional<SpecialCode>& code)
{
    if (grid < 0 || grid >= static_cast<int>(m_table.Grids().size()) || cell < 0 || cell >= TGrid::kCells)
        return false;
    const int tab = m_table.TabOfGrid(grid);
    if (tab < 0)
        return false;
    const auto [head, tail] = codeAffixes(m_table.tabCaption(tab));
    std::u16string hex;
    hex.append(head).append(hexByte(cell)).append(tail);
    std::vector<SpecialCode> before = m_table.specialCodes();
    std::vector<SpecialCode> after;
    std::uint32_t nextId = 1;
    const SpecialCode* existing = nullptr;
    for (const SpecialCode& special : before) {
        nextId = std::max(nextId, special.id + 1);
        if (special.code == hex && special.table == m_table.firstTableId())
            existing = &special;
        else
            after.push_back(special);
    }
    if (code) {
        SpecialCode made = *code;
        made.code = hex;
        made.table = m_table.firstTableId();
        made.id = existing ? existing->id : nextId;   // an edited code keeps its line in the file
        if (!spellSpecial(made, m_table.Dialect))
            return false;
        // In its place when it was one already, else after the others.
        const auto at = existing ? after.begin() + (existing - before.data()) : after.end();
        after.insert(at, std::move(made));
    }
    if (after != before)
        changeSpecialCodes(code ? u"Set Special Code" : u"Remove Special Code", std::move(after));
    return true;
}

void TableDocument::replaceSpecialCodes(std::vector<SpecialCode> codes)
{
    changeSpecialCodes(u"Set Special Code", std::move(codes));
}

void TableDocument::changeSpecialCodes(std::u16string_view step, std::vector<SpecialCode> codes)
{
    std::vector<SpecialCode> before = m_table.specialCodes();
    if (codes == before)
        return;
    m_table.setSpecialCodes(codes);
    m_journal.specialCodes(codes);
    m_history.recordSpecialCodes(std::u16string(step), std::move(before), std::move(codes));
    m_history.endRun();
    changed();
}

void TableDocument::setCodePageIndex(std::uint16_t index)
{
    const std::uint16_t before = m_table.CodePageIndex;
    if (index == before)
        return;
    m_table.CodePageIndex = index;
    // Save writes in this code page, so the table no longer matches its file.
    if (m_table.tabCount() > 0) {
        m_history.recordCodePage(u"Set Code Page", before, index);
        m_journal.codePage(index);
    } else {
        m_journal.setBaseCodePageIndex(index);
    }
    changed();
}

void TableDocument::markModified()
{
    m_history.forgetSavedState();
    m_journal.record(JournalKind::Modified);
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

TabCommandResult TableDocument::tabCommand(JournalKind kind, TabCommandResult result, int tabBefore,
                                           const TabInput* input, int to)
{
    if (result.changed)
        m_journal.tabCommand(kind, tabBefore, input, to);
    return finishTabCommand(result);
}

TabCommandResult TableDocument::addTableBlocks(const TabInput& input)
{
    const int tab = m_table.currentTab();
    return tabCommand(JournalKind::AddBlocks, AddTableBlocks(m_table, m_history, input), tab, &input);
}

TabCommandResult TableDocument::addLexmoraCodes()
{
    const int tab = m_table.currentTab();
    return tabCommand(JournalKind::AddLexmoraCodes, AddLexmoraCodes(m_table, m_history), tab);
}

TabCommandResult TableDocument::addExtraList()
{
    const int tab = m_table.currentTab();
    return tabCommand(JournalKind::AddExtraList, AddExtraList(m_table, m_history), tab);
}

TabCommandResult TableDocument::changeType(const TabInput& input)
{
    const int tab = m_table.currentTab();
    return tabCommand(JournalKind::ChangeType, ChangeType(m_table, m_history, input), tab, &input);
}

TabCommandResult TableDocument::deleteActive()
{
    const int tab = m_table.currentTab();
    return tabCommand(JournalKind::DeleteActive, DeleteActive(m_table, m_history), tab);
}

TabCommandResult TableDocument::deleteAll()
{
    const int tab = m_table.currentTab();
    return tabCommand(JournalKind::DeleteAll, DeleteAll(m_table, m_history), tab);
}

TabCommandResult TableDocument::dragTab(int to)
{
    const int tab = m_table.currentTab();
    return tabCommand(JournalKind::DragTab, DragTab(m_table, m_history, to), tab, nullptr, to);
}

// ---- the history ---------------------------------------------------------------------------------------

StepPlace TableDocument::undo()
{
    if (m_history.canUndo())
        m_journal.record(JournalKind::Undo);
    return stepTaken(m_history.undo(m_table));
}

StepPlace TableDocument::redo()
{
    if (m_history.canRedo())
        m_journal.record(JournalKind::Redo);
    return stepTaken(m_history.redo(m_table));
}

void TableDocument::endRun()
{
    m_history.endRun();
    // Runs of typing join into one step until this; the journal keeps where they ended.
    m_journal.endRun();
}

// ---- recovery ------------------------------------------------------------------------------------------

void TableDocument::keepJournalIn(std::filesystem::path folder)
{
    m_journal.keepIn(std::move(folder));
    journalBaseChanged();
}

void TableDocument::journalBaseChanged()
{
    JournalBase base;
    base.file = m_table.TableFileName;
    base.stamp = m_fileStamp;
    base.openCodePage = m_openOptions.codePage;
    base.littleEndian = m_table.options.littleEndian;
    base.codePageIndex = m_table.CodePageIndex;
    if (m_fileStamp.exists)
        base.bytes = m_smallFileBytes;
    m_journal.restart(std::move(base));
}

bool TableDocument::recover(const FoundJournal& found, Recovered& result, std::string* error)
{
    result = {};
    JournalRecords records = readJournal(found.path);
    const auto fail = [&](std::string why) {
        if (error != nullptr)
            *error = std::move(why);
        return false;
    };
    if (!records.readable)
        return fail("the recovery journal '" + found.path.string() + "' is damaged: nothing in it can be recovered");
    const JournalBase& base = records.base;
    // The order the table was read in, whatever the file now shows.
    const OpenOptions options{base.openCodePage, base.littleEndian, std::nullopt, true};

    // The journal steps aside, so that the changes made again journal themselves anew.
    std::filesystem::path replaying = found.path;
    replaying += ".replaying";
    std::error_code ec;
    std::filesystem::rename(found.path, replaying, ec);
    if (ec)
        return fail("cannot read the recovery journal '" + found.path.string() + "': " + ec.message());
    const auto putBack = [&] { std::filesystem::rename(replaying, found.path, ec); };

    const std::filesystem::path fileName(base.file);
    const FileStamp now = base.file.empty() ? FileStamp() : FileStamp::of(fileName);
    if (base.file.empty() || (!base.stamp.exists && !now.exists)) {
        newTable(base.file);   // never saved, perhaps with the name of a file to come
    } else {
        if (now.exists && now == base.stamp) {
            std::string why;
            if (!open(fileName, options, &why)) {
                putBack();
                return fail(why);
            }
        } else if (base.bytes) {
            // The file changed since: the changes go onto the file as they were made on, which the
            // journal kept. Its stamp stays the old one, so Save asks before overwriting the new file.
            TableFile file;
            DecodeTableFile(*base.bytes, options.codePage, file);
            take(file, fileName, options, base.stamp, nullptr);
            m_smallFileBytes = base.bytes;
            journalBaseChanged();
            changed();
            result.ontoCopy = true;
        } else {
            putBack();
            return fail("the table has changed on disk since the unsaved changes were made, and the recovery journal "
                        "holds no copy of it as it was: the changes cannot be recovered onto it");
        }
    }
    setCodePageIndexQuietly(base.codePageIndex);

    bool groupOpen = false;   // a group the journal was cut inside of is closed as it stands
    for (const nlohmann::json& record : records.steps) {
        const std::optional<JournalKind> kind = replayRecord(*this, record);
        if (!kind) {
            result.lost = records.steps.size() - result.steps;
            break;
        }
        groupOpen = *kind == JournalKind::BeginGroup ? true : *kind == JournalKind::EndGroup ? false : groupOpen;
        ++result.steps;
    }
    if (groupOpen)
        endGroup(u"Recovered Changes");
    result.lost += records.lost;
    if (result.steps > 0 || result.ontoCopy)
        markModified();
    std::filesystem::remove(replaying, ec);
    return true;
}

StepPlace TableDocument::stepTaken(const StepPlace& place)
{
    if (place.cells.any())
        m_table.notifyCellsChanged(m_table.GridOfTab(place.tab), place.cells);
    changed();
    return place;
}

} // namespace tabrix
