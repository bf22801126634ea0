// What the recovery journal adds to the changes it records, each timed with and without it:
//   BM_Typing/journal      one character typed into a block, in runs of typing
//   BM_Fill/journal        a fill of 255 cells from a 255-character text

#include "commands/cell_commands.h"
#include "document/table_document.h"
#include "grid/grid_selection.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace tabrix;
namespace fs = std::filesystem;

fs::path journalFolder()
{
    return fs::temp_directory_path() / ("tabrix_bench_journal_" + std::to_string(::getpid()));
}

GridSelection selectOnly(int cell)
{
    GridSelection selection;
    selection.RealSelected[cell] = true;
    selection.LSC = selection.CSC = cell;
    return selection;
}

// A document with one empty block, journaling when asked.
void startDocument(TableDocument& document, bool journal)
{
    if (journal)
        document.keepJournalIn(journalFolder());
    document.newTable();
    (void)document.addTableBlocks({u"", u"", false});
}

void BM_Typing(benchmark::State& state)
{
    const bool journal = state.range(0) != 0;
    TableDocument document;
    startDocument(document, journal);
    GridSelection selection = selectOnly(0);
    // The journal begins with the first change (a file created and synced, once per table): untimed.
    (void)TypeCharacter(document, selection, 0, u"-", false);
    int typed = 0;
    for (auto _ : state) {
        if (++typed % 200 == 0)
            selection = selectOnly(0);   // runs of 200 characters over the same cells, each a change
        const char16_t ch = static_cast<char16_t>(u'a' + typed % 26);
        (void)TypeCharacter(document, selection, 0, std::u16string_view(&ch, 1), false);
    }
    fs::remove_all(journalFolder());
}
BENCHMARK(BM_Typing)->ArgName("journal")->Arg(0)->Arg(1);

void BM_Fill(benchmark::State& state)
{
    const bool journal = state.range(0) != 0;
    std::u16string text;
    for (int i = 0; i < 255; ++i)
        text.push_back(static_cast<char16_t>(0x0410 + i % 64));
    TableDocument document;
    startDocument(document, journal);
    GridSelection selection;
    int round = 0;
    for (auto _ : state) {
        selection = selectOnly(round++ % 2);   // every fill changes all 255 cells
        (void)FillCells(document, selection, 0, u"", u"1", text, u"Fill Cells");
    }
    fs::remove_all(journalFolder());
}
BENCHMARK(BM_Fill)->ArgName("journal")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
