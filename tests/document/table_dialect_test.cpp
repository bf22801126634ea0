// Other tools' table dialects: what their lines mean, which dialect a file is in, how a special
// code is spelled, and a file in one of them kept, changed and converted through the document.

#include "document/table_dialect.h"
#include "document/table_document.h"

#include <gtest/gtest.h>

#include <fstream>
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


struct LineCase {
    LineCase(const char* name, TableDialect dialect, std::u16string line, LineMeaning meaning,
             SpecialKind kind = SpecialKind::End, std::u16string code = {}, std::u16string text = {}, int parameters = 0,
             std::u16string target = {})
        : name(name), dialect(dialect), line(std::move(line)), meaning(meaning), kind(kind), code(std::move(code)),
          text(std::move(text)), parameters(parameters), target(std::move(target))
    {
    }
    const char* name;
    TableDialect dialect;
    std::u16string line;
    LineMeaning meaning;
    SpecialKind kind;
    std::u16string code;
    std::u16string text;
    int parameters;
    std::u16string target;
};

class DialectLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(DialectLineTest, ReadsWhatTheLineMeans)
{
    const LineCase& c = GetParam();
    const DialectLine read = readDialectLine(c.line, c.dialect);
    ASSERT_EQ(read.meaning, c.meaning) << std::string(c.line.begin(), c.line.end());
    if (c.meaning != LineMeaning::Special)
        return;
    EXPECT_EQ(read.special.kind, c.kind);
    EXPECT_EQ(read.special.code, c.code);
    EXPECT_EQ(read.special.text, c.text);
    EXPECT_EQ(read.special.parameters, c.parameters);
    EXPECT_EQ(read.special.target, c.target);
}

using K = SpecialKind;
using M = LineMeaning;
constexpr TableDialect TL = TableDialect::TableLib;

INSTANTIATE_TEST_SUITE_P(
    Dialects, DialectLineTest,
    ::testing::Values(
        LineCase{"EndWithText", TL, u"/00=[END]", M::Special, K::End, u"00", u"[END]"},
        LineCase{"EndLowerCase", TL, u"/ff", M::Special, K::End, u"FF", u""},
        LineCase{"EndWithoutBytes", TL, u"/<end>", M::Special, K::End, u"", u"<end>"},
        LineCase{"LineBreak", TL, u"*FE", M::Special, K::LineBreak, u"FE", u""},
        LineCase{"LineBreakWithText", TL, u"*00f7=\\n", M::Special, K::LineBreak, u"00F7", u"\\n"},
        LineCase{"Control", TL, u"$F0=<COLOR>,1", M::Special, K::Control, u"F0", u"<COLOR>", 1},
        LineCase{"ControlLabelHoldsEquals", TL, u"$D3=<warp=>,2", M::Special, K::Control, u"D3", u"<warp=>", 2},
        LineCase{"ControlNamedParameter", TL, u"$f0=[area],id", M::Special, K::Control, u"F0", u"[area]", 1},
        LineCase{"ControlWithoutParameters", TL, u"$fe=[nl]\\n", M::Special, K::Control, u"FE", u"[nl]\\n", 0},
        LineCase{"Switch", TL, u"!F8=[kanji],2", M::Special, K::Switch, u"F8", u"", 2, u"kanji"},
        LineCase{"SwitchUntilAgain", TL, u"!F9=kana,-1", M::Special, K::Switch, u"F9", u"", -1, u"kana"},
        LineCase{"AbcdeControl", TableDialect::Abcde, u"!11=<[E]>,1", M::Special, K::Control, u"11", u"<[E]>", 1},
        LineCase{"AbcdeSwitch", TableDialect::Abcde, u"!F8=,<@kanji>:0", M::Special, K::Switch, u"F8", u"", 0, u"kanji"},
        LineCase{"HexEditorControl", TableDialect::HexEditor, u"$F0=2", M::Special, K::Control, u"F0", u"", 2},
        LineCase{"HexEditorDakuten", TableDialect::HexEditor, u"!DE", M::Mark},
        LineCase{"TableId", TL, u"@kanji", M::TableId},
        LineCase{"HeaderIsNoId", TL, u"@ctrl FF=3", M::Foreign},
        LineCase{"Comment", TL, u"# colours", M::Comment},
        LineCase{"HashIsForeignToHexEditors", TableDialect::HexEditor, u"# colours", M::Foreign},
        LineCase{"OddDigits", TL, u"/0=x", M::Malformed},
        LineCase{"SwitchWithoutCount", TL, u"!F8=[kanji]", M::Malformed},
        LineCase{"NoCode", TL, u"!=08", M::Malformed},
        LineCase{"ArmipsHasNoControls", TableDialect::Armips, u"$F0=<C>,1", M::Foreign},
        LineCase{"LexmoraReadsNone", TableDialect::Lexmora, u"/00=[END]", M::Foreign}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(DetectDialect, FromTheSyntaxTheLinesUse)
{
    const struct {
        std::u16string text;
        TableDialect dialect;
    } cases[] = {
        {u"41=A\n42=B\n", TableDialect::Lexmora},
        {u"41=A\n0A\nends\nFF\n", TableDialect::Lexmora},
        {u"41=A\n/00=[END]\n", TableDialect::TableLib},
        {u"41=A\n$F0=<COLOR>,1\n@main\n", TableDialect::TableLib},
        {u"41=A\n!11=<[E]>,1\n!14=<[S]>,1\n/00\n", TableDialect::Abcde},
        {u"41=A\n$F0=2\n$F1=1\n/FF\n", TableDialect::HexEditor},
    };
    for (const auto& c : cases)
        EXPECT_EQ(detectDialect(LineList::fromText(c.text)), c.dialect) << std::string(c.text.begin(), c.text.end());
}

// What a dialect can say comes back as it was written; what it cannot is named.
TEST(SpellSpecial, ReadsBackInEveryDialectThatCanSayIt)
{
    const SpecialCode codes[] = {
        {K::End, u"00", u"[END]", 0, {}, {}, 0},      {K::End, u"FF", u"", 0, {}, {}, 0},
        {K::LineBreak, u"FE", u"", 0, {}, {}, 0},     {K::Control, u"F0", u"<COLOR>", 1, {}, {}, 0},
        {K::Control, u"F1", u"", 2, {}, {}, 0},       {K::Switch, u"F8", u"", -1, u"kanji", {}, 0},
    };
    for (const TableDialect dialect : kTableDialects) {
        for (const SpecialCode& code : codes) {
            std::u16string lost;
            const std::optional<std::u16string> line = spellSpecial(code, dialect, &lost);
            if (!line) {
                EXPECT_FALSE(lost.empty());
                continue;
            }
            const DialectLine read = readDialectLine(*line, dialect);
            ASSERT_EQ(read.meaning, LineMeaning::Special) << dialectName(dialect) << ": " << std::string(line->begin(), line->end());
            EXPECT_EQ(read.special, code) << dialectName(dialect);
        }
    }
    EXPECT_FALSE(spellSpecial(codes[3], TableDialect::Armips));
    EXPECT_EQ(*spellSpecial(codes[3], TableDialect::Abcde), u"!F0=<COLOR>,1");
    EXPECT_EQ(*spellSpecial(codes[5], TableDialect::Abcde), u"!F8=,<@kanji>:-1");
}

class DialectDocumentTest : public ::testing::Test {
protected:
    std::filesystem::path write(const std::string& bytes)
    {
        const auto path = std::filesystem::path(::testing::TempDir()) / ("tabrix_dialect_" + std::to_string(::getpid()) + ".tbl");
        std::ofstream(path, std::ios::binary) << bytes;
        m_file = path;
        return path;
    }
    void TearDown() override { std::filesystem::remove(m_file); }
    std::filesystem::path m_file;
};

TEST_F(DialectDocumentTest, KeepsChangesAndConvertsTheSpecialLines)
{
    const std::string file = "@main\r\n48=H\r\n# colours\r\n*FE\r\n$F0=<COLOR>,1\r\n/00=[END]\r\n@kanji\r\n8140=X\r\n";
    TableDocument document;
    ASSERT_TRUE(document.open(write(file), {1251, false, std::nullopt}));
    EXPECT_EQ(document.dialect(), TableDialect::TableLib);
    EXPECT_TRUE(document.dialectDetected());
    const TableModel& table = document.table();
    ASSERT_EQ(table.specialCodes().size(), 3U);
    EXPECT_EQ(table.firstTableId(), u"main");
    ASSERT_EQ(table.furtherTables().size(), 1U);
    EXPECT_EQ(table.furtherTables()[0].entries[0].code, u"8140");
    EXPECT_EQ(document.ignoredLines(), std::vector<int>{3});   // the comment alone is no part of the table
    EXPECT_EQ(document.fileBytes(1251), file);

    // Read as Lexmora, the same lines are kept unread.
    TableDocument lexmora;
    ASSERT_TRUE(lexmora.open(m_file, {1251, false, TableDialect::Lexmora}));
    EXPECT_TRUE(lexmora.table().specialCodes().empty());
    EXPECT_EQ(lexmora.fileBytes(1251), file);

    // Another dialect spells every special code its way, in its place.
    ASSERT_TRUE(document.dialectLosses(TableDialect::Abcde).empty());
    document.setDialect(TableDialect::Abcde);
    EXPECT_TRUE(document.modified());
    EXPECT_EQ(document.fileBytes(1251),
              "@main\r\n48=H\r\n# colours\r\n*FE\r\n!F0=<COLOR>,1\r\n/00=[END]\r\n@kanji\r\n8140=X\r\n");
    // The classic editors have no labels, and one table a file: what they cannot say goes, the
    // codes stay.
    EXPECT_EQ(document.dialectLosses(TableDialect::HexEditor).size(), 4U);   // a label, a text, two tables
    document.setDialect(TableDialect::HexEditor);
    EXPECT_EQ(document.fileBytes(1251), "48=H\r\n# colours\r\n*FE\r\n$F0=1\r\n/00\r\n");
}

TEST_F(DialectDocumentTest, TheRewritingSaveWritesTheSpecialCodesAndTables)
{
    TableDocument document;
    ASSERT_TRUE(document.open(write("/00=[END]\n48=H\n@kana\n8140=X\n!F8=[kana],1\n"), {1251, false, std::nullopt}));
    document.setOptions(keepingNoLayout());
    EXPECT_EQ(document.fileBytes(1251), "48=H\r\n/00=[END]\r\n@kana\r\n8140=X\r\n!F8=[kana],1\r\n");
}

// A cell made a special code, changed and made plain again: one step each, written in the
// table's dialect in its place, and undone.
TEST_F(DialectDocumentTest, CellsBecomeSpecialCodesStepByStep)
{
    const std::string file = "48=H\r\n*FE\r\n/00=[END]\r\n";
    TableDocument document;
    ASSERT_TRUE(document.open(write(file), {1251, false, std::nullopt}));
    SpecialCode end;
    end.kind = SpecialKind::End;
    end.text = u"<end>";
    ASSERT_TRUE(document.setCellSpecial(0, 0x00, end));   // changed in its place
    SpecialCode control;
    control.kind = SpecialKind::Control;
    control.text = u"<WAIT>";
    control.parameters = 2;
    ASSERT_TRUE(document.setCellSpecial(0, 0xF1, control));   // new: after the others
    ASSERT_TRUE(document.setCellSpecial(0, 0xFE, std::nullopt));
    EXPECT_TRUE(document.modified());
    EXPECT_EQ(document.history().stepCount(), 3U);
    EXPECT_EQ(document.fileBytes(1251), "48=H\r\n/00=<end>\r\n$F1=<WAIT>,2\r\n");
    while (document.history().canUndo())
        (void)document.undo();
    EXPECT_FALSE(document.modified());
    EXPECT_EQ(document.fileBytes(1251), file);

    // A dialect that cannot say it is refused, and nothing changes.
    document.setDialect(TableDialect::Armips);
    const std::size_t steps = document.history().stepCount();
    EXPECT_FALSE(document.setCellSpecial(0, 0xF1, control));
    EXPECT_EQ(document.history().stepCount(), steps);
}

} // namespace
} // namespace tabrix
