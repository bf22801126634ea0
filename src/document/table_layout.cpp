#include "document/table_layout.h"

#include "document/hex.h"
#include "text/big_buffer.h"
#include "text/codepage.h"
#include "text/cp_string_list.h"
#include "text/encoded_lines.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <unordered_map>

namespace tabrix {

namespace {

const SpecialCode* findSpecial(const std::vector<SpecialCode>& codes, std::uint32_t id)
{
    for (const SpecialCode& code : codes) {
        if (code.id == id)
            return &code;
    }
    return nullptr;
}

} // namespace


namespace {

using Break = TableLayout::Break;
using Kind = TableLayout::Kind;

std::u16string_view breakText(Break lineBreak)
{
    switch (lineBreak) {
    case Break::CrLf: return u"\r\n";
    case Break::Lf: return u"\n";
    case Break::Cr: return u"\r";
    case Break::None: break;
    }
    return {};
}

// A line's break as LineList::breakAfter gives it: CR LF, LF, CR or nothing.
Break breakOf(std::u16string_view text)
{
    switch (text.size()) {
    case 0:
        return Break::None;
    case 1:
        return text[0] == u'\n' ? Break::Lf : Break::Cr;
    default:
        return Break::CrLf;
    }
}

std::u16string toUtf16Decimal(int number)
{
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

// Bit c % 64 of word c / 64: cell c.
using CellWords = std::array<std::uint64_t, 4>;

// The first cell at or after `from` in the set, or TGrid::kCells.
int nextCell(const CellWords& words, int from)
{
    for (int w = from >> 6; w < 4 && from < TGrid::kCells; ++w, from = w << 6) {
        const std::uint64_t bits = words[static_cast<std::size_t>(w)] >> (from & 63);
        if (bits != 0)
            return from + std::countr_zero(bits);
    }
    return TGrid::kCells;
}

// The non-empty lines of a code list, as the writer writes them.
std::vector<std::u16string_view> codeListLines(std::u16string_view text)
{
    std::vector<std::u16string_view> lines = splitLines(text);
    std::erase_if(lines, [](std::u16string_view line) { return line.empty(); });
    return lines;
}

} // namespace

// ---- reading --------------------------------------------------------------------------------------------

void TableLayout::clear()
{
    m_lines = nullptr;
    m_segments.clear();
    m_segments.shrink_to_fit();
    m_texts.clear();
    m_textEnds.clear();
    m_tabIds.clear();
    m_nextId = 1;
    m_specials.clear();
    for (auto& list : m_lists)
        list.clear();
    m_head.clear();
    m_fileBytes = 0;
    m_readCodePage = 0;
    m_neededIdentifier = false;
    m_noFinalBreak = false;
    m_hadLexmora = false;
    m_usual = Break::CrLf;
    std::fill(std::begin(m_breakCounts), std::end(m_breakCounts), 0);
    m_lineCount = 0;
    m_kept = false;
}

void TableLayout::start(const LineList& lines, std::string head, std::uint16_t codePage, std::size_t fileBytes)
{
    clear();
    m_lines = &lines;
    m_head = std::move(head);
    m_fileBytes = fileBytes;
    m_readCodePage = codePage;
    m_kept = true;
    // At most a record a line. Room never touched costs no memory; growing by doubling would copy.
    reserveBig(m_segments, lines.size());
}

std::uint32_t TableLayout::keep(std::u16string_view text)
{
    m_texts.append(text);
    m_textEnds.push_back(static_cast<std::uint32_t>(m_texts.size()));
    return static_cast<std::uint32_t>(m_textEnds.size() - 1);
}

std::u16string_view TableLayout::kept(std::uint32_t index) const
{
    const std::uint32_t start = index == 0 ? 0 : m_textEnds[index - 1];
    return std::u16string_view(m_texts).substr(start, m_textEnds[index] - start);
}

void TableLayout::addLine(Segment segment)
{
    if (segment.lineBreak() != Break::None)
        ++m_breakCounts[static_cast<int>(segment.lineBreak())];
    ++m_lineCount;
    if (segment.kind == Kind::Cells && !m_segments.empty()) {
        // The next cell of the block, spelled and ending as the line before: one more of its run.
        Segment& last = m_segments.back();
        if (last.kind == Kind::Cells && last.id == segment.id && last.lineBreak() == segment.lineBreak()
            && last.lower() == segment.lower() && last.cell + last.more + 1 == segment.cell) {
            ++last.more;
            return;
        }
    }
    m_segments.push_back(segment);
}

void TableLayout::addCellLine(std::uint32_t id, int cell, std::u16string_view line, std::size_t codeLength,
                              Break lineBreak)
{
    // The code names the cell whatever the case of its letters; the writer writes them upper-case.
    const std::u16string_view spelled = line.substr(0, codeLength);
    bool upper = false;
    bool lower = false;
    for (const char16_t ch : spelled) {
        upper = upper || (ch >= u'A' && ch <= u'Z');
        lower = lower || (ch >= u'a' && ch <= u'z');
    }
    Segment segment;
    segment.id = id;
    segment.cell = static_cast<std::uint8_t>(cell);
    segment.setLineBreak(lineBreak);
    if (!(upper && lower)) {
        segment.kind = Kind::Cells;
        segment.setLower(lower);
    } else {
        segment.kind = Kind::CellLine;
        segment.index = keep(line);
    }
    addLine(segment);
}

void TableLayout::entry(std::size_t line, std::size_t codeLength, int grid, int cell)
{
    addCellLine(static_cast<std::uint32_t>(grid) + 1, cell, (*m_lines)[line], codeLength, breakOf(m_lines->breakAfter(line)));
}

void TableLayout::extraLine(std::size_t line, std::size_t index)
{
    (void)index;   // the lists' lines come in order
    listLine(Kind::Extra, m_lists[0], line);
}

void TableLayout::emptyEntry(std::size_t line, int grid, int cell)
{
    // A line of its own, kept as spelled: a later entry of its cell may still take the cell.
    Segment segment = lineSegment(Kind::CellLine, line);
    segment.id = static_cast<std::uint32_t>(grid) + 1;
    segment.index = keep((*m_lines)[line]);
    segment.cell = static_cast<std::uint8_t>(cell);
    m_emptyEntries.push_back(m_segments.size());
    addLine(segment);
}

TableLayout::Segment TableLayout::lineSegment(Kind kind, std::size_t line) const
{
    Segment segment;
    segment.kind = kind;
    segment.setLineBreak(breakOf(m_lines->breakAfter(line)));
    return segment;
}

void TableLayout::listLine(Kind kind, std::vector<std::u16string>& list, std::size_t line)
{
    Segment segment = lineSegment(kind, line);
    segment.index = static_cast<std::uint32_t>(list.size());
    list.emplace_back((*m_lines)[line]);
    addLine(segment);
}

void TableLayout::keptLine(Kind kind, std::size_t line)
{
    Segment segment = lineSegment(kind, line);
    segment.index = keep((*m_lines)[line]);
    addLine(segment);
}

void TableLayout::lineBreakCode(std::size_t line) { listLine(Kind::LineBreak, m_lists[1], line); }
void TableLayout::terminator(std::size_t line) { listLine(Kind::Terminator, m_lists[2], line); }
void TableLayout::sectionMark(std::size_t line) { keptLine(Kind::Ends, line); }
void TableLayout::other(std::size_t line) { keptLine(Kind::Other, line); }

void TableLayout::tableLine(std::size_t line, std::size_t table)
{
    Segment segment = lineSegment(Kind::TableLine, line);
    segment.index = keep((*m_lines)[line]);
    segment.id = static_cast<std::uint32_t>(table);
    addLine(segment);
}

void TableLayout::special(std::size_t line, std::uint32_t id)
{
    Segment segment = lineSegment(Kind::Special, line);
    segment.index = keep((*m_lines)[line]);
    segment.id = id;
    addLine(segment);
}

void TableLayout::emptyEntriesSuperseded(const std::vector<std::size_t>& ordinals)
{
    // An empty entry whose cell a later line gave a text is no part of the table: kept as it stands.
    for (const std::size_t k : ordinals) {
        Segment& segment = m_segments[m_emptyEntries[k]];
        segment.kind = Kind::Other;
        segment.id = 0;
        segment.cell = 0;
    }
}

void TableLayout::finish(const TableModel& table)
{
    m_lines = nullptr;
    m_emptyEntries = {};
    m_tabIds.assign(static_cast<std::size_t>(table.tabCount()), 0);
    for (int t = 0; t < table.tabCount(); ++t) {
        if (table.isBlockTab(t))
            m_tabIds[static_cast<std::size_t>(t)] = static_cast<std::uint32_t>(table.GridOfTab(t)) + 1;
    }
    m_nextId = static_cast<std::uint32_t>(table.Grids().size()) + 1;
    m_specials = table.specialCodes();
    m_dialect = table.Dialect;
    m_neededIdentifier = NeedCodePageLine(table);
    m_hadLexmora = table.LexmoraTabIndex() != -1;
    m_noFinalBreak = !m_segments.empty() && m_segments.back().lineBreak() == Break::None;
    const std::size_t* most = std::max_element(std::begin(m_breakCounts), std::begin(m_breakCounts) + 3);
    m_usual = *most == 0 ? Break::CrLf : static_cast<Break>(most - std::begin(m_breakCounts));
    shrinkRecords();
}

void TableLayout::shrinkRecords()
{
    // Entries of a block mostly stand together: their runs take far less than a record a line.
    if (m_segments.size() < m_segments.capacity() / 2)
        m_segments.shrink_to_fit();
}

std::size_t TableLayout::memoryBytes() const
{
    std::size_t bytes = m_segments.capacity() * sizeof(Segment) + m_texts.capacity() * sizeof(char16_t)
                      + m_textEnds.capacity() * sizeof(std::uint32_t) + m_tabIds.capacity() * sizeof(std::uint32_t);
    for (const auto& list : m_lists) {
        for (const std::u16string& line : list)
            bytes += sizeof(line) + line.capacity() * sizeof(char16_t);
    }
    return bytes;
}

// ---- block identity ------------------------------------------------------------------------------------------

void TableLayout::tabsAppended(int first, int count)
{
    if (m_kept && first >= 0 && static_cast<std::size_t>(first) <= m_tabIds.size())
        m_tabIds.insert(m_tabIds.begin() + first, static_cast<std::size_t>(count), 0);
}

void TableLayout::tabsCleared()
{
    m_tabIds.clear();
}

void TableLayout::tabRemoved(int tab)
{
    if (tab >= 0 && static_cast<std::size_t>(tab) < m_tabIds.size())
        m_tabIds.erase(m_tabIds.begin() + tab);
}

void TableLayout::tabMoved(int from, int to)
{
    if (from < 0 || to < 0 || static_cast<std::size_t>(from) >= m_tabIds.size()
        || static_cast<std::size_t>(to) >= m_tabIds.size())
        return;
    const std::uint32_t id = m_tabIds[static_cast<std::size_t>(from)];
    m_tabIds.erase(m_tabIds.begin() + from);
    m_tabIds.insert(m_tabIds.begin() + to, id);
}

// ---- saving ---------------------------------------------------------------------------------------------------

// One save: what goes where, then the lines in order.
class TableLayout::Writer {
public:
    Writer(const TableLayout& layout, const TableModel& table, std::uint16_t codePage, TableLayout* next)
        : m_layout(layout), m_table(table), m_lines(codePage, placeholderHead(layout, codePage)), m_next(next)
    {
        // Untouched room costs no memory; growing a file of a hundred megabytes by doubling copies it.
        const std::size_t sizeHint = layout.m_fileBytes;
        m_lines.reserve(codePage == layout.m_readCodePage ? sizeHint + sizeHint / 8 + 64 : sizeHint * 3 + 64);
    }

    // The head the save most likely writes: the bytes go after it, and when it is the one written
    // no copy of them is made to put it in front.
    static std::string placeholderHead(const TableLayout& layout, std::uint16_t codePage)
    {
        if (codePage == layout.m_readCodePage)
            return layout.m_head;
        // Saved in another code page, a Unicode file always starts with its byte order mark.
        if (codePage == kUtf8)
            return "\xEF\xBB\xBF";
        if (codePage == kUtf16Le || codePage == kUtf16Be)
            return codePage == kUtf16Le ? "\xFF\xFE" : "\xFE\xFF";
        return {};
    }

    std::string run();

private:
    // Something written at a place between segments: new blocks, then lines of the lists.
    struct Insert {
        std::size_t position;   // before this segment (the count of segments: at the end)
        int order;              // 0 blocks, 1 Extra List, 2 line breaks, 3 the section mark, 4 terminators
        int item;               // a tab, or a line of the current list
    };
    enum List { Extra, LineBreaks, Terminators };

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // A pending cell line's index when the writer spelled its code, in one case.
    static constexpr std::uint32_t kWriterSpelled = static_cast<std::uint32_t>(-1);
    // A run of segments of cell lines of one block, standing one after another in the file.
    struct Unit {
        std::size_t begin = kNone;
        std::size_t end = kNone;
    };
    // A block of the file: where its lines stand, the cells with lines, those defined now without.
    struct BlockCells {
        CellWords covered{};
        CellWords fresh{};
        int firstCovered = TGrid::kCells;
        bool anyFresh = false;
        int units = 0;
        Unit first;                    // its first unit
        Unit last;                     // its last unit
        std::size_t writtenEnd = kNone;   // after the place its lines are written in
    };

    void planBlocks();
    void planList(List list, Kind kind, std::size_t fallback);
    void emitNewBlock(int tab);
    void emitBlockCells(std::uint32_t block, const Unit& unit);
    void prefetchAhead(std::size_t segment) const;
    void emitFresh(int tab, const TGrid& grid, const CellWords& fresh, int from, int to, bool lower);
    void emitInsert(const Insert& insert);
    void emitCell(int tab, const TGrid& grid, int cell, std::u16string_view spelled, bool lower, Break lineBreak);
    void emitSpecial(const Segment& segment);
    void emit(std::u16string_view line, Break lineBreak, Segment role);
    void flush(bool last);

    const TableLayout& m_layout;
    const TableModel& m_table;
    EncodedLines m_lines;
    TableLayout* m_next;

    std::vector<int> m_tabOfId;                    // by block id: its tab now, -1 when gone
    std::vector<CodeAffixes> m_affixesOfTab;       // what each block tab's codes have around the cell's byte
    std::vector<BlockCells> m_blockCells;          // by block id
    bool m_whole = false;                          // every block still there stands in one unit
    std::vector<std::uint32_t> m_slotBlock;        // when whole, by living unit in file order: the block written there
    std::size_t m_firstLiving = kNone;             // the first segment of a block still there
    std::size_t m_cellsEnd = kNone;                // after the last segment of cell lines
    std::vector<Insert> m_inserts;
    std::vector<std::u16string_view> m_current[3]; // the lists as they are now
    std::vector<int> m_matched[3];                 // by line of the list as read: its line now, or -1
    bool m_emptyExtraLine = false;

    std::u16string m_pending;
    Break m_pendingBreak = Break::None;
    bool m_hasPending = false;
    Segment m_pendingRole;
    std::u16string m_cellLine;
    std::size_t m_listCount[3] = {};
};

std::string TableLayout::Writer::run()
{
    const auto& segments = m_layout.m_segments;
    const std::size_t end = segments.size();
    if (m_next) {
        m_next->clear();
        m_next->m_kept = true;
        m_next->m_usual = m_layout.m_usual;
        // About a record a line at most, as when reading; what is not touched costs nothing.
        reserveBig(m_next->m_segments, m_layout.m_lineCount + m_layout.m_lineCount / 8 + 16);
    }

    // The lists as they are now, as the writer writes them.
    if (m_table.ExtraListTabIndex() != -1) {
        m_current[Extra] = splitLines(m_table.OtherMemo());
        m_emptyExtraLine = PrepareExtraList(m_table.OtherMemo()).empty();
    }
    if (m_table.LexmoraTabIndex() != -1) {
        m_current[LineBreaks] = codeListLines(m_table.Memorazr());
        m_current[Terminators] = codeListLines(m_table.Memookon());
    }

    planBlocks();
    // Where the lists go when the file held none of their lines: after the blocks, and the code
    // lists at the end, the section mark between them.
    std::size_t blocksEnd = end;
    std::size_t firstList = end;
    std::size_t ends = end;
    std::size_t firstTerminator = end;
    for (std::size_t i = 0; i < end; ++i) {
        const Kind kind = segments[i].kind;
        if (kind == Kind::Extra || kind == Kind::LineBreak || kind == Kind::Ends || kind == Kind::Terminator)
            firstList = std::min(firstList, i);
        if (kind == Kind::Ends && ends == end)
            ends = i;
        if (kind == Kind::Terminator && firstTerminator == end)
            firstTerminator = i;
    }
    if (m_cellsEnd != kNone)
        blocksEnd = m_cellsEnd;
    else
        blocksEnd = firstList;
    planList(Extra, Kind::Extra, blocksEnd);
    planList(LineBreaks, Kind::LineBreak, ends);
    planList(Terminators, Kind::Terminator, ends == end ? end : ends + 1);
    const bool lexmora = m_table.LexmoraTabIndex() != -1;
    // A file whose code lists had no section mark keeps it so, until it has terminators to mark
    // off or the Lexmora Codes tab is new.
    if (lexmora && ends == end && (!m_current[Terminators].empty() || !m_layout.m_hadLexmora))
        m_inserts.push_back({firstTerminator, 3, 0});
    if (m_emptyExtraLine) {
        std::size_t at = blocksEnd;
        for (std::size_t i = 0; i < end; ++i) {
            if (segments[i].kind == Kind::Extra) {
                at = i;
                break;
            }
        }
        m_inserts.push_back({at, 1, -1});
    }
    std::stable_sort(m_inserts.begin(), m_inserts.end(), [](const Insert& a, const Insert& b) {
        return std::tie(a.position, a.order) < std::tie(b.position, b.order);
    });

    std::size_t next = 0;
    std::size_t slot = 0;
    for (std::size_t i = 0; i <= end; ++i) {
        while (next < m_inserts.size() && m_inserts[next].position <= i)
            emitInsert(m_inserts[next++]);
        if (i == end)
            break;
        const Segment& segment = segments[i];
        if (segment.isCell()) {
            if (m_tabOfId[segment.id] < 0)
                continue;   // a block gone: its lines go with it
            if (m_whole) {
                // The unit's place takes the block that comes next in tab order.
                const std::uint32_t block = m_slotBlock[slot++];
                emitBlockCells(block, m_blockCells[block].first);
                i = m_blockCells[segment.id].first.end - 1;
            } else {
                prefetchAhead(i);
                emitBlockCells(segment.id, {i, i + 1});
            }
            continue;
        }
        switch (segment.kind) {
        case Kind::Other:
            emit(m_layout.kept(segment.index), segment.lineBreak(), segment);
            break;
        case Kind::Ends:
            if (lexmora)
                emit(m_layout.kept(segment.index), segment.lineBreak(), segment);
            break;
        case Kind::Extra:
        case Kind::LineBreak:
        case Kind::Terminator: {
            const List list = segment.kind == Kind::Extra ? Extra : segment.kind == Kind::LineBreak ? LineBreaks : Terminators;
            const int now = m_matched[list][segment.index];
            if (now >= 0)
                emit(m_current[list][static_cast<std::size_t>(now)], segment.lineBreak(), segment);
            break;
        }
        case Kind::Special:
            emitSpecial(segment);
            break;
        case Kind::TableLine:
            // A dialect of one table a file leaves the others out, and with them their lines.
            if (segment.id == 0 ? !m_table.firstTableId().empty() : segment.id <= m_table.furtherTables().size())
                emit(m_layout.kept(segment.index), segment.lineBreak(), segment);
            break;
        case Kind::Cells:
        case Kind::CellLine:
            break;
        }
    }
    // Special codes the file did not have go at its end, as the table's dialect spells them.
    for (const SpecialCode& code : m_table.specialCodes()) {
        if (findSpecial(m_layout.m_specials, code.id) != nullptr)
            continue;
        if (const std::optional<std::u16string> spelled = spellSpecial(code, m_table.Dialect)) {
            Segment role;
            role.kind = Kind::Special;
            role.id = code.id;
            emit(*spelled, m_layout.m_usual, role);
        }
    }
    flush(true);
    if (m_next) {
        for (int l = 0; l < 3; ++l) {
            for (const std::u16string_view line : m_current[l]) {
                if (l != Extra || !PrepareExtraList(line).empty())
                    m_next->m_lists[l].emplace_back(line);
            }
        }
        m_next->m_tabIds.assign(static_cast<std::size_t>(m_table.tabCount()), 0);
        for (int t = 0; t < m_table.tabCount(); ++t) {
            if (m_table.isBlockTab(t))
                m_next->m_tabIds[static_cast<std::size_t>(t)] = static_cast<std::uint32_t>(t) + 1;
        }
        m_next->m_nextId = static_cast<std::uint32_t>(m_table.tabCount()) + 1;
        m_next->m_neededIdentifier = NeedCodePageLine(m_table);
        m_next->m_noFinalBreak = m_layout.m_noFinalBreak;
        m_next->m_hadLexmora = m_table.LexmoraTabIndex() != -1;
        m_next->m_specials = m_table.specialCodes();
        m_next->m_dialect = m_table.Dialect;
        m_next->shrinkRecords();
    }
    return m_lines.finish();
}

// An unchanged special code keeps its line as the file has it; a changed one is spelled anew in
// the table's dialect (or keeps its line, when the dialect cannot say it); a removed one goes.
void TableLayout::Writer::emitSpecial(const Segment& segment)
{
    const SpecialCode* now = findSpecial(m_table.specialCodes(), segment.id);
    if (now == nullptr)
        return;
    const SpecialCode* was = findSpecial(m_layout.m_specials, segment.id);
    if (was != nullptr && *was == *now && m_table.Dialect == m_layout.m_dialect) {
        emit(m_layout.kept(segment.index), segment.lineBreak(), segment);
        return;
    }
    const std::optional<std::u16string> spelled = spellSpecial(*now, m_table.Dialect);
    emit(spelled ? std::u16string_view(*spelled) : m_layout.kept(segment.index), segment.lineBreak(), segment);
}

void TableLayout::Writer::planBlocks()
{
    const auto& segments = m_layout.m_segments;
    m_tabOfId.assign(m_layout.m_nextId, -1);
    for (std::size_t t = 0; t < m_layout.m_tabIds.size() && static_cast<int>(t) < m_table.tabCount(); ++t) {
        const std::uint32_t id = m_layout.m_tabIds[t];
        if (id != 0 && id < m_tabOfId.size() && m_table.isBlockTab(static_cast<int>(t)))
            m_tabOfId[id] = static_cast<int>(t);
    }
    m_affixesOfTab.resize(static_cast<std::size_t>(m_table.tabCount()));
    for (int t = 0; t < m_table.tabCount(); ++t) {
        if (m_table.isBlockTab(t))
            m_affixesOfTab[static_cast<std::size_t>(t)] = codeAffixes(m_table.tabCaption(t));
    }
    m_blockCells.assign(m_layout.m_nextId, BlockCells());
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Segment& segment = segments[i];
        if (!segment.isCell())
            continue;
        BlockCells& block = m_blockCells[segment.id];
        for (int c = segment.cell; c < segment.cell + segment.lines(); ++c)
            block.covered[static_cast<std::size_t>(c >> 6)] |= std::uint64_t{1} << (c & 63);
        if (block.last.end == i) {
            ++block.last.end;
        } else {
            ++block.units;
            block.last = {i, i + 1};
        }
        if (block.units == 1)
            block.first = block.last;
        if (m_firstLiving == kNone && m_tabOfId[segment.id] >= 0)
            m_firstLiving = i;
        m_cellsEnd = i + 1;
    }

    // Each unit writes its own block, unless every block that is still there stands in one unit:
    // then the units' places take the blocks in their tab order, so a dragged tab moves its lines.
    std::vector<std::pair<int, std::uint32_t>> living;   // tab, block
    std::vector<std::pair<std::size_t, std::uint32_t>> places;   // its unit's first segment, block
    m_whole = true;
    for (std::uint32_t id = 1; id < m_layout.m_nextId; ++id) {
        BlockCells& block = m_blockCells[id];
        if (m_tabOfId[id] < 0)
            continue;
        // Cells defined now without a line go after the nearest cell below them that has one.
        const CellWords defined = m_table.grid(m_table.GridOfTab(m_tabOfId[id])).presence();
        for (std::size_t w = 0; w < block.fresh.size(); ++w) {
            block.fresh[w] = defined[w] & ~block.covered[w];
            block.anyFresh = block.anyFresh || block.fresh[w] != 0;
        }
        block.firstCovered = nextCell(block.covered, 0);
        if (block.units == 0)
            continue;
        m_whole = m_whole && block.units == 1;
        living.emplace_back(m_tabOfId[id], id);
        places.emplace_back(block.first.begin, id);
        block.writtenEnd = block.last.end;
    }
    if (m_whole) {
        std::sort(living.begin(), living.end());
        std::sort(places.begin(), places.end());
        for (std::size_t k = 0; k < living.size(); ++k) {
            const std::uint32_t block = living[k].second;
            m_slotBlock.push_back(block);
            m_blockCells[block].writtenEnd = m_blockCells[places[k].second].first.end;
        }
    }

    // New blocks go after the block before them in tab order that has lines; before the first
    // block's lines when none before them has; where the blocks end when the file has none.
    std::size_t after = kNone;   // after the lines of the last block with lines
    for (int t = 0; t < m_table.tabCount(); ++t) {
        if (!m_table.isBlockTab(t))
            continue;
        const std::uint32_t id = static_cast<std::size_t>(t) < m_layout.m_tabIds.size() ? m_layout.m_tabIds[static_cast<std::size_t>(t)] : 0;
        if (id != 0 && m_blockCells[id].writtenEnd != kNone) {
            after = m_blockCells[id].writtenEnd;
            continue;
        }
        std::size_t position = segments.size();
        if (after != kNone) {
            position = after;
        } else if (m_firstLiving != kNone) {
            position = m_firstLiving;
        } else {
            for (std::size_t i = 0; i < segments.size(); ++i) {
                const Kind kind = segments[i].kind;
                if (kind == Kind::Extra || kind == Kind::LineBreak || kind == Kind::Ends || kind == Kind::Terminator) {
                    position = i;
                    break;
                }
            }
        }
        m_inserts.push_back({position, 0, t});
    }
}

// Lines of the list as read that are still there keep their places; a new line goes after the
// line before it that was there, or before the list's first line, or at `fallback`.
void TableLayout::Writer::planList(List list, Kind kind, std::size_t fallback)
{
    const std::vector<std::u16string>& before = m_layout.m_lists[list];
    const std::vector<std::u16string_view>& now = m_current[list];
    m_matched[list].assign(before.size(), -1);
    std::vector<int> matchOf(now.size(), -1);
    // Greedy in order: each line now takes the next equal line as read.
    std::unordered_map<std::u16string_view, std::vector<std::size_t>> where;
    for (std::size_t k = before.size(); k-- > 0;)
        where[before[k]].push_back(k);
    std::size_t from = 0;
    for (std::size_t j = 0; j < now.size(); ++j) {
        auto found = where.find(now[j]);
        if (found == where.end())
            continue;
        auto& places = found->second;   // descending; the smallest at the back
        while (!places.empty() && places.back() < from)
            places.pop_back();
        if (places.empty())
            continue;
        const std::size_t k = places.back();
        places.pop_back();
        m_matched[list][k] = static_cast<int>(j);
        matchOf[j] = static_cast<int>(k);
        from = k + 1;
    }

    std::vector<std::size_t> segmentOf(before.size(), 0);
    std::size_t first = static_cast<std::size_t>(-1);
    const auto& segments = m_layout.m_segments;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (segments[i].kind == kind) {
            segmentOf[segments[i].index] = i;
            first = std::min(first, i);
        }
    }
    int previous = -1;
    for (std::size_t j = 0; j < now.size(); ++j) {
        if (matchOf[j] >= 0) {
            previous = matchOf[j];
            continue;
        }
        const std::size_t position = previous >= 0 ? segmentOf[static_cast<std::size_t>(previous)] + 1
                                   : first != static_cast<std::size_t>(-1) ? first : fallback;
        m_inserts.push_back({position, list == Extra ? 1 : list == LineBreaks ? 2 : 4, static_cast<int>(j)});
    }
}

void TableLayout::Writer::emitInsert(const Insert& insert)
{
    Segment role;
    switch (insert.order) {
    case 0:
        emitNewBlock(insert.item);
        return;
    case 3:
        role.kind = Kind::Ends;
        emit(u"ends", m_layout.m_usual, role);
        return;
    default:
        break;
    }
    const List list = insert.order == 1 ? Extra : insert.order == 2 ? LineBreaks : Terminators;
    role.kind = list == Extra ? Kind::Extra : list == LineBreaks ? Kind::LineBreak : Kind::Terminator;
    if (insert.item < 0) {   // the Extra List tab with nothing to write: one empty line, as the writer writes
        role.kind = Kind::Other;
        emit(u"", m_layout.m_usual, role);
        return;
    }
    const std::u16string_view line = m_current[list][static_cast<std::size_t>(insert.item)];
    if (list == Extra) {
        // A new line goes in as the writer writes it, or not at all.
        const std::u16string prepared = PrepareExtraList(line);
        if (!prepared.empty())
            emit(prepared, m_layout.m_usual, role);
        return;
    }
    emit(line, m_layout.m_usual, role);
}

// A block the file did not have: its cells in cell order.
void TableLayout::Writer::emitNewBlock(int tab)
{
    const TGrid& grid = m_table.grid(m_table.GridOfTab(tab));
    emitFresh(tab, grid, grid.presence(), 0, TGrid::kCells, false);
}

// The cells of the block with lines in the unit given, in the order of its lines; each cell
// without a line after the nearest lower cell with one (before the first, when it has none).
void TableLayout::Writer::emitBlockCells(std::uint32_t block, const Unit& unit)
{
    const int tab = m_tabOfId[block];
    const TGrid& grid = m_table.grid(m_table.GridOfTab(tab));
    const BlockCells& cells = m_blockCells[block];
    for (std::size_t i = unit.begin; i < unit.end; ++i) {
        const Segment& segment = m_layout.m_segments[i];
        const bool lower = segment.lower();
        const std::u16string_view spelled =
            segment.kind == Kind::CellLine ? m_layout.kept(segment.index) : std::u16string_view();
        const int end = segment.cell + segment.lines();
        for (int c = segment.cell; c < end; ++c) {
            if (cells.anyFresh && c == cells.firstCovered)
                emitFresh(tab, grid, cells.fresh, 0, c, lower);
            if (grid.isDefined(c))
                emitCell(tab, grid, c, spelled, lower, segment.lineBreak());
            if (cells.anyFresh)
                emitFresh(tab, grid, cells.fresh, c + 1, nextCell(cells.covered, c + 1), lower);
        }
    }
}

// Lines that wander between blocks find each cell elsewhere in memory: the cells of the lines a
// little further on are asked for while this one is written.
void TableLayout::Writer::prefetchAhead(std::size_t segment) const
{
    constexpr std::size_t kStoreAhead = 16;
    constexpr std::size_t kCellAhead = 8;
    const auto& segments = m_layout.m_segments;
    const auto gridOf = [&](const Segment& s) -> const TGrid* {
        const int tab = s.isCell() ? m_tabOfId[s.id] : -1;
        return tab < 0 ? nullptr : &m_table.grid(m_table.GridOfTab(tab));
    };
    if (segment + kStoreAhead < segments.size()) {
        if (const TGrid* grid = gridOf(segments[segment + kStoreAhead]))
            grid->prefetchStore();
    }
    if (segment + kCellAhead < segments.size()) {
        const Segment& s = segments[segment + kCellAhead];
        if (const TGrid* grid = gridOf(s))
            grid->prefetchCell(s.cell);
    }
}

// The cells of the set in [from, to), spelled as the lines around them.
void TableLayout::Writer::emitFresh(int tab, const TGrid& grid, const CellWords& fresh, int from, int to, bool lower)
{
    for (int c = nextCell(fresh, from); c < to; c = nextCell(fresh, c + 1))
        emitCell(tab, grid, c, {}, lower, m_layout.m_usual);
}

void TableLayout::Writer::emitCell(int tab, const TGrid& grid, int cell, std::u16string_view spelled, bool lower,
                                   Break lineBreak)
{
    // Two buffers for every line, this one and the one waiting: a full table writes millions.
    std::u16string& line = m_cellLine;
    line.clear();
    const CodeAffixes& affixes = m_affixesOfTab[static_cast<std::size_t>(tab)];
    line.append(affixes.head).append(hexByte(cell)).append(affixes.tail);
    bool ownSpelling = false;
    if (!spelled.empty()) {
        // A code spelled in its own way keeps its spelling while it still names this cell.
        const std::u16string_view own = spelled.substr(0, spelled.find(u'='));
        ownSpelling = asciiCase(own, true) == line;
        if (ownSpelling)
            line.assign(own);
    } else if (lower) {
        for (char16_t& ch : line) {
            if (ch >= u'A' && ch <= u'Z')
                ch = static_cast<char16_t>(ch - u'A' + u'a');
        }
    }
    Segment role;
    role.kind = Kind::Cells;
    role.id = static_cast<std::uint32_t>(tab) + 1;
    role.cell = static_cast<std::uint8_t>(cell);
    if (ownSpelling) {
        role.index = static_cast<std::uint32_t>(line.size());   // the next layout looks at the code
    } else {
        // Spelled in one case: lower for the next layout only when it has letters to be so.
        role.index = kWriterSpelled;
        role.setLower(lower && std::any_of(line.begin(), line.end(), [](char16_t ch) { return ch >= u'A'; }));
    }
    line.push_back(u'=');
    line.append(grid.cell(cell));
    flush(false);
    m_hasPending = true;
    std::swap(m_pending, line);
    m_pendingBreak = lineBreak;
    m_pendingRole = role;
}

void TableLayout::Writer::emit(std::u16string_view line, Break lineBreak, Segment role)
{
    flush(false);
    m_hasPending = true;
    m_pending.assign(line);
    m_pendingBreak = lineBreak;
    m_pendingRole = role;
}

// The line before goes out once the next is known: a line that ended the file without a break
// needs one when another follows it.
void TableLayout::Writer::flush(bool last)
{
    if (!m_hasPending)
        return;
    m_hasPending = false;
    // A file that ended without a break still does, whichever line now ends it.
    Break lineBreak = !last && m_pendingBreak == Break::None ? m_layout.m_usual : m_pendingBreak;
    if (last && m_layout.m_noFinalBreak)
        lineBreak = Break::None;
    m_lines.addLine(m_pending, breakText(lineBreak));
    if (!m_next)
        return;
    Segment role = m_pendingRole;
    role.setLineBreak(lineBreak);
    switch (role.kind) {
    case Kind::Cells:
        if (role.index != kWriterSpelled) {
            m_next->addCellLine(role.id, role.cell, m_pending, role.index, lineBreak);
            return;
        }
        role.index = 0;
        break;
    case Kind::Other:
    case Kind::Ends:
    case Kind::Special:
    case Kind::TableLine:
        role.index = m_next->keep(m_pending);
        break;
    case Kind::Extra:
    case Kind::LineBreak:
    case Kind::Terminator: {
        const int list = role.kind == Kind::Extra ? 0 : role.kind == Kind::LineBreak ? 1 : 2;
        role.index = static_cast<std::uint32_t>(m_listCount[list]++);
        break;
    }
    case Kind::CellLine:
        break;
    }
    m_next->addLine(role);
}

template <typename Visit> void TableLayout::forEachLine(Visit visit) const
{
    int line = 1 + static_cast<int>(std::count_if(m_head.begin(), m_head.end(), [](char ch) { return ch == '\n'; }));
    if (!m_head.empty() && m_head.back() == '\r')
        ++line;
    for (const Segment& segment : m_segments) {
        visit(segment, line);
        line += segment.lines();
    }
}

TLCA TableLayout::lostCharacters(std::uint16_t codePage) const
{
    TLCA lost;
    forEachLine([&](const Segment& segment, int line) {
        if (segment.kind == Kind::Other || segment.kind == Kind::Special || segment.kind == Kind::TableLine)
            FindLostCharactersIn(kept(segment.index), codePage, u"Line", toUtf16Decimal(line), lost);
    });
    return lost;
}

std::vector<std::pair<std::uint32_t, int>> TableLayout::specialLines() const
{
    std::vector<std::pair<std::uint32_t, int>> lines;
    forEachLine([&](const Segment& segment, int line) {
        if (segment.kind == Kind::Special)
            lines.emplace_back(segment.id, line);
    });
    return lines;
}

std::vector<KeptLine> TableLayout::keptLines() const
{
    std::vector<KeptLine> lines;
    forEachLine([&](const Segment& segment, int line) {
        if (segment.kind != Kind::Other)
            return;
        const std::u16string_view text = kept(segment.index);
        if (!text.empty())
            lines.push_back({line, std::u16string(text)});
    });
    return lines;
}

std::string TableLayout::bytes(const TableModel& table, std::uint16_t codePage, TableLayout* next) const
{
    Writer writer(*this, table, codePage, next);
    const std::size_t room = Writer::placeholderHead(*this, codePage).size();
    std::string bytes = writer.run();
    const std::string_view body = std::string_view(bytes).substr(room);

    // The mark or identifier line. A file saved in the code page it was read in keeps its own as it
    // stands, as it keeps every other line; a table that detection would not find again gets one,
    // and so does one that has gained Lexmora codes, unless the user said never.
    const bool sameCodePage = codePage == m_readCodePage;
    std::string head;
    if (codePage == kUtf16Le || codePage == kUtf16Be) {
        head = codePage == kUtf16Le ? "\xFF\xFE" : "\xFE\xFF";
    } else {
        // Detection reads a sample through every candidate code page: asked only when it decides.
        const auto detected = [&] {
            const FoundCodePage found = TCPStringList::FindCodePage(body);
            return found.codePage == codePage && found.dataStart == 0;
        };
        if (codePage == kUtf8) {
            if (!(sameCodePage && m_head.empty() && detected()))
                head = "\xEF\xBB\xBF";
        } else {
            const WriteCodePage option = table.options.writeCodePage;
            const bool needs = NeedCodePageLine(table);
            const bool hadOwn = sameCodePage && !m_head.empty();
            const bool wanted = option == WriteCodePage::Always
                             || (option != WriteCodePage::Never
                                 && (hadOwn || (needs && (!m_neededIdentifier || !sameCodePage)) || !detected()));
            if (wanted)
                head = hadOwn ? m_head : "cp" + std::to_string(codePage) + (m_usual == Break::Lf ? "\n" : m_usual == Break::Cr ? "\r" : "\r\n");
        }
    }
    if (head.size() != room || bytes.compare(0, room, head) != 0) {
        std::string whole = head;
        whole.append(body);
        bytes = std::move(whole);
    }
    if (next) {
        next->m_head = head;
        next->m_readCodePage = codePage;
        next->m_fileBytes = bytes.size();
    }
    return bytes;
}

} // namespace tabrix
