#include "document/table_document.h"

#include "commands/cell_commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tabrix {
namespace {

// The options of a save that writes every line anew.
TableOptions keepingNoLayout()
{
    TableOptions options;
    options.keepLayout = false;
    return options;
}


namespace fs = std::filesystem;

class TableDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::path(::testing::TempDir()) / ("tabrix_document_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return dir / name;
    }
    static std::string read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir;
};

// What the observers hear, in order.
struct Recorder : TableObserver {
    std::vector<std::string> calls;
    void cellsChanged(int grid, const CellSet& cells) override
    {
        calls.push_back("cells " + std::to_string(grid) + ":" + std::to_string(cells.count()));
    }
    void documentChanged() override { calls.push_back("document"); }
    void optionsChanged() override { calls.push_back("options"); }
};

TEST_F(TableDocumentTest, AnEmptyEntryTakesATextAndGetsItsEmptyTextBackOnUndo)
{
    const fs::path file = write("t.tbl", "41=A\n42=\n43=C\n");
    TableDocument document;
    ASSERT_TRUE(document.open(file, {}));
    EXPECT_TRUE(document.table().grid(0).isDefined(0x42));
    EditCell(document, 0, 0x42, u"B");
    EXPECT_TRUE(document.modified());
    (void)document.undo();
    EXPECT_FALSE(document.modified());
    EXPECT_TRUE(document.table().grid(0).isDefined(0x42));
    (void)document.redo();
    ASSERT_EQ(document.save(file, document.readCodePage(), false, {}), SaveOutcome::Saved);
    EXPECT_EQ(read(file), "41=A\n42=B\n43=C\n");
    // A save that writes every line anew keeps an empty entry too.
    (void)document.undo();
    document.setOptions(keepingNoLayout());
    ASSERT_EQ(document.save(file, document.readCodePage(), false, {}), SaveOutcome::Saved);
    EXPECT_EQ(read(file), "41=A\r\n42=\r\n43=C\r\n");
}

TEST_F(TableDocumentTest, OpenReadsTheFileAndNamesTheLinesItDoesNotKeep)
{
    const fs::path file = write("t.tbl", "cp932\r\n# comment\r\n8140=\x81\x40\r\n41=A\r\n41 = B\r\n");
    TableDocument document;
    std::string error;
    ASSERT_TRUE(document.open(file, {}, &error)) << error;
    EXPECT_EQ(document.readCodePage(), 932);
    EXPECT_EQ(document.table().tabCaptions(), (TArrayOfWideString{u"81**", u"**"}));
    EXPECT_EQ(document.table().grid(0).cell(0x40), u"\u3000");
    EXPECT_EQ(document.ignoredLines(), (std::vector<int>{2, 5}));   // the identifier line counts
    EXPECT_EQ(fs::path(document.ignoredLinesFile()), fs::absolute(file));
    EXPECT_FALSE(document.modified());
    EXPECT_FALSE(document.history().canUndo());
}

// The document keeps how the code page was found, for the window's status bar and the dump.
TEST_F(TableDocumentTest, OpenKeepsHowTheCodePageWasFound)
{
    const fs::path file = write("plain.tbl", "0100=\x82\xA0\r\n0101=\x82\xA2\r\n0102=\x82\xA4\r\n");
    TableDocument document;
    ASSERT_TRUE(document.open(file, {}));
    EXPECT_EQ(document.readCodePage(), 932);
    ASSERT_TRUE(document.readCodePageFoundBy().has_value());
    EXPECT_EQ(*document.readCodePageFoundBy(), CodePageFoundBy::Detected);

    ASSERT_TRUE(document.open(file, {1251, false, std::nullopt}));   // "Use Selected Code Page": nothing was found
    EXPECT_EQ(document.readCodePage(), 1251);
    EXPECT_FALSE(document.readCodePageFoundBy().has_value());

    ASSERT_TRUE(document.open(file, {}));
    document.newTable();
    EXPECT_FALSE(document.readCodePageFoundBy().has_value());
}

TEST_F(TableDocumentTest, AFileThatCannotBeReadLeavesTheTableAsItWas)
{
    TableDocument document;
    ASSERT_TRUE(document.open(write("t.tbl", "41=A\r\n"), {}));
    EditCell(document, 0, 0x42, u"B");
    std::string error;
    EXPECT_FALSE(document.open(dir, {}, &error));   // a folder
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(document.table().grid(0).cell(0x42), u"B");
    EXPECT_TRUE(document.modified());
    EXPECT_EQ(fs::path(document.fileName()), fs::absolute(dir / "t.tbl"));
}

// Commands that write the texts the cells already hold change nothing Save would write.
TEST_F(TableDocumentTest, CellCommandsThatChangeNoTextAreNoStepAndLeaveTheTableUnmodified)
{
    TableDocument document;
    ASSERT_TRUE(document.open(write("t.tbl", "41=A\r\n42=B\r\n"), {}));
    GridSelection selection;
    selection.RealSelected[0x41] = selection.RealSelected[0x42] = true;
    GridSelection empty;
    empty.RealSelected[0x50] = true;
    ClearCells(document, empty, 0, u"Clear");
    EXPECT_EQ(PasteCells(document, selection, 0, ClipboardForm::AsArray, u"AB"), 2);
    EXPECT_TRUE(FillCells(document, selection, 0, u"", u"1", u"AB", u"Fill Cells").filled);
    EditCell(document, 0, 0x41, u"A");
    EXPECT_FALSE(document.modified());
    EXPECT_FALSE(document.history().canUndo());

    ClearCells(document, selection, 0, u"Clear");   // and a change still is one
    EXPECT_TRUE(document.modified());
}

TEST_F(TableDocumentTest, ACellCommandIsOneStepThatMarksModifiedAndIsTold)
{
    TableDocument document;
    ASSERT_TRUE(document.open(write("t.tbl", "41=A\r\n42=B\r\n"), {}));
    Recorder recorder;
    document.addObserver(&recorder);

    GridSelection selection;
    for (int c : {0x41, 0x42, 0x43})
        selection.RealSelected[c] = true;
    ClearCells(document, selection, 0, u"Clear");
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"cells 0:2", "document"}));   // 43 was empty already
    EXPECT_TRUE(document.table().grid(0).isEmpty());
    EXPECT_TRUE(document.modified());
    EXPECT_EQ(document.history().undoName(), u"Clear");

    recorder.calls.clear();
    (void)document.undo();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"cells 0:2", "document"}));
    EXPECT_EQ(document.table().grid(0).cell(0x41), u"A");
    EXPECT_FALSE(document.modified());   // back where the file is
    document.removeObserver(&recorder);
}

TEST_F(TableDocumentTest, TypingJoinsIntoOneStepAndACommandThatChangesNothingIsNone)
{
    TableDocument document;
    ASSERT_TRUE(document.open(write("t.tbl", "41=A\r\n"), {}));
    GridSelection selection;
    selection.RealSelected[0x50] = true;
    selection.LSC = selection.CSC = 0x50;
    for (const char16_t* ch : {u"x", u"y", u"z"})
        EXPECT_EQ(TypeCharacter(document, selection, 0, ch, false), TypeOutcome::Typed);
    EXPECT_EQ(document.history().stepCount(), 1U);
    EXPECT_EQ(document.table().grid(0).cell(0x52), u"z");

    document.endRun();
    EditCell(document, 0, 0x41, u"A");   // the text the cell holds
    EXPECT_EQ(document.history().stepCount(), 1U);
    EXPECT_FALSE(document.changeCells(u"Nothing", 7, [](TGrid& block) { block.setCell(0, u"x"); }).any());   // no such block
}

TEST_F(TableDocumentTest, ListsTabsAndTheCodePageAreStepsThatMarkModified)
{
    TableDocument document;
    document.newTable();
    EXPECT_FALSE(document.modified());
    document.setCodePageIndex(3);   // no tabs: nothing Save would write changed
    EXPECT_FALSE(document.modified());

    ASSERT_TRUE(document.addLexmoraCodes().changed);
    EXPECT_TRUE(document.modified());
    document.setList(TableList::LineBreaks, u"0A\r\n", u"Edit CRLF Codes", true);
    document.setList(TableList::LineBreaks, u"0A\r\n0D\r\n", u"Edit CRLF Codes", true);
    document.setCodePageIndex(5);
    EXPECT_EQ(document.history().stepCount(), 3U);   // the tab, the joined list edits, the code page
    while (document.history().canUndo())
        (void)document.undo();
    EXPECT_FALSE(document.modified());
    EXPECT_EQ(document.table().CodePageIndex, 3);
    EXPECT_EQ(document.table().tabCount(), 0);
}

// Options change through the document, which tells its views; they are no step of the table.
TEST_F(TableDocumentTest, OptionsChangeThroughTheDocumentWhichTellsItsObservers)
{
    TableDocument document;
    document.newTable();
    Recorder recorder;
    document.addObserver(&recorder);
    TableOptions options = document.options();
    document.setOptions(options);   // as they are: nobody is told
    options.keepLayout = !options.keepLayout;
    document.setOptions(options);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"options"});
    EXPECT_EQ(document.options(), options);
    EXPECT_FALSE(document.modified());
    EXPECT_EQ(document.history().stepCount(), 0U);

    // A table opened in the other byte order says so too.
    recorder.calls.clear();
    const fs::path file = write("order.tbl", "4081=A\r\n");
    ASSERT_TRUE(document.open(file, {0, !options.littleEndian, std::nullopt}));
    EXPECT_EQ(recorder.calls.front(), "options");
    EXPECT_EQ(document.options().littleEndian, !options.littleEndian);
    document.removeObserver(&recorder);
}

// Lines that are not entries are kept where they stand; their numbers follow the file as saved.
TEST_F(TableDocumentTest, ListsTheLinesItKeepsByTheirNumbersInTheFile)
{
    const fs::path file = write("t.tbl", "# top\n41=A\n\n; mid\n43=C\n");
    TableDocument document;
    ASSERT_TRUE(document.open(file, {}));
    const auto lines = [&] {
        std::vector<std::pair<int, std::u16string>> out;
        for (const KeptLine& line : document.keptLines())
            out.emplace_back(line.line, line.text);
        return out;
    };
    using Lines = std::vector<std::pair<int, std::u16string>>;
    EXPECT_EQ(lines(), (Lines{{1, u"# top"}, {4, u"; mid"}}));
    EditCell(document, 0, 0x42, u"B");
    EXPECT_EQ(lines(), (Lines{{1, u"# top"}, {4, u"; mid"}}));   // the file on disk has not changed
    ASSERT_EQ(document.save(file, document.readCodePage(), false, {}), SaveOutcome::Saved);
    EXPECT_EQ(read(file), "# top\n41=A\n42=B\n\n; mid\n43=C\n");
    EXPECT_EQ(lines(), (Lines{{1, u"# top"}, {5, u"; mid"}}));
    document.setOptions(keepingNoLayout());   // a rewriting save keeps none of them
    EXPECT_TRUE(document.keptLines().empty());
}

// A check names the lines of the file the open table came from, as the table stands for them: not
// the disk's, which another program may have changed, and in the code page last written.
TEST_F(TableDocumentTest, GivesTheFileLinesFromTheTableWhileItIsUnchanged)
{
    const fs::path file = write("t.tbl", "cp1251\r\n# note\r\n41=\xC6\r\n41 = B\r\n");
    TableDocument document;
    ASSERT_TRUE(document.open(file, {}));
    write("t.tbl", "41=Z\n");
    const auto lines = [&] {
        TableFile read;
        std::vector<std::pair<int, std::u16string>> out;
        if (document.fileLines(read)) {
            for (std::size_t i = 0; i < read.lines.size(); ++i)
                out.emplace_back(read.lineNumber(i), std::u16string(read.lines[i]));
        }
        return out;
    };
    using Lines = std::vector<std::pair<int, std::u16string>>;
    const Lines asRead{{2, u"# note"}, {3, u"41=\u0416"}, {4, u"41 = B"}};
    EXPECT_EQ(lines(), asRead);
    EditCell(document, 0, 0x42, u"B");
    EXPECT_EQ(lines(), Lines{});   // changed: the table no longer stands for the file
    (void)document.undo();
    EXPECT_EQ(lines(), asRead);
    ASSERT_EQ(document.save(file, 65001, false, {}), SaveOutcome::Saved);
    EXPECT_EQ(lines(), (Lines{{1, u"# note"}, {2, u"41=\u0416"}, {3, u"41 = B"}}));
    document.setOptions(keepingNoLayout());
    ASSERT_EQ(document.save(file, 65001, false, {}), SaveOutcome::Saved);
    EXPECT_EQ(lines(), (Lines{{1, u"41=\u0416"}}));
}

TEST_F(TableDocumentTest, CountsTheBytesItsCodePageDoesNotDefineUntilASaveWritesThemAnew)
{
    const struct {
        const char* bytes;
        std::size_t undefined;
    } cases[] = {
        {"\xEF\xBB\xBF" "41=\xC3\xA9\n42=\xFF\n43=\xC3\n", 2},   // UTF-8 by its mark: a stray byte, a cut sequence
        {"cp932\r\n8140=\x85\x40\r\n8141=\x81\x41\r\n", 1},       // an undefined pair
        {"41=A\n", 0},
    };
    for (const auto& c : cases) {
        const fs::path file = write("t.tbl", c.bytes);
        TableDocument document;
        ASSERT_TRUE(document.open(file, {}));
        EXPECT_EQ(document.undefinedBytes(), c.undefined) << c.bytes;
        ASSERT_EQ(document.save(file, document.readCodePage(), false, {}), SaveOutcome::Saved);
        EXPECT_EQ(document.undefinedBytes(), 0U);
    }
}

TEST_F(TableDocumentTest, NoticesAnotherProgramsWriteUntilItReadsOrWritesTheFileAgain)
{
    const fs::path file = write("t.tbl", "41=A\n");
    TableDocument document;
    EXPECT_FALSE(document.changedOnDisk());   // no file yet
    ASSERT_TRUE(document.open(file, {}));
    EXPECT_FALSE(document.changedOnDisk());
    write("t.tbl", "41=A\n42=B\n");
    EXPECT_TRUE(document.changedOnDisk());
    ASSERT_EQ(document.save(file, 1252, false, {}), SaveOutcome::Saved);
    EXPECT_FALSE(document.changedOnDisk());
    write("t.tbl", "41=Z\n");
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));   // same size: the time tells
    EXPECT_TRUE(document.changedOnDisk());
    ASSERT_TRUE(document.open(file, {}));
    EXPECT_FALSE(document.changedOnDisk());
    fs::remove(file);
    EXPECT_FALSE(document.changedOnDisk());   // Save writes it anew
}

// A save that loses characters leaves the grid as the file: what was written in their place (the
// best fit taken, else "?") is one step, which Undo takes back.
TEST_F(TableDocumentTest, ASaveThatLosesCharactersShowsWhatItWrote)
{
    const fs::path file = write("t.tbl", "cp932\r\n8140=\x81\x40\r\n");
    TableDocument document;
    ASSERT_TRUE(document.open(file, {}));
    EditCell(document, 0, 0x41, u"\u301C\u20AC\u301C");   // WAVE DASH, the euro sign, WAVE DASH
    EditCell(document, 0, 0x42, u"x\u20AC");
    TLCA asked;
    const auto turnDownTheSecondWaveDash = [&](TLCA& lost, bool) {
        asked = lost;
        lost[2].takeBestFit = false;
        return ModalResult::Yes;
    };
    ASSERT_EQ(document.save(file, 932, false, turnDownTheSecondWaveDash), SaveOutcome::Saved);
    ASSERT_EQ(asked.size(), 4U);
    EXPECT_EQ(asked[0].bestFit, u'\uFF5E');
    EXPECT_EQ(asked[1].bestFit, 0);
    EXPECT_EQ(std::u16string(document.table().grid(0).cell(0x41)), u"\uFF5E??");
    EXPECT_EQ(std::u16string(document.table().grid(0).cell(0x42)), u"x?");
    EXPECT_FALSE(document.modified());
    EXPECT_EQ(read(file), "cp932\r\n8140=\x81\x40\r\n8141=\x81\x60??\r\n8142=x?\r\n");
    TableDocument again;
    ASSERT_TRUE(again.open(file, {}));
    EXPECT_EQ(again.table().grid(0).cell(0x41), document.table().grid(0).cell(0x41));

    // The characters typed come back with Undo, and the table is modified again.
    document.undo();
    EXPECT_EQ(std::u16string(document.table().grid(0).cell(0x41)), u"\u301C\u20AC\u301C");
    EXPECT_TRUE(document.modified());
}

TEST_F(TableDocumentTest, SaveDecidesTheMarkAndTheNameByItsOutcome)
{
    const struct {
        ModalResult answer;
        SaveOutcome outcome;
    } cases[] = {
        {ModalResult::Yes, SaveOutcome::Saved},
        {ModalResult::No, SaveOutcome::Declined},
        {ModalResult::Cancel, SaveOutcome::Cancelled},
    };
    for (const auto& c : cases) {
        TableDocument document;
        const fs::path file = write("t.tbl", "# note\r\n41=A\r\n");
        ASSERT_TRUE(document.open(file, {}));
        EditCell(document, 0, 0x42, u"\u0416");
        const fs::path target = dir / "out.tbl";
        fs::remove(target);
        EXPECT_EQ(document.save(target, 1252, false, [&](TLCA&, bool) { return c.answer; }), c.outcome);
        const bool saved = c.outcome == SaveOutcome::Saved;
        EXPECT_EQ(document.modified(), !saved);
        EXPECT_EQ(fs::exists(target), saved);
        EXPECT_EQ(fs::path(document.fileName()), fs::absolute(saved ? target : file));
        // The lines the reader left out belong to the file read, not to the copy saved elsewhere.
        EXPECT_EQ(document.ignoredLines().size(), 1U);
    }

    TableDocument document;
    const fs::path file = write("t.tbl", "# note\r\n41=A\r\n");
    ASSERT_TRUE(document.open(file, {}));
    EXPECT_EQ(document.ignoredLinesSaveRemoves(), 0U);
    ASSERT_EQ(document.save(file, 1251, false, {}), SaveOutcome::Saved);
    EXPECT_EQ(read(file), "# note\r\n41=A\r\n");   // the layout keeps the line
    EXPECT_EQ(document.ignoredLines().size(), 1U);
    document.setOptions(keepingNoLayout());
    EXPECT_EQ(document.ignoredLinesSaveRemoves(), 1U);
    ASSERT_EQ(document.save(file, 1251, false, {}), SaveOutcome::Saved);
    EXPECT_TRUE(document.ignoredLines().empty());   // saving over the file removed them
    EXPECT_EQ(read(file), "41=A\r\n");

    std::string error;
    EditCell(document, 0, 0x42, u"B");
    EXPECT_EQ(document.save(dir / "no such folder" / "t.tbl", 1251, false, {}, &error), SaveOutcome::Failed);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(document.modified());
    EXPECT_EQ(fs::path(document.fileName()), fs::absolute(file));
}

} // namespace
} // namespace tabrix
