// The Extra List's key filter and its sort.

#include "commands/code_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tabrix;

namespace {

// One key press in the Extra List, described by the key, the caret's place and the character that
// the layout produced. In the code part, left of "=", the key decides what is typed; in the text
// to its right, the layout's character passes.
struct ExtraKeyCase {
    const char* name;
    std::uint16_t keyCode;   // the physical key
    std::u16string line;     // the line that holds the caret
    int caret;               // its column, from 0
    char16_t typed;          // what the layout made of the key
    char16_t received;       // 0: refused
};

class ExtraListKeys : public testing::TestWithParam<ExtraKeyCase> {};

TEST_P(ExtraListKeys, KeepTheCodePartHexadecimal)
{
    const ExtraKeyCase& c = GetParam();
    // The key-down step sees the key, line and caret, and its result is what the key-press step
    // needs to judge the typed character, so the two must run in this order.
    EXPECT_EQ(OtherMemoKeyPress(OtherMemoKeyDown(c.keyCode, c.line, c.caret), c.typed), c.received);
}

// In "8140=" a caret at 4 is still in the code and one at 5 is in the text. A line without "=" is
// code throughout, so "g" on an empty line is refused. Enter and Backspace pass even in the code
// part.
INSTANTIATE_TEST_SUITE_P(
    CodeLists, ExtraListKeys,
    testing::Values(
        ExtraKeyCase{"LetterBeyondFRefusedInCode", 'X', u"8140=", 0, u'x', 0},
        ExtraKeyCase{"DigitTypedInCode", '5', u"8140=", 0, u'5', u'5'},
        ExtraKeyCase{"LowerHexLetterUpperCased", 'A', u"8140=", 4, u'a', u'A'},   // directly before "="
        ExtraKeyCase{"AnythingInTheText", 'X', u"8140=", 5, u'x', u'x'},
        ExtraKeyCase{"RightOfTheFirstEqualsOnly", 'X', u"81=x=y", 5, u'x', u'x'},
        ExtraKeyCase{"ShiftEqualsTypesEquals", 187, u"8140", 4, u'+', u'='},
        ExtraKeyCase{"EmptyLineIsAllCode", 'G', u"", 0, u'g', 0},
        ExtraKeyCase{"KeypadDigit", 103, u"81", 2, u'7', u'7'},
        ExtraKeyCase{"ShiftDigitGivesTheDigit", '1', u"", 0, u'!', u'1'},
        ExtraKeyCase{"KeyAOnCyrillicLayout", 'A', u"", 0, u'\u0444', u'A'},
        ExtraKeyCase{"SpaceBarTypesSpace", 32, u"81", 2, u' ', u' '},
        ExtraKeyCase{"EnterPasses", 13, u"81", 0, u'\r', u'\r'},
        ExtraKeyCase{"BackspacePasses", 8, u"81", 2, u'\b', u'\b'}),
    [](const testing::TestParamInfo<ExtraKeyCase>& info) { return std::string(info.param.name); });

struct SortCase {
    const char* name;
    const char* locale;
    std::vector<std::u16string> lines;
    std::vector<std::u16string> sorted;
};

class SortLines : public testing::TestWithParam<SortCase> {};

TEST_P(SortLines, AscendingWithoutRegardToCase)
{
    const SortCase& c = GetParam();
    // The sort works in place and the parameter is const, so it gets a copy.
    std::vector<std::u16string> lines = c.lines;
    SortLinesIgnoringCase(lines, c.locale);
    EXPECT_EQ(lines, c.sorted);
}

// Lines that differ only in case keep the order they came in: "A" stays before "a", and "b" before
// "B". Case is ignored in the codes as well, so "8a=x" and "8A=z" remain together ahead of "8B=y".
INSTANTIATE_TEST_SUITE_P(
    CodeLists, SortLines,
    testing::Values(
        SortCase{"ExtraListLines", "en_US", {u"81=b", u"20=a", u"7F=c"}, {u"20=a", u"7F=c", u"81=b"}},
        SortCase{"CaseMakesNoDifference", "en_US", {u"b", u"A", u"a", u"B", u"c"}, {u"A", u"a", u"b", u"B", u"c"}},
        SortCase{"HexLettersIgnoreCase", "en_US", {u"8a=x", u"8B=y", u"8A=z"}, {u"8a=x", u"8A=z", u"8B=y"}},
        // The user's locale decides where letters with marks go.
        SortCase{"GermanUmlautNearA", "de_DE", {u"z", u"\u00E4", u"a"}, {u"a", u"\u00E4", u"z"}},
        SortCase{"SwedishUmlautAfterZ", "sv_SE", {u"z", u"\u00E4", u"a"}, {u"a", u"z", u"\u00E4"}},
        SortCase{"CyrillicYoAfterYe", "ru_RU", {u"\u0451", u"\u0436", u"\u0415"}, {u"\u0415", u"\u0451", u"\u0436"}},
        SortCase{"EmptyAndOneLine", "en_US", {u""}, {u""}}),
    [](const testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

} // namespace
