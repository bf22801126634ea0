// libFuzzer target: any bytes opened as the editor opens a table, saved as it saves one in UTF-8
// and in UTF-16 LE, and opened again. Properties:
// - nothing crashes, reads out of bounds or overflows (ASan, UBSan);
// - the reopened table equals the first: the tabs in order (blocks without a cell compared apart,
//   since a file cannot say where they stood), every cell of every block, the two code lists, the
//   Extra List as it is written, and other dialects' special codes and further tables;
// - saving the reopened table gives the same bytes as saving the first.
// Where a save cannot hold the table, the editor says so before it saves (the lost-characters
// question), and that save is not compared.
//
// Input: byte 0 picks the code page the file is opened in (0: detected from the file, as when
// "Use Selected Code Page" is off; n: the catalogue's entry n - 1, modulo its size); bit 0 of
// byte 1 is "Code Format - Little-endian", bits 1 to 3 the dialect the file is read in (modulo the
// number of dialects); the rest is the file.

#include "fuzz_code_page.h"
#include "document/table_model.h"
#include "document/table_reader.h"
#include "document/table_writer.h"
#include "text/codepage.h"
#include "text/cp_string_list.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

using namespace tabrix;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "round trip: %s\n", what);
    std::abort();
}

void open(TableModel& table, std::string_view bytes, std::uint16_t codePage, bool littleEndian, TableDialect dialect)
{
    TCPStringList list;
    list.LoadFromStr_BOM(bytes, true, codePage);
    table.options.littleEndian = littleEndian;
    table.Dialect = dialect;
    ReadTableLines(table, list.lines);
}

// The special codes whatever their order and ids: the rewriting writer puts each table's together.
std::vector<SpecialCode> sortedSpecials(const TableModel& table)
{
    std::vector<SpecialCode> codes = table.specialCodes();
    for (SpecialCode& code : codes)
        code.id = 0;
    std::sort(codes.begin(), codes.end(), [](const SpecialCode& a, const SpecialCode& b) {
        return std::tie(a.table, a.kind, a.code, a.text, a.parameters, a.target)
             < std::tie(b.table, b.kind, b.code, b.text, b.parameters, b.target);
    });
    return codes;
}

bool isBlockWithoutCells(const TableModel& table, int tab)
{
    return table.isBlockTab(tab) && table.grid(table.GridOfTab(tab)).isEmpty();
}

// The tabs in order, leaving out blocks without a cell: a file has no line of its own for such a
// block, only its empty entries on the Extra List, which bring it back after every other block.
std::vector<std::u16string> tabsWithCells(const TableModel& table)
{
    std::vector<std::u16string> tabs;
    for (int t = 0; t < table.tabCount(); ++t) {
        if (!isBlockWithoutCells(table, t))
            tabs.push_back(table.tabCaption(t));
    }
    return tabs;
}

std::vector<std::u16string> blocksWithoutCells(const TableModel& table)
{
    std::vector<std::u16string> captions;
    for (int t = 0; t < table.tabCount(); ++t) {
        if (isBlockWithoutCells(table, t))
            captions.push_back(table.tabCaption(t));
    }
    std::sort(captions.begin(), captions.end());
    return captions;
}

bool sameCells(const TGrid& block, const TGrid& again)
{
    std::array<std::uint8_t, TGrid::kCells> cells{};
    std::array<std::u16string_view, TGrid::kCells> texts{};
    std::array<std::uint8_t, TGrid::kCells> cellsAgain{};
    std::array<std::u16string_view, TGrid::kCells> textsAgain{};
    const int count = block.presentCells(cells, texts);
    if (again.presentCells(cellsAgain, textsAgain) != count)
        return false;
    return std::equal(cells.begin(), cells.begin() + count, cellsAgain.begin())
        && std::equal(texts.begin(), texts.begin() + count, textsAgain.begin());
}

void expectSameTable(const TableModel& first, const TableModel& second)
{
    if (tabsWithCells(first) != tabsWithCells(second) || blocksWithoutCells(first) != blocksWithoutCells(second))
        fail("tabs differ");
    // The tabs with cells stand in the same order in both, so one walk pairs them.
    int t2 = 0;
    for (int t = 0; t < first.tabCount(); ++t) {
        if (!first.isBlockTab(t) || isBlockWithoutCells(first, t))
            continue;
        while (!second.isBlockTab(t2) || isBlockWithoutCells(second, t2))
            ++t2;
        if (!sameCells(first.grid(first.GridOfTab(t)), second.grid(second.GridOfTab(t2++))))
            fail("cell differs");
    }
    if (first.Memorazr() != second.Memorazr() || first.Memookon() != second.Memookon())
        fail("code lists differ");
    // The Extra List keeps its lines as the file had them; the writer raises and cleans their codes.
    if (PrepareExtraList(first.OtherMemo()) != PrepareExtraList(second.OtherMemo()))
        fail("Extra List differs");
    if (sortedSpecials(first) != sortedSpecials(second))
        fail("special codes differ");
    if (first.firstTableId() != second.firstTableId() || first.furtherTables() != second.furtherTables())
        fail("tables differ");
}

void roundTrip(const TableModel& first, std::uint16_t codePage)
{
    if (!FindLostCharacters(first, codePage).empty())
        return;   // the user is asked first; a Yes knowingly gives up those characters
    const std::string saved = TableFileBytes(first, codePage);
    TableModel second;
    open(second, saved, 0, first.options.littleEndian, first.Dialect);
    expectSameTable(first, second);
    if (TableFileBytes(second, codePage) != saved)
        fail("saving the reopened table gives other bytes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint16_t codePage = codePageOfByte(data[0]);
    const std::string_view file(reinterpret_cast<const char*>(data + 2), size - 2);

    TableModel first;
    open(first, file, codePage, (data[1] & 1) != 0, kTableDialects[((data[1] >> 1) & 7) % kTableDialects.size()]);
    roundTrip(first, kUtf8);
    roundTrip(first, kUtf16Le);
    return 0;
}
