#include "document/recovery_journal.h"
#include "document/table_document.h"

#include "commands/cell_commands.h"
#include "grid/grid_selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace tabrix {
namespace {

namespace fs = std::filesystem;

GridSelection selectOnly(int cell)
{
    GridSelection selection;
    selection.RealSelected[cell] = true;
    selection.LSC = selection.CSC = cell;
    return selection;
}

class RecoveryJournalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::path(::testing::TempDir()) / ("tabrix_journal_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "journals");
        fs::create_directories(dir / "crash");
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
    // What a crash leaves: the journal as it stands, where no running editor holds it.
    fs::path crash(TableDocument& document, const std::string& bytes = {})
    {
        document.syncJournal();
        const fs::path left = dir / "crash" / document.journalPath().filename();
        std::ofstream(left, std::ios::binary) << (bytes.empty() ? read(document.journalPath()) : bytes);
        return left;
    }

    fs::path dir;
};

// Every kind of change, made again from the journal, gives the same table and the same history.
TEST_F(RecoveryJournalTest, EveryKindOfChangeIsMadeAgain)
{
    const fs::path file = write("t.tbl", "# note\n41=A\n42=B\n8140=X\n");
    TableDocument document;
    document.keepJournalIn(dir / "journals");
    ASSERT_TRUE(document.open(file, {}));
    EXPECT_TRUE(document.journalPath().empty());   // nothing to journal yet

    GridSelection selection = selectOnly(0x50);
    for (const char16_t* ch : {u"h", u"i", u"\u0416"})
        ASSERT_EQ(TypeCharacter(document, selection, 0, ch, false), TypeOutcome::Typed);
    ASSERT_EQ(document.table().grid(0).cell(0x52), u"\u0416");
    document.endRun();
    EditCell(document, 0, 0x41, u"\U0001F600");
    selection = selectOnly(0x60);
    (void)FillCells(document, selection, 0, u"", u"1", u"abcdefghijklmnopqrstuvwxyz", u"Fill Cells");
    ClearCells(document, selection, 0, u"Clear");
    document.setList(TableList::LineBreaks, u"0A", u"Edit CRLF Codes", true);
    const std::u16string first = u"90";
    EXPECT_TRUE(document.addTableBlocks({first, u"", false}).changed);
    EXPECT_TRUE(document.addLexmoraCodes().changed);
    EXPECT_TRUE(document.addExtraList().changed);
    document.setList(TableList::ExtraList, u"41=Q", u"Edit Extra List", true);
    document.setCurrentTab(2);
    EXPECT_TRUE(document.changeType({u"91", u"", false}).changed);
    document.setCurrentTab(0);
    EXPECT_TRUE(document.dragTab(2).changed);
    document.setCodePageIndex(7);
    document.changeAsOneStep(u"Fill Table From Hit", [&] {
        EXPECT_TRUE(document.addTableBlocks({u"A0", u"", false}).changed);
        EditCell(document, document.table().GridOfTab(document.table().tabCount() - 1), 0x10, u"q");
    });
    (void)document.undo();
    (void)document.undo();
    (void)document.redo();
    document.setCurrentTab(1);
    EXPECT_TRUE(document.deleteActive().changed);
    ASSERT_FALSE(document.journalPath().empty());

    const auto found = findJournal(dir / "crash", document.fileName());
    EXPECT_FALSE(found.has_value());   // nothing crashed yet; the live journal is its editor's own
    (void)crash(document);
    const auto left = findJournal(dir / "crash", document.fileName());
    ASSERT_TRUE(left.has_value());
    EXPECT_FALSE(left->fileChanged);

    TableDocument recovered;
    recovered.keepJournalIn(dir / "journals2");
    TableDocument::Recovered result;
    std::string error;
    ASSERT_TRUE(recovered.recover(*left, result, &error)) << error;
    EXPECT_EQ(result.lost, 0U);
    EXPECT_FALSE(result.ontoCopy);
    EXPECT_TRUE(recovered.modified());
    EXPECT_EQ(recovered.table().CodePageIndex, document.table().CodePageIndex);
    EXPECT_EQ(recovered.fileBytes(65001), document.fileBytes(65001));
    EXPECT_FALSE(fs::exists(left->path));                 // replayed: it is the new journal's now
    EXPECT_FALSE(recovered.journalPath().empty());        // which would survive another crash

    // The history came back too: both undo to the file as it was, step for step.
    while (document.history().canUndo()) {
        ASSERT_TRUE(recovered.history().canUndo());
        (void)document.undo();
        (void)recovered.undo();
        EXPECT_EQ(recovered.fileBytes(65001), document.fileBytes(65001));
    }
    EXPECT_EQ(recovered.fileBytes(recovered.readCodePage()), read(file));
}

TEST_F(RecoveryJournalTest, ANormalEndLeavesNoJournal)
{
    const fs::path file = write("t.tbl", "41=A\n");
    fs::path journal;
    {
        TableDocument document;
        document.keepJournalIn(dir / "journals");
        ASSERT_TRUE(document.open(file, {}));
        EditCell(document, 0, 0x42, u"B");
        journal = document.journalPath();
        ASSERT_TRUE(fs::exists(journal));   // begun at once; its records follow within a second
        ASSERT_EQ(document.save(file, document.readCodePage(), false, {}), SaveOutcome::Saved);
        EXPECT_FALSE(fs::exists(journal));
        EditCell(document, 0, 0x43, u"C");
        journal = document.journalPath();
        ASSERT_TRUE(fs::exists(journal));
        document.newTable();   // and the same for open
        EXPECT_FALSE(fs::exists(journal));
        EditCell(document, 0, 0x41, u"A");   // no tab: nothing changes, nothing journaled
        EXPECT_TRUE(document.journalPath().empty());
        EXPECT_TRUE(document.addTableBlocks({u"", u"", false}).changed);
        journal = document.journalPath();
        ASSERT_TRUE(fs::exists(journal));   // an untitled table is journaled too
    }
    EXPECT_FALSE(fs::exists(journal));      // closing without saving, as asked
}

// Cut anywhere (the crash itself may cut it), a journal gives every whole record before the cut.
TEST_F(RecoveryJournalTest, AJournalCutAtAnyByteRecoversEveryWholeStep)
{
    const fs::path file = write("t.tbl", "41=A\n");
    TableDocument document;
    document.keepJournalIn(dir / "journals");
    ASSERT_TRUE(document.open(file, {}));
    for (int cell = 0x42; cell < 0x46; ++cell)
        EditCell(document, 0, cell, std::u16string(1, static_cast<char16_t>(cell)));
    document.syncJournal();
    const std::string whole = read(document.journalPath());
    const std::size_t records = static_cast<std::size_t>(std::count(whole.begin(), whole.end(), '\n')) - 2;
    ASSERT_EQ(records, 4U);

    const std::size_t headerEnd = whole.find('\n', whole.find('\n') + 1) + 1;
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        const fs::path left = crash(document, whole.substr(0, cut) + (cut == 0 ? " " : ""));
        const auto found = findJournal(dir / "crash", document.fileName());
        ASSERT_TRUE(found.has_value()) << cut;
        TableDocument recovered;
        TableDocument::Recovered result;
        std::string error;
        const bool ok = recovered.recover(*found, result, &error);
        ASSERT_EQ(ok, cut >= headerEnd) << cut;
        if (!ok) {
            EXPECT_FALSE(error.empty());
            fs::remove(left);
            continue;
        }
        const std::string kept = whole.substr(0, cut);
        const std::size_t wholeSteps = static_cast<std::size_t>(std::count(kept.begin(), kept.end(), '\n')) - 2;
        EXPECT_EQ(result.steps, wholeSteps) << cut;
        EXPECT_EQ(result.lost, kept.back() == '\n' ? 0U : 1U) << cut;
        for (std::size_t i = 0; i < 4; ++i) {
            const int cell = 0x42 + static_cast<int>(i);
            EXPECT_EQ(recovered.table().grid(0).cell(cell).empty(), i >= wholeSteps) << cut;
        }
    }

    // A garbled record in the middle ends what can be replayed; the rest is counted as lost.
    std::string garbled = whole;
    garbled[whole.find('\n', headerEnd) + 30] ^= 1;   // in the second step
    (void)crash(document, garbled);
    const auto again = findJournal(dir / "crash", document.fileName());
    ASSERT_TRUE(again.has_value());
    TableDocument recovered;
    TableDocument::Recovered result;
    ASSERT_TRUE(recovered.recover(*again, result));
    EXPECT_EQ(result.steps, 1U);
    EXPECT_EQ(result.lost, 3U);
}

TEST_F(RecoveryJournalTest, AFileChangedUnderneathGetsTheChangesOntoTheCopyOrNone)
{
    for (const bool small : {true, false}) {
        // A large file travels without its bytes.
        const std::string original = small ? "41=A\n" : "41=A\n" + std::string(1100000, '#') + "\n";
        const fs::path file = write("t.tbl", original);
        TableDocument document;
        document.keepJournalIn(dir / "journals");
        ASSERT_TRUE(document.open(file, {}));
        EditCell(document, 0, 0x42, u"B");
        const fs::path left = crash(document);
        write("t.tbl", "41=Z\n43=C\n");   // a git checkout while the editor lay dead

        const auto found = findJournal(dir / "crash", document.fileName());
        ASSERT_TRUE(found.has_value());
        EXPECT_TRUE(found->fileChanged);
        TableDocument recovered;
        TableDocument::Recovered result;
        std::string error;
        ASSERT_EQ(recovered.recover(*found, result, &error), small) << error;
        if (small) {
            EXPECT_TRUE(result.ontoCopy);
            EXPECT_EQ(recovered.table().grid(0).cell(0x41), u"A");
            EXPECT_EQ(recovered.table().grid(0).cell(0x42), u"B");
            EXPECT_TRUE(recovered.changedOnDisk());   // Save will ask before overwriting the new file
        } else {
            EXPECT_NE(error.find("changed on disk"), std::string::npos) << error;
            EXPECT_TRUE(fs::exists(left));            // kept for another try
            fs::remove(left);
        }
    }
}

// Another dialect's special codes set and removed in the window come back after a crash.
TEST_F(RecoveryJournalTest, SpecialCodesComeBackAfterACrash)
{
    const fs::path file = write("dialect.tbl", "48=H\r\n*FE\r\n/00=[END]\r\n");
    TableDocument document;
    document.keepJournalIn(dir / "journals");
    ASSERT_TRUE(document.open(file, {}));
    SpecialCode control;
    control.kind = SpecialKind::Control;
    control.text = u"<WAIT>";
    control.parameters = 2;
    ASSERT_TRUE(document.setCellSpecial(0, 0xF1, control));
    ASSERT_TRUE(document.setCellSpecial(0, 0xFE, std::nullopt));
    (void)crash(document);
    const auto left = findJournal(dir / "crash", document.fileName());
    ASSERT_TRUE(left.has_value());

    TableDocument recovered;
    TableDocument::Recovered result;
    std::string error;
    ASSERT_TRUE(recovered.recover(*left, result, &error)) << error;
    EXPECT_EQ(result.lost, 0U);
    EXPECT_EQ(recovered.table().specialCodes(), document.table().specialCodes());
    EXPECT_EQ(recovered.fileBytes(1251), "48=H\r\n/00=[END]\r\n$F1=<WAIT>,2\r\n");
}

} // namespace
} // namespace tabrix
