// Saving keeps the file's layout: what no edit touched comes back byte for byte, and a file in the
// rewriting writer's form stays in that form whatever is edited.

#include "commands/cell_commands.h"
#include "document/hex.h"
#include "document/table_document.h"
#include "document/table_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>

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

class Layout : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::path(::testing::TempDir()) / ("tabrix_layout_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Opens the bytes as a table file.
    void open(TableDocument& document, const std::string& bytes)
    {
        const fs::path file = dir / "t.tbl";
        std::ofstream(file, std::ios::binary) << bytes;
        std::string error;
        ASSERT_TRUE(document.open(file, {}, &error)) << error;
    }

    fs::path dir;
};

int tabOf(const TableDocument& document, std::u16string_view caption)
{
    return document.table().findTab(caption);
}

int gridOf(const TableDocument& document, std::u16string_view caption)
{
    return document.table().GridOfTab(tabOf(document, caption));
}

// A file, an edit, and the bytes the save writes.
struct LayoutCase {
    const char* name;
    std::string file;
    std::function<void(TableDocument&)> edit;
    std::string saved;
};

TEST_F(Layout, EditsChangeOnlyTheirLines)
{
    const std::string real = "; font of the title screen\n"
                             "/FF=<END>\n"
                             "41=A\n"
                             "42=B\r\n"
                             "$E0=[Color],2\n"
                             "8140=X\n"
                             "8141=Y";   // no break after the last line
    const LayoutCase cases[] = {
        {"Unchanged", real, [](TableDocument&) {}, real},
        {"OneCellChanged", real, [](TableDocument& d) { EditCell(d, gridOf(d, u"**"), 0x42, u"b"); },
         "; font of the title screen\n/FF=<END>\n41=A\n42=b\r\n$E0=[Color],2\n8140=X\n8141=Y"},
        {"CellEmptied", real, [](TableDocument& d) { EditCell(d, gridOf(d, u"81**"), 0x41, u""); },
         "; font of the title screen\n/FF=<END>\n41=A\n42=B\r\n$E0=[Color],2\n8140=X"},
        {"NewCellAfterTheNearestLowerCode", real, [](TableDocument& d) { EditCell(d, gridOf(d, u"**"), 0x43, u"C"); },
         "; font of the title screen\n/FF=<END>\n41=A\n42=B\r\n43=C\n$E0=[Color],2\n8140=X\n8141=Y"},
        {"NewCellBeforeTheNearestHigher", real, [](TableDocument& d) { EditCell(d, gridOf(d, u"**"), 0x20, u" "); },
         "; font of the title screen\n/FF=<END>\n20= \n41=A\n42=B\r\n$E0=[Color],2\n8140=X\n8141=Y"},
        {"NewBlockAfterTheBlockBeforeIt", real,
         [](TableDocument& d) {
             d.setCurrentTab(0);
             ASSERT_TRUE(d.addTableBlocks({u"82", u"", false}).changed);
             EditCell(d, gridOf(d, u"82**"), 0x40, u"Z");
         },
         "; font of the title screen\n/FF=<END>\n41=A\n42=B\r\n$E0=[Color],2\n8140=X\n8141=Y\n8240=Z"},
        {"ChangeTypeRewritesTheCodesInPlace", real,
         [](TableDocument& d) {
             d.setCurrentTab(tabOf(d, u"81**"));
             ASSERT_TRUE(d.changeType({u"83", u"", false}).changed);
         },
         "; font of the title screen\n/FF=<END>\n41=A\n42=B\r\n$E0=[Color],2\n8340=X\n8341=Y"},
        {"DeletingATabRemovesItsLines", real,
         [](TableDocument& d) {
             d.setCurrentTab(tabOf(d, u"**"));
             ASSERT_TRUE(d.deleteActive().changed);
         },
         "; font of the title screen\n/FF=<END>\n$E0=[Color],2\n8140=X\n8141=Y"},
        {"DraggingATabMovesItsLines", "41=A\n# between\n8140=X\n",
         [](TableDocument& d) {
             d.setCurrentTab(tabOf(d, u"81**"));
             ASSERT_TRUE(d.dragTab(0).changed);
         },
         "8140=X\n# between\n41=A\n"},
        {"LowerCaseCodesStayLowerCase", "8a40=X\n8a41=Y\n",
         [](TableDocument& d) { EditCell(d, gridOf(d, u"8A**"), 0x42, u"Z"); }, "8a40=X\n8a41=Y\n8a42=Z\n"},
        {"ListsKeepTheirLinesAndPlaces", "41=A\n41=dup\n0A\n# note\nends\n00\n",
         [](TableDocument& d) {
             d.setList(TableList::ExtraList, u"41=dup\r\n41=two\r\n", u"Edit", false);
             d.setList(TableList::Terminators, u"00\r\nFF\r\n", u"Edit", false);
         },
         "41=A\n41=dup\n41=two\n0A\n# note\nends\n00\nFF\n"},
        // Lines of blocks taking turns, as scripts write tables: each line stays where it was.
        {"InterleavedBlocksKeepTheirOrder", "8140=X\n41=A\n8142=Z\n42=B\n",
         [](TableDocument& d) {
             EditCell(d, gridOf(d, u"81**"), 0x41, u"Y");
             EditCell(d, gridOf(d, u"**"), 0x43, u"C");
             EditCell(d, gridOf(d, u"**"), 0x42, u"");
         },
         "8140=X\n8141=Y\n41=A\n8142=Z\n43=C\n"},
        {"DescendingCodesTakeANewLowestCodeBeforeTheLowest", "42=B\n41=A\n",
         [](TableDocument& d) { EditCell(d, 0, 0x40, u"@"); }, "42=B\n40=@\n41=A\n"},
        {"AMixedCaseCodeKeepsItsSpelling", "8A4b=X\n8A4C=Z\n",
         [](TableDocument& d) { EditCell(d, 0, 0x4B, u"Y"); }, "8A4b=Y\n8A4C=Z\n"},
        {"AnEmptyEntryFilledLaterIsKeptAsItStands", "45=\n45=E\n", [](TableDocument&) {}, "45=\n45=E\n"},
        {"AnEmptyEntryGivenATextChangesItsOwnLine", "41=A\n# gap\n4a=\n43=C\n",
         [](TableDocument& d) { EditCell(d, 0, 0x4A, u"J"); }, "41=A\n# gap\n4a=J\n43=C\n"},
        {"AnEmptyEntryFilledLaterStaysWhenItsCellChanges", "45=\n45=E\n",
         [](TableDocument& d) { EditCell(d, 0, 0x45, u"F"); }, "45=\n45=F\n"},
        {"AnEmptyEntryClearedLosesItsLine", "41=A\n42=\n43=C\n",
         [](TableDocument& d) { EditCell(d, 0, 0x42, u""); }, "41=A\n43=C\n"},
        // Detection finds 932 without it, and there are no Lexmora codes: the line stays all the same.
        {"TheFilesIdentifierLineStays", "cp932\r\n8140=\x81\x40\r\n",
         [](TableDocument& d) { EditCell(d, 0, 0x41, u"\u3001"); }, "cp932\r\n8140=\x81\x40\r\n8141=\x81\x41\r\n"},
        {"TheFilesIdentifierLineStaysWhenTheLexmoraCodesGo", "cp1251\n41=A\n0A\nends\n",
         [](TableDocument& d) {
             d.setCurrentTab(tabOf(d, u"Lexmora Codes"));
             ASSERT_TRUE(d.deleteActive().changed);
         },
         "cp1251\n41=A\n"},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        TableDocument document;
        open(document, c.file);
        c.edit(document);
        EXPECT_EQ(document.fileBytes(document.readCodePage()), c.saved);
    }
}

TEST_F(Layout, ASaveMapsTheNextSaveToTheFileWritten)
{
    TableDocument document;
    open(document, "# keep\n41=A\n");
    EditCell(document, 0, 0x42, u"B");
    const fs::path file = dir / "t.tbl";
    ASSERT_EQ(document.save(file, 1251, false, {}), SaveOutcome::Saved);
    EditCell(document, 0, 0x41, u"a");
    EXPECT_EQ(document.fileBytes(1251), "# keep\n41=a\n42=B\n");
    document.setOptions(keepingNoLayout());
    EXPECT_EQ(document.fileBytes(1251), "41=a\r\n42=B\r\n");
}

TEST_F(Layout, ACodeWrittenWithoutLettersIsNoLowerCaseCodeForTheNextSave)
{
    // 8040 goes in beside the lower-case 804a; written, it is spelled neither way, so a code put
    // before it later is spelled as the writer spells codes.
    TableDocument document;
    open(document, "804a=J\n");
    EditCell(document, 0, 0x40, u"@");
    ASSERT_EQ(document.save(dir / "t.tbl", 1251, false, {}), SaveOutcome::Saved);
    EditCell(document, 0, 0x3A, u":");
    EXPECT_EQ(document.fileBytes(1251), "803A=:\n8040=@\n804a=J\n");
}

TEST_F(Layout, CharactersOfKeptLinesThatTheCodePageCannotHoldAreAskedAbout)
{
    TableDocument document;
    open(document, "cp932\r\n# \x82\xA0\r\n41=A\r\n");   // a comment holding あ
    TLCA asked;
    const auto answer = [&](ModalResult result) {
        return [&asked, result](TLCA& lost, bool) {
            asked = lost;
            return result;
        };
    };
    const fs::path target = dir / "out.tbl";
    EXPECT_EQ(document.save(target, 1252, false, answer(ModalResult::No)), SaveOutcome::Declined);
    EXPECT_EQ(asked, (TLCA{{u"Line", u"2", u"\u3042"}}));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(document.save(target, 932, false, {}), SaveOutcome::Saved);   // its own code page holds it
}

// ---- the invariant: a file in the rewriting form stays in it ------------------------------------------------

class RandomTables {
public:
    explicit RandomTables(unsigned seed) : m_random(seed) {}

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    std::u16string text()
    {
        static constexpr std::u16string_view letters = u"ABCxyz\u0416\u042F\u0430 =";
        std::u16string t;
        for (int n = 1 + below(3); n > 0; --n)
            t += letters[static_cast<std::size_t>(below(static_cast<int>(letters.size())))];
        return t;
    }
    std::u16string caption() { return below(4) == 0 ? u"**" : hexByte(0x80 + below(12)) + u"**"; }

    // One random edit of any kind, through the document as the editor makes it.
    void edit(TableDocument& d)
    {
        const TableModel& t = d.table();
        const int tab = t.tabCount() == 0 ? -1 : below(t.tabCount());
        switch (below(11)) {
        case 0:
        case 1:
        case 2:
            if (tab >= 0 && t.isBlockTab(tab))
                EditCell(d, t.GridOfTab(tab), below(256), below(4) == 0 ? u"" : text());
            break;
        case 3: {
            const std::u16string c = caption();
            if (tab >= 0)
                d.setCurrentTab(tab);
            (void)d.addTableBlocks({std::u16string_view(c).substr(0, c.size() - 2), u"", false});
            break;
        }
        case 4:
            if (tab >= 0) {
                d.setCurrentTab(tab);
                (void)d.deleteActive();
            }
            break;
        case 5:
            if (tab >= 0) {
                d.setCurrentTab(tab);
                const std::u16string c = caption();
                (void)d.changeType({std::u16string_view(c).substr(0, c.size() - 2), u"", false});
            }
            break;
        case 6:
            if (tab >= 0) {
                d.setCurrentTab(tab);
                (void)d.dragTab(below(t.tabCount()));
            }
            break;
        case 7:
            if (t.ExtraListTabIndex() == -1) {
                (void)d.addExtraList();
            } else {
                std::u16string extra = t.OtherMemo();
                if (below(2) == 0 && !extra.empty())
                    extra = extra.substr(extra.find(u'\n') + 1);
                else
                    extra += hexByte(below(256)) + u"=" + text() + u"\r\n";
                d.setList(TableList::ExtraList, extra, u"Edit Extra List", false);
            }
            break;
        case 8:
            if (t.LexmoraTabIndex() == -1) {
                (void)d.addLexmoraCodes();
            } else {
                const TableList list = below(2) == 0 ? TableList::LineBreaks : TableList::Terminators;
                std::u16string codes = listText(t, list);
                if (below(2) == 0 && !codes.empty())
                    codes = codes.substr(0, codes.rfind(u'\n', codes.size() - 2) + 1);
                else
                    codes += hexByte(below(256)) + u"\r\n";
                d.setList(list, codes, u"Edit Codes", false);
            }
            break;
        case 9:
            (void)d.undo();
            break;
        case 10:
            if (tab >= 0 && t.isBlockTab(tab)) {
                GridSelection selection;
                for (int c = 0; c < 256; c += 1 + below(40))
                    selection.RealSelected[static_cast<std::size_t>(c)] = true;
                ClearCells(d, selection, t.GridOfTab(tab), u"Clear");
            }
            break;
        }
    }

private:
    std::mt19937 m_random;
};

TEST_F(Layout, AFileInTheRewritingFormStaysInItThroughAnyEdits)
{
    int checked = 0;
    for (const std::uint16_t codePage : {std::uint16_t(1251), std::uint16_t(65001)}) {
        for (unsigned seed = 1; seed <= 150; ++seed) {
            SCOPED_TRACE("code page " + std::to_string(codePage) + ", seed " + std::to_string(seed));
            RandomTables random(seed);
            // A table made by edits, written by the rewriting writer: a file in its form.
            TableDocument made;
            made.newTable();
            for (int i = 0; i < 12; ++i)
                random.edit(made);
            const std::string file = TableFileBytes(made.table(), codePage);

            TableDocument document;
            open(document, file);
            if (TableFileBytes(document.table(), codePage) != file)
                continue;   // read back otherwise (a block that holds no cell): no file of that form
            ASSERT_EQ(document.fileBytes(codePage), file);
            ++checked;
            // The file's own identifier line stays while the code page does, whatever the table
            // needs: the rewriting writer leaves it out once the Lexmora codes are gone.
            const std::string ownHead = file.starts_with("cp") ? file.substr(0, file.find('\n') + 1) : std::string();
            for (int i = 0; i < 10; ++i) {
                random.edit(document);
                std::string expected = TableFileBytes(document.table(), codePage);
                if (!ownHead.empty() && !expected.starts_with("cp"))
                    expected.insert(0, ownHead);
                ASSERT_EQ(document.fileBytes(codePage), expected) << "edit " << i;
            }
        }
    }
    EXPECT_GT(checked, 150);   // most random tables make such a file
}

} // namespace
} // namespace tabrix
