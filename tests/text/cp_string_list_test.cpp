// Loading and saving line lists: detection of the encoding, line splitting, the exact bytes saved,
// round trips, and a save that fails without harming the old file.

#include "text/cp_string_list.h"

#include "text/codepage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tabrix {
namespace {

using Lines = LineList;

// A forcedCodePage of 0 asks for detection; any other value is used instead of what the bytes
// suggest.
struct LoadCase {
    const char* name;
    std::string bytes;
    std::uint16_t forcedCodePage;
    std::uint16_t lastCodePage;
    Lines lines;
};

class LoadTest : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadTest, DetectsAndSplits)
{
    TCPStringList list;
    // The leftover line shows that loading replaces the list and does not add to it, even when the
    // file is empty.
    list.lines = {u"old"};
    list.LoadFromStr_BOM(GetParam().bytes, true, GetParam().forcedCodePage);
    EXPECT_EQ(list.LastCodePage, GetParam().lastCodePage);
    EXPECT_EQ(list.lines, GetParam().lines);
}

// The rows fix an order: a byte order mark, then a cp line, then well-formed UTF-8 with a
// character beyond ASCII, and 1251 when none applies. A cp line with a bad number is still
// removed. A forced page overrides the choice but not the skipping, so in EF BB BF C0 C1 forced to
// 1252 only the last two bytes are text. In "a\n\rb" the LF and the CR each end a line, giving a,
// an empty line and b.
INSTANTIATE_TEST_SUITE_P(
    Detection, LoadTest,
    testing::Values(
        LoadCase{"EmptyFile", "", 0, 1251, {}},
        LoadCase{"ThreeBytesWithoutMarkAre1251FromTheFirstByte", "\xC0=A", 0, 1251, {u"\u0410=A"}},
        LoadCase{"ShortFileStartingWithCp", "cp1", 0, 1251, {u"cp1"}},
        LoadCase{"Utf16LeMark", std::string("\xFF\xFE" "A\0", 4), 0, 1200, {u"A"}},
        LoadCase{"Utf16BeMark", std::string("\xFE\xFF\0A", 4), 0, 1201, {u"A"}},
        LoadCase{"Utf8Mark", "\xEF\xBB\xBF" "A", 0, 65001, {u"A"}},
        LoadCase{"Utf8MarkNoStrayBom", "\xEF\xBB\xBF\xD0\x96\r\n", 0, 65001, {u"\u0416"}},
        LoadCase{"Utf16OddTrailingByteLost", std::string("\xFF\xFE" "A\0B\0C", 7), 0, 1200, {u"AB"}},
        LoadCase{"MarkOnly", "\xFF\xFE", 0, 1200, {}},
        LoadCase{"IdentifierLine", "cp932\r\n41=\x82\xA0\r\n", 0, 932, {u"41=\u3042"}},
        LoadCase{"IdentifierLineEndsAtLf", "cp932\n41=\x82\xA0\n42=B\n", 0, 932, {u"41=\u3042", u"42=B"}},
        LoadCase{"IdentifierLineEndsAtCr", "cp932\r41=\x82\xA0\r", 0, 932, {u"41=\u3042"}},
        LoadCase{"OnlyOneBreakIsConsumed", "cp932\n\r\n41=A", 0, 932, {u"", u"41=A"}},
        LoadCase{"IdentifierUpperCase", "CP932\r\n41=\x82\xA0\r\n", 0, 932, {u"41=\u3042"}},
        LoadCase{"IdentifierMixedCase", "Cp932\r\n41=\x82\xA0\r\n", 0, 932, {u"41=\u3042"}},
        LoadCase{"IdentifierWithLeadingSpaces", "cp  932\r\n41=\x82\xA0", 0, 932, {u"41=\u3042"}},
        LoadCase{"TrailingSpaceFallsBackTo1251", "cp932 \r\n41=\xC0", 0, 1251, {u"41=\u0410"}},
        LoadCase{"TrailingSpaceAfter1251", "cp1251 \r\n41=\xC0", 0, 1251, {u"41=\u0410"}},
        LoadCase{"NotANumberIsConsumedAndFallsBack", "cpX\r\n41=\xC0", 0, 1251, {u"41=\u0410"}},
        LoadCase{"NotANumberIsConsumedUpToLf", "cpX\n41=\xC0\n", 0, 1251, {u"41=\u0410"}},
        LoadCase{"TooLargeIsConsumedAndFallsBack", "cp99999\r\n41=\xC0", 0, 1251, {u"41=\u0410"}},
        LoadCase{"UnknownCodePageFallsBack", "cp12345\r\n41=\xC0", 0, 1251, {u"41=\u0410"}},
        // UTF-16 is not a byte code page, so an identifier cannot select it.
        LoadCase{"Utf16IsNoIdentifier", "cp1200\r\n41=\xC0", 0, 1251, {u"41=\u0410"}},
        LoadCase{"IdentifierWithoutLineBreakAtTheEnd", "cp932", 0, 932, {}},
        // An identifier line selects its code page even when the rest would pass for UTF-8.
        LoadCase{"IdentifierBeforeUtf8Bytes", "cp1251\n41=\xD0\x96\n", 0, 1251, {u"41=\u0420\u2013"}},
        LoadCase{"TableLineIsNoIdentifier", "37=X\r\n", 0, 1251, {u"37=X"}},
        LoadCase{"Utf8WithoutMark", "41=\xD0\x96\r\n8140=\xE3\x81\x82\r\n", 0, 65001, {u"41=\u0416", u"8140=\u3042"}},
        LoadCase{"Utf8FourByteSequence", "41=\xF0\x9F\x98\x80", 0, 65001, {u"41=\U0001F600"}},
        LoadCase{"ShortUtf8WithoutMark", "\xD0\x96", 0, 65001, {u"\u0416"}},
        LoadCase{"PlainAsciiStays1251", "41=A\r\n42=B\r\n", 0, 1251, {u"41=A", u"42=B"}},
        LoadCase{"InvalidUtf8Is1251", "41=\xD0\x96\r\n42=\xD0\r\n", 0, 1251, {u"41=\u0420\u2013", u"42=\u0420"}},
        LoadCase{"OverlongUtf8Is1251", "41=\xC0\xAF", 0, 1251, {u"41=\u0410\u0407"}},
        LoadCase{"EncodedSurrogateIs1251", "41=\xED\xA0\x80", 0, 1251, {u"41=\u043D\u00A0\u0402"}},
        LoadCase{"CyrillicTextIn1251", "41=\xCF\xF0\xE8\xE2\xE5\xF2\r\n", 0, 1251, {u"41=\u041F\u0440\u0438\u0432\u0435\u0442"}},
        LoadCase{"ForcedCodePageOverridesUtf8Detection", "41=\xD0\x96", 1251, 1251, {u"41=\u0420\u2013"}},
        LoadCase{"ForcedCodePageStillSkipsTheMark", "\xEF\xBB\xBF\xC0\xC1", 1252, 1252, {u"\u00C0\u00C1"}},
        LoadCase{"ForcedCodePageStillSkipsTheIdentifier", "cp932\r\n\xC0", 1251, 1251, {u"\u0410"}},
        LoadCase{"ForcedUtf16Le", std::string("A\0B\0", 4), 1200, 1200, {u"AB"}},
        LoadCase{"MixedLineBreaks", "a\r\nb\rc\nd", 0, 1251, {u"a", u"b", u"c", u"d"}},
        LoadCase{"EmptyLinesKept", "a\r\n\r\n\nb\r\n", 0, 1251, {u"a", u"", u"", u"b"}},
        LoadCase{"CrLfSplitOnlyOnce", "a\n\rb", 0, 1251, {u"a", u"", u"b"}},
        LoadCase{"NulEndsTheText", std::string("a\r\nb\0c\r\nd", 9), 0, 1251, {u"a", u"b"}},
        LoadCase{"NulInUtf16EndsTheText", std::string("\xFF\xFE" "A\0\0\0B\0", 8), 0, 1200, {u"A"}}),
    [](const testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

// However long the text and wherever its line breaks and multi-byte characters fall, the lines are
// those of the whole decoded text.
TEST(TCPStringList, LargeFilesLoadAsIfDecodedWhole)
{
    struct Case {
        std::uint16_t codePage;
        std::string unit;   // repeated to well past several pieces
    };
    const Case cases[] = {
        {1251, "41=\xC0\r\n\r\r\n"},
        {932, "8140=\x82\xA0\xB6\x8A\r\n\x81"},   // pairs, a half-width kana, lead bytes before CR and at the end
        {936, "A1=\xD6\xD0\x81\n"},
        {65001, "41=\xD0\x96\xF0\x9F\x98\x80\xE6\r\n\xFF"},   // two-, four-byte and broken sequences
        {1200, std::string("A\0\x16\x04\r\0\n\0\x3D\xD8\0\xDE", 12)},
        {1201, std::string("\0A\x04\x16\0\r\0\n", 8)},
        {54936, "\x81\x30\x81\x30\xD6\xD0\r\n"},   // converted in one piece
    };
    for (const Case& c : cases) {
        // Moving the repeated unit by 0 to 6 places makes the cuts between pieces fall at
        // different points inside it, such as between CR and LF or within a character.
        for (std::size_t shift = 0; shift < 7; ++shift) {
            // UTF-16 text is moved by whole units of two bytes, as an odd shift would pair each
            // high byte with the wrong low one. A shift of 3 puts six bytes in front, three units
            // of 7878.
            std::string bytes(c.codePage == 1200 || c.codePage == 1201 ? 2 * shift : shift, 'x');
            while (bytes.size() < 200'000)
                bytes += c.unit;
            TCPStringList list;
            list.LoadFromStr_BOM(bytes, true, c.codePage);
            // ASSERT stops at the first mismatch, since each list has thousands of lines to print.
            ASSERT_EQ(list.lines, LineList::fromText(decodeBytes(c.codePage, bytes))) << c.codePage << " shift " << shift;
        }
    }
}

TEST(TCPStringList, DetectCodePageLeavesThePositionAfterWhatItRecognised)
{
    struct Case {
        std::string bytes;
        std::size_t start;
        std::uint16_t codePage;
        std::size_t position;
    };
    // CR LF after cp932 moves the position to 7, a lone CR or LF to 6, and no break leaves it at
    // 5. The line cpX is passed over too, although the answer is the fallback 1251. The last case
    // starts at 2 and ends at 4: the search begins at the given position, and the result counts
    // from the start of the bytes.
    for (const Case& c : {Case{"\xFF\xFE" "A\0", 0, 1200, 2}, Case{"\xEF\xBB\xBF" "A", 0, 65001, 3},
                          Case{"cp932\r\nX", 0, 932, 7}, Case{"cp932\nX", 0, 932, 6}, Case{"cp932\rX", 0, 932, 6},
                          Case{"cpX\r\nX", 0, 1251, 5}, Case{"cp932", 0, 932, 5}, Case{"\xD0\x96", 0, 65001, 0},
                          Case{"41=A\r\n", 0, 1251, 0}, Case{"xx\xFE\xFF" "A", 2, 1201, 4}}) {
        std::size_t position = c.start;
        EXPECT_EQ(TCPStringList::DetectCodePage(c.bytes, position), c.codePage) << c.bytes;
        EXPECT_EQ(position, c.position) << c.bytes;
    }
}

TEST(TCPStringList, WithoutBomReadsUtf16LeAndKeepsLastCodePage)
{
    TCPStringList list;
    list.LastCodePage = 932;
    // With false nothing is detected: the bytes are taken as UTF-16 LE, the 1251 has no effect,
    // and cp1 is ordinary text. The literal is split before the 1 because \01 would be one octal
    // escape.
    list.LoadFromStr_BOM(std::string("c\0p\0" "1\0\r\0\n\0x\0", 12), false, 1251);
    EXPECT_EQ(list.LastCodePage, 932);
    EXPECT_EQ(list.lines, (Lines{u"cp1", u"x"}));
}

TEST(TCPStringList, SwapBytesExchangesTheTwoBytes)
{
    EXPECT_EQ(TCPStringList::SwapBytes(u'\x1234'), u'\x3412');
    EXPECT_EQ(TCPStringList::SwapBytes(u'\xFF00'), u'\x00FF');
}

// The rows for 1200, 1201 and 65001 expect a mark and no cp line, whether addAnsiIdent is true or
// false.
struct SaveCase {
    const char* name;
    Lines lines;
    std::uint32_t codePage;
    bool addAnsiIdent;
    std::string bytes;
};

class SaveBytesTest : public testing::TestWithParam<SaveCase> {};

TEST_P(SaveBytesTest, WritesMarkOrIdentifierThenLinesWithCrLf)
{
    TCPStringList list;
    list.lines = GetParam().lines;
    EXPECT_EQ(list.toBytes(GetParam().codePage, GetParam().addAnsiIdent), GetParam().bytes);
}

// Each line, the last included, is closed by CR LF, so the loader must not take the final break as
// the start of one more empty line. In UTF-16 the break is converted as well: mark, A, CR and LF
// are four units, 8 bytes.
INSTANTIATE_TEST_SUITE_P(
    Saving, SaveBytesTest,
    testing::Values(
        SaveCase{"AnsiWithIdentifier", {u"A", u"B"}, 1251, true, "cp1251\r\nA\r\nB\r\n"},
        SaveCase{"AnsiWithoutIdentifier", {u"\u0416"}, 1251, false, "\xC6\r\n"},
        SaveCase{"EmptyListHasNoText", {}, 1251, false, ""},
        SaveCase{"EmptyListStillHasIdentifier", {}, 932, true, "cp932\r\n"},
        SaveCase{"LostCharactersBecomeQuestionMarks", {u"\u0416\u6F22"}, 1252, false, "??\r\n"},
        SaveCase{"Utf16LeMark", {u"A"}, 1200, true, std::string("\xFF\xFE" "A\0\r\0\n\0", 8)},
        SaveCase{"Utf16BeMark", {u"A"}, 1201, false, std::string("\xFE\xFF\0A\0\r\0\n", 8)},
        SaveCase{"Utf8MarkOnceNoIdentifier", {u"\u0416", u"x"}, 65001, true, "\xEF\xBB\xBF\xD0\x96\r\nx\r\n"},
        SaveCase{"EmptyUtf8ListIsJustTheMark", {}, 65001, false, "\xEF\xBB\xBF"},
        SaveCase{"DoubleByteWithIdentifier", {u"8140=\u3042"}, 932, true, "cp932\r\n8140=\x82\xA0\r\n"}),
    [](const testing::TestParamInfo<SaveCase>& info) { return info.param.name; });

// Binary mode keeps the line breaks as they are. A file that cannot be opened gives an empty
// string, because the iterators are at their end from the start.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the test goes on.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Gives each test a folder of its own, so that tests can count its entries and several processes
// can run side by side.
class FileTest : public testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // The name of a parameterised test ends in a slash and a number, so the path gains a
        // level; create_directories below makes both.
        m_folder = std::filesystem::temp_directory_path() /
                   ("tabrix-cpsl-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // The order of the names is unspecified, so callers compare a single entry or just the count.
    [[nodiscard]] std::vector<std::string> folderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    std::filesystem::path m_folder;
};

// FileTest is already a testing::Test, so just the parameter interface is added; TestWithParam
// would bring in a second Test base.
class RoundTripTest : public FileTest, public testing::WithParamInterface<std::uint32_t> {};

TEST_P(RoundTripTest, SavedLinesLoadBackWithTheirCodePage)
{
    const std::uint32_t codePage = GetParam();
    TCPStringList saved;
    // The first line looks like an identifier. Saved in 932 the file starts with cp932 and then
    // cp1251: one line is taken as the identifier, and the second must stay text.
    saved.lines = {u"cp1251", u"", u"41=A", u"8140=?", u"   spaces   ", u"=\t="};
    const std::filesystem::path file = m_folder / "table.tbl";
    // The lines are pure ASCII, so a byte code page can be recognised again just by the cp line
    // that true asks for; 1200, 1201 and 65001 are known by their marks.
    ASSERT_TRUE(saved.SaveToFileExAdv(file, codePage, true));

    TCPStringList loaded;
    ASSERT_TRUE(loaded.LoadFromFl(file, 0));
    EXPECT_EQ(loaded.LastCodePage, codePage);
    EXPECT_EQ(loaded.lines, saved.lines);
}

INSTANTIATE_TEST_SUITE_P(CodePages, RoundTripTest, testing::Values(1200, 1201, 65001, 1251, 932, 936, 949, 950, 866, 1361, 54936, 50220));

TEST_F(FileTest, ScriptTextRoundTripsInItsCodePage)
{
    struct Case {
        std::uint32_t codePage;
        std::u16string text;
    };
    // In 932 a one-byte half-width kana stands beside pairs, and U+2252 has two codes there,
    // either of which must read back the same. FFFF has to pass through 1200 unchanged.
    for (const Case& c : {Case{1251, u"\u0416\u0436\u0401\u2116"}, Case{932, u"\u6F22\u5B57\u3042\uFF76\u2252"},
                          Case{936, u"\u4E2D\u6587\u20AC"}, Case{949, u"\uD55C\uAD6D\uC5B4"},
                          Case{950, u"\u7E41\u9AD4"}, Case{65001, u"\U0001F600\u0416"},
                          Case{1200, u"\U0001F600\uFFFF"}, Case{1201, u"\U0001F600\u0416"}}) {
        TCPStringList saved;
        saved.lines = {u"8140=" + c.text};
        const std::filesystem::path file = m_folder / "script.tbl";
        // Without the cp line the file does not name its byte code page, so the load below has to
        // give it.
        ASSERT_TRUE(saved.SaveToFileExAdv(file, c.codePage, false));
        TCPStringList loaded;
        ASSERT_TRUE(loaded.LoadFromFl(file, static_cast<std::uint16_t>(c.codePage)));
        EXPECT_EQ(loaded.lines, saved.lines) << c.codePage;
    }
}

TEST_F(FileTest, SaveReplacesTheFileAndLeavesNoTemporary)
{
    const std::filesystem::path file = m_folder / "table.tbl";
    // Longer than the three new bytes, so writing over it without cutting it short would leave a
    // tail.
    writeFile(file, "a much longer old content than the new one\r\n");
    TCPStringList list;
    list.lines = {u"A"};
    ASSERT_TRUE(list.SaveToFileExAdv(file, 1251, false));
    EXPECT_EQ(readFile(file), "A\r\n");
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"table.tbl"});
}

TEST_F(FileTest, SaveKeepsThePermissionsOfAnExistingFile)
{
    const std::filesystem::path file = m_folder / "table.tbl";
    writeFile(file, "old");
    // 0640 is not what a new file gets under the common mask 022, so a save that replaces the file
    // without carrying its mode over would show.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    TCPStringList list;
    list.lines = {u"A"};
    ASSERT_TRUE(list.SaveToFileExAdv(file, 1251, false));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640U);
}

TEST_F(FileTest, NewFileGetsTheUsualPermissions)
{
    // With mask 022 the usual 0666 becomes 0644. The mask belongs to the whole process, so it is
    // put back before the first ASSERT, which could leave the function early; that is why the
    // result waits in ok.
    const mode_t saved = ::umask(022);
    TCPStringList list;
    list.lines = {u"A"};
    const std::filesystem::path file = m_folder / "new.tbl";
    const bool ok = list.SaveToFileExAdv(file, 1251, false);
    ::umask(saved);
    ASSERT_TRUE(ok);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644U);
}

TEST_F(FileTest, SaveThroughASymbolicLinkKeepsTheLink)
{
    const std::filesystem::path real = m_folder / "real.tbl";
    const std::filesystem::path link = m_folder / "link.tbl";
    writeFile(real, "old");
    std::filesystem::create_symlink(real, link);
    TCPStringList list;
    list.lines = {u"A"};
    // A rename onto the link's own path would put a plain file in its place and leave real.tbl at
    // "old"; the two checks below look at both halves of that.
    ASSERT_TRUE(list.SaveToFileExAdv(link, 1251, false));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readFile(real), "A\r\n");
}

// The targets fail for different reasons: a file where a folder is needed, a folder that does not
// exist, a place where the system lets nobody create files, a folder in the file's place, and an
// empty path.
TEST_F(FileTest, FailedSaveReportsAndLeavesEverythingAsItWas)
{
    const std::filesystem::path regularFile = m_folder / "plain";
    writeFile(regularFile, "old content");
    const std::filesystem::path folderTarget = m_folder / "folder";
    std::filesystem::create_directory(folderTarget);
    TCPStringList list;
    list.lines = {u"A"};
    // Root ignores permission bits, so the failures are ones no permission can lift.
    for (const std::filesystem::path& target :
         {regularFile / "table.tbl", m_folder / "missing" / "table.tbl", std::filesystem::path("/proc/tabrix.tbl"),
          folderTarget, std::filesystem::path()}) {
        std::string error;
        EXPECT_FALSE(list.SaveToFileExAdv(target, 1251, false, &error)) << target;
        EXPECT_NE(error.find("cannot save '" + target.string() + "'"), std::string::npos) << error;
        // For the empty path the bare prefix is "cannot save '': ", and a longer message means
        // that a reason follows it.
        EXPECT_GT(error.size(), ("cannot save '" + target.string() + "': ").size()) << "no reason given: " << error;
    }
    EXPECT_EQ(readFile(regularFile), "old content");
    EXPECT_TRUE(std::filesystem::is_directory(folderTarget));
    // Just plain and folder: no temporary is left, and the missing folder was not created.
    EXPECT_EQ(folderEntries().size(), 2U);
}

TEST_F(FileTest, FailedLoadReportsAndKeepsTheList)
{
    TCPStringList list;
    list.lines = {u"kept"};
    list.LastCodePage = 932;
    // The second source is a folder, which Linux can open for reading and then refuse to read, so
    // a successful open alone must not count as a load.
    for (const std::filesystem::path& source : {m_folder / "missing.tbl", m_folder}) {
        std::string error;
        EXPECT_FALSE(list.LoadFromFl(source, 0, &error));
        EXPECT_NE(error.find(source.string()), std::string::npos) << error;
        EXPECT_EQ(list.lines, Lines{u"kept"});
        // The list and its code page may change only once the bytes have been read.
        EXPECT_EQ(list.LastCodePage, 932);
    }
}

TEST_F(FileTest, LoadReadsTheWholeFileFromItsFirstByte)
{
    const std::filesystem::path file = m_folder / "t.tbl";
    // After the mark the eight bytes are the units 0041, 000D, 000A and 0042, high byte first. A
    // byte lost at the start would break the mark and shift the pairs. B has no break after it and
    // is still a line.
    writeFile(file, "\xFE\xFF" + std::string("\0A\0\r\0\n\0B", 8));
    TCPStringList list;
    ASSERT_TRUE(list.LoadFromFl(file, 0));
    EXPECT_EQ(list.LastCodePage, 1201);
    EXPECT_EQ(list.lines, (Lines{u"A", u"B"}));
}

} // namespace
} // namespace tabrix
