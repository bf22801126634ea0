// check: one fixture holding one of each finding, and the reader's own verdict on ignored lines.

#include "use/table_check.h"
#include "document/table_document.h"
#include "text/utf.h"
#include "use_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace tabrix::testing {
namespace {

std::string fixturePath()
{
    return std::string(TABRIX_SOURCE_DIR) + "/tests/data/use/surprises.tbl";
}

struct Expected {
    int line;
    FindingKind kind;
    std::u16string code;
    std::u16string inMessage;   // a piece of the message that names the reason
};

TEST(Check, FindsOneOfEachKindOnItsLine)
{
    TableDocument document;
    TableFile file;
    std::string error;
    ASSERT_TRUE(document.open(fixturePath(), {}, &error, &file)) << error;
    const std::vector<Finding> findings = checkTable(document.table(), &file);

    const std::vector<Expected> expected{
        {4, FindingKind::IgnoredLine, u"", u"comment"},
        {5, FindingKind::IgnoredLine, u"", u"blank"},
        {6, FindingKind::IgnoredLine, u"", u"odd number of digits"},
        {7, FindingKind::IgnoredLine, u"", u"no code before"},
        {8, FindingKind::IgnoredLine, u"", u"another tool's syntax"},
        {9, FindingKind::IgnoredLine, u"", u"\"Z\", which is not a hexadecimal digit"},
        {10, FindingKind::DuplicateCode, u"41", u"(first on line 2): the Extra List line \"41=C\" is not used"},
        {11, FindingKind::SharedText, u"8140", u"encoding writes 41"},
        {12, FindingKind::PrefixCode, u"81", u"begins the longer code 8140"},
        {13, FindingKind::ControlCharacter, u"43", u"U+0009"},
        {15, FindingKind::BadControlCode, u"", u"\"0D 0\" is not a code"},
        {16, FindingKind::ShadowedCode, u"00", u"string terminator"},
        {17, FindingKind::LongCode, u"0102030405", u"longer than 4 bytes"},
        {20, FindingKind::IgnoredLine, u"", u"after \"ends\""},
        {21, FindingKind::IgnoredLine, u"", u"after \"ends\""},
    };
    ASSERT_EQ(findings.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("finding " + std::to_string(i) + ": " + toUtf8(findings[i].message));
        EXPECT_EQ(findings[i].line, expected[i].line);
        EXPECT_EQ(findings[i].kind, expected[i].kind);
        EXPECT_EQ(toUtf8(findings[i].code), toUtf8(expected[i].code));
        EXPECT_NE(findings[i].message.find(expected[i].inMessage), std::u16string::npos);
    }
    // The ignored line is quoted whole; a finding about a cell says where the cell is.
    EXPECT_EQ(findings[1].text, u"41 = A");
    EXPECT_EQ(document.table().tabCaption(findings[7].tab), u"81**");
    EXPECT_EQ(findings[7].cell, 0x40);
    EXPECT_EQ(document.table().tabCaption(findings[6].tab), u"**");   // the duplicate shows the cell that keeps the code
    EXPECT_EQ(findings[6].cell, 0x41);
}

TEST(Check, WithoutTheFileFindsTheSameInTheTableWithoutLines)
{
    TableDocument document;
    ASSERT_TRUE(document.open(fixturePath(), {}));
    const std::vector<Finding> findings = checkTable(document.table());
    ASSERT_EQ(findings.size(), 7U);
    for (const Finding& finding : findings) {
        EXPECT_EQ(finding.line, 0);
        EXPECT_NE(finding.kind, FindingKind::IgnoredLine);
    }
}

TEST(Check, CleanTableHasNoFindings)
{
    const auto table = tableOf({u"41=A", u"42=B", u"8140=\u3042", u"0D 0A", u"ends", u"00"});
    EXPECT_TRUE(checkTable(*table).empty());
}

// Shift-JIS read as 1251 keeps its letters but shows C1 controls; UTF-8 read as 1252 the same.
TEST(Check, TextsThatLookReadInTheWrongCodePageAreOneFinding)
{
    struct Case {
        const char* name;
        std::vector<std::u16string> lines;
        bool found;
    };
    const std::vector<Case> cases{
        {"C1 controls", {u"8140=\u0082\u00A0", u"8141=\u0082\u00A2", u"8142=\u0083\u0041", u"41=A"}, true},
        {"private use", {u"80=\uE001", u"81=\uE002", u"82=\uE003", u"83=\u0416"}, true},
        {"replacement characters", {u"80=\uFFFD", u"81=\uFFFD", u"82=\uFFFD"}, true},
        {"letters", {u"80=\u0416", u"81=\u3042", u"82=\u00E9"}, false},
        // A game's own icons in the private-use area, a few among many letters.
        {"a few icons", {u"80=\uE001", u"81=\uE002", u"82=\uE003", u"83=\u0410\u0411\u0412\u0413\u0414\u0415"
                                                                       u"\u0416\u0417\u0418\u0419\u041A\u041B"
                                                                       u"\u041C\u041D\u041E\u041F\u0420\u0421"
                                                                       u"\u0422\u0423\u0424\u0425\u0426\u0427"
                                                                       u"\u0428\u0429\u042A\u042B\u042C\u042D"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int wrong = 0;
        for (const Finding& finding : checkTable(*tableOf(c.lines)))
            wrong += finding.kind == FindingKind::WrongCodePage ? 1 : 0;
        EXPECT_EQ(wrong, c.found ? 1 : 0);
    }
}

TEST(Check, ReportsAsIgnoredExactlyWhatTheReaderIgnores)
{
    const std::vector<std::u16string> lines{
        u"41=A", u"0a=B", u"8a40=X", u"818a=X", u"0a00=Q", u"41=", u"3D==", u"41 = A", u"123=X", u"=A", u"ZZ=A",
        u"0D 0A", u"0d 0a", u"# note", u"ends", u"ENDS", u" ends", u"*FE", u"\u0416=A", u"41=\u0416"};
    for (const bool littleEndian : {false, true}) {
        for (const std::u16string& line : lines) {
            SCOPED_TRACE(toUtf8(line) + (littleEndian ? " (little-endian)" : ""));
            const auto table = tableOf({line}, littleEndian);
            TableFile file;
            file.lines.push_back(line);
            bool reportedIgnored = false;
            for (const Finding& finding : checkTable(*table, &file))
                reportedIgnored = reportedIgnored || finding.kind == FindingKind::IgnoredLine;
            EXPECT_EQ(reportedIgnored, table->tabCount() == 0);
        }
    }
}

TEST(Check, LineNumbersCountTheIdentifierLineAndEveryLineEnding)
{
    for (const std::string& bytes : {std::string("cp1251\r\n41=A\r\n41=B\r\n"), std::string("41=A\n41=B\n"),
                                     std::string("\xEF\xBB\xBF" "41=A\r41=B\r")}) {
        const std::string path = ::testing::TempDir() + "tabrix_check_lines.tbl";
        std::ofstream(path, std::ios::binary) << bytes;
        TableDocument document;
        TableFile file;
        ASSERT_TRUE(document.open(path, {}, nullptr, &file));
        const std::vector<Finding> findings = checkTable(document.table(), &file);
        ASSERT_EQ(findings.size(), 1U);
        EXPECT_EQ(findings[0].line, bytes.starts_with("cp") ? 3 : 2) << bytes;
        std::remove(path.c_str());
    }
}

// Texts a translator may not have meant, and codes whose bytes read two ways.
TEST(Check, FindsEmptyTextsSpacesAtTheEdgesAndAmbiguousCodes)
{
    struct Case {
        const char* name;
        std::vector<std::u16string> lines;
        std::vector<std::pair<FindingKind, std::u16string>> found;   // kind and code
        std::u16string inMessage;
    };
    const std::vector<Case> cases{
        {"empty text", {u"41=A", u"42="}, {{FindingKind::EmptyText, u"42"}}, u"reads it as nothing"},
        {"spaces", {u"20= ", u"41=A ", u"42= B", u"43=C"},
         {{FindingKind::SpaceAtEdge, u"41"}, {FindingKind::SpaceAtEdge, u"42"}}, u"\" B\", begins with a space"},
        {"a code and the code it begins", {u"41=A", u"42=B", u"4142=X"}, {{FindingKind::PrefixCode, u"41"},
                                                                         {FindingKind::AmbiguousCodes, u"4142"}},
         u"the bytes 41 42 are 4142 and also 41 + 42"},
        {"one level deeper", {u"01=a", u"0102=b", u"0203=c", u"03=d"},
         {{FindingKind::PrefixCode, u"01"}, {FindingKind::AmbiguousCodes, u"0102"}}, u"0102 + 03 and also 01 + 0203"},
        // 81 begins 8140, but no code begins with the 40 left over: every run reads one way.
        {"a prefix that decodes uniquely", {u"81=P", u"8140=X", u"41=A"}, {{FindingKind::PrefixCode, u"81"}}, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Finding> findings = checkTable(*tableOf(c.lines));
        std::vector<std::pair<FindingKind, std::u16string>> found;
        for (const Finding& finding : findings)
            found.emplace_back(finding.kind, finding.code);
        EXPECT_EQ(found, c.found);
        if (!findings.empty()) {
            EXPECT_NE(findings.back().message.find(c.inMessage), std::u16string::npos) << toUtf8(findings.back().message);
        }
    }
}

// An empty entry defines its cell: a later entry with a text takes the cell, a second empty one
// is a duplicate.
TEST(Check, AnEmptyEntryIsTheLineOfItsCell)
{
    const std::vector<std::u16string> lines{u"45=", u"45=E", u"46=", u"46="};
    const auto table = tableOf(lines);
    TableFile file;
    for (const std::u16string& line : lines)
        file.lines.push_back(line);
    std::vector<std::pair<int, FindingKind>> found;
    for (const Finding& finding : checkTable(*table, &file))
        found.emplace_back(finding.line, finding.kind);
    EXPECT_EQ(found, (std::vector<std::pair<int, FindingKind>>{{3, FindingKind::EmptyText}, {4, FindingKind::DuplicateCode}}));
}

} // namespace
} // namespace tabrix::testing
