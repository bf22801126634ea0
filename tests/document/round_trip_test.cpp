// A table written and read again keeps every entry, its code lists and its Extra List.

#include "document/hex.h"
#include "document/table_model.h"
#include "document/table_reader.h"
#include "document/table_writer.h"
#include "text/cp_string_list.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>

namespace tabrix {
namespace {

namespace fs = std::filesystem;
using Entries = std::multiset<std::pair<std::u16string, std::u16string>>;   // code, text

std::vector<std::u16string> nonEmptyLines(std::u16string_view text)
{
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string_view::npos)
            end = text.size();
        if (end > start)
            lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Every entry of the table, wherever it stands: in a block or on the Extra List. Without the
// empty entries unless asked: a later entry for the same code may make one redundant.
Entries entriesOf(const TableModel& table, bool withEmptyEntries = false)
{
    Entries entries;
    for (int g = 0; g < static_cast<int>(table.Grids().size()); ++g) {
        const std::u16string& caption = table.tabCaption(table.TabOfGrid(g));
        for (int c = 0; c < TGrid::kCells; ++c) {
            const std::u16string_view text = table.grid(g).cell(c);
            if (text.empty() && !(withEmptyEntries && table.grid(g).isDefined(c)))
                continue;
            std::u16string code = caption.starts_with(u"**") ? hexByte(c) + caption.substr(2)
                                                              : caption.substr(0, caption.size() - 2) + hexByte(c);
            entries.emplace(std::move(code), text);
        }
    }
    for (const std::u16string& line : nonEmptyLines(table.OtherMemo())) {
        const std::size_t eq = line.find(u'=');
        if (withEmptyEntries || eq + 1 < line.size())
            entries.emplace(line.substr(0, eq), line.substr(eq + 1));
    }
    return entries;
}

// Characters every code page under test can hold, and the extra ones each adds.
const std::u16string kAscii = [] {
    std::u16string s;
    for (char16_t ch = 0x20; ch < 0x7F; ++ch)
        s.push_back(ch);
    return s;
}();
const std::u16string kCyrillic = u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяЁё№";
const std::u16string kJapanese = u"ぁあいうえおかがきぎくぐけげこごアイウエオカガキギ日本語漢字文章書読人大小中山川田ｱｲｳｴｵﾞﾟ、。「」ー";
const std::u16string kAnywhere = u"Ωπ中文한국어éœ\U0001F600\U00020000";

struct Generator {
    std::mt19937 random;
    std::u16string alphabet;

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    std::u16string hexBytes(int count)
    {
        std::u16string digits;
        for (int i = 0; i < count; ++i)
            digits += hexByte(below(256));
        return digits;
    }

    std::u16string text()
    {
        std::u16string s;
        const int length = 1 + below(4);
        for (int i = 0; i < length; ++i) {
            std::size_t at = static_cast<std::size_t>(below(static_cast<int>(alphabet.size())));
            if (alphabet[at] >= 0xDC00 && alphabet[at] <= 0xDFFF)
                --at;   // keep surrogate pairs whole
            s += alphabet[at];
            if (alphabet[at] >= 0xD800 && alphabet[at] <= 0xDBFF)
                s += alphabet[at + 1];
        }
        return s;
    }

    void fill(TableModel& table)
    {
        TArrayOfWideString captions;
        const int blocks = 1 + below(6);
        for (int b = 0; b < blocks; ++b) {
            const int prefixBytes = below(4);   // codes of 1 to 4 bytes
            std::u16string caption = prefixBytes == 0 ? u"**"
                                     : below(2)       ? hexBytes(prefixBytes) + u"**"
                                                      : u"**" + hexBytes(prefixBytes);
            if (std::find(captions.begin(), captions.end(), caption) != captions.end())
                continue;
            const int g = table.AddGrid();
            for (int n = below(40); n > 0; --n)
                table.grid(g).setCell(below(256), text());
            captions.push_back(std::move(caption));
        }
        if (below(2)) {
            table.SetLexmoraTab(false, static_cast<int>(captions.size()));
            captions.emplace_back(kLexmoraCaption);
            table.setMemorazr(below(2) ? u"0A\r\n0D 0A\r\n" : u"");
            table.setMemookon(below(2) ? u"00\r\nFF FF\r\n" : u"");
        }
        if (below(2)) {
            table.SetExtraListTab(false, static_cast<int>(captions.size()));
            captions.emplace_back(kExtraListCaption);
            std::u16string extra;
            for (int n = below(4); n > 0; --n)
                extra += hexBytes(1 + below(3)) + u"=" + (below(3) ? text() : u"") + u"\r\n";
            table.setOtherMemo(extra);
        }
        table.AppendTabs(std::move(captions));
    }
};

struct CodePageCase {
    std::uint16_t codePage;
    std::u16string alphabet;
};

class RoundTrip : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(RoundTrip, GeneratedTablesKeepEveryEntry)
{
    const fs::path file = fs::path(::testing::TempDir())
        / ("tabrix_round_trip_" + std::to_string(::getpid()) + "_" + std::to_string(GetParam().codePage) + ".tbl");
    Generator generator{std::mt19937(GetParam().codePage), GetParam().alphabet};
    for (int iteration = 0; iteration < 150; ++iteration) {
        TableModel written;
        generator.fill(written);
        written.options.writeCodePage = WriteCodePage::Always;   // lets detection find the code page again
        std::string error;
        ASSERT_EQ(SaveTable(written, file, false, GetParam().codePage, {}, &error), SaveOutcome::Saved) << error;

        TCPStringList list;
        ASSERT_TRUE(list.LoadFromFl(file, 0, &error)) << error;
        EXPECT_EQ(list.LastCodePage, GetParam().codePage);
        TableModel read;
        ReadTableLines(read, list.lines);

        ASSERT_EQ(entriesOf(read), entriesOf(written)) << "iteration " << iteration;
        EXPECT_EQ(read.LexmoraTabIndex() != -1, written.LexmoraTabIndex() != -1);
        EXPECT_EQ(nonEmptyLines(read.Memorazr()), nonEmptyLines(written.Memorazr()));
        EXPECT_EQ(nonEmptyLines(read.Memookon()), nonEmptyLines(written.Memookon()));

        // What the reader kept, empty entries included, survives another save exactly.
        read.options.writeCodePage = WriteCodePage::Always;
        ASSERT_EQ(SaveTable(read, file, false, GetParam().codePage, {}, &error), SaveOutcome::Saved) << error;
        TCPStringList again;
        ASSERT_TRUE(again.LoadFromFl(file, 0, &error)) << error;
        TableModel reread;
        EXPECT_TRUE(ReadTableLines(reread, again.lines).empty());
        ASSERT_EQ(entriesOf(reread, true), entriesOf(read, true)) << "iteration " << iteration;
        // A block that holds only empty entries is written with them, in its place.
        EXPECT_EQ(reread.tabCaptions(), read.tabCaptions());
        EXPECT_EQ(reread.OtherMemo(), read.OtherMemo());
    }
    fs::remove(file);
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, RoundTrip,
    ::testing::Values(CodePageCase{1251, kAscii + kCyrillic}, CodePageCase{932, kAscii + kJapanese},
                      CodePageCase{65001, kAscii + kCyrillic + kJapanese + kAnywhere},
                      CodePageCase{1200, kAscii + kCyrillic + kJapanese + kAnywhere}),
    [](const auto& info) { return "cp" + std::to_string(info.param.codePage); });

TEST(RoundTrip, ExampleTablesSurviveSavingInTheirOwnCodePage)
{
    for (const char* name : {"cyrillic-1251.tbl", "shift-jis-932.tbl", "utf8-lexmora.tbl"}) {
        TCPStringList original;
        std::string error;
        ASSERT_TRUE(original.LoadFromFl(fs::path(TABRIX_SOURCE_DIR) / "examples" / name, 0, &error)) << error;
        TableModel table;
        ReadTableLines(table, original.lines);
        ASSERT_GT(table.tabCount(), 0) << name;
        EXPECT_TRUE(FindLostCharacters(table, original.LastCodePage).empty()) << name;

        const fs::path copy = fs::path(::testing::TempDir()) / (std::to_string(::getpid()) + "_" + name);
        ASSERT_EQ(SaveTable(table, copy, false, original.LastCodePage, {}, &error), SaveOutcome::Saved) << error;
        TCPStringList again;
        ASSERT_TRUE(again.LoadFromFl(copy, 0, &error)) << error;
        EXPECT_EQ(again.LastCodePage, original.LastCodePage) << name;
        TableModel reread;
        ReadTableLines(reread, again.lines);
        EXPECT_EQ(reread.tabCaptions(), table.tabCaptions()) << name;
        EXPECT_EQ(entriesOf(reread), entriesOf(table)) << name;
        EXPECT_EQ(reread.Memorazr(), table.Memorazr()) << name;
        EXPECT_EQ(reread.Memookon(), table.Memookon()) << name;
        fs::remove(copy);
    }
}

} // namespace
} // namespace tabrix
