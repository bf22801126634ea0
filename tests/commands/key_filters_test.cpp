/*
 * Checks the two filters that keep hexadecimal and digit fields to their own characters, one for
 * typed keys and one for pasted text. For a key, recordedKeyCode first turns the key-down code
 * into what FilterHexKey then weighs against the typed character. A pasted text is reduced in a
 * single call.
 */
#include "commands/key_filters.h"

#include <gtest/gtest.h>

namespace tabrix {
namespace {

struct KeyCase {
    const char* name;
    std::uint16_t keyDown;   // the key code of the key pressed
    char16_t typed;          // what the layout, Shift or Caps Lock made of it
    char16_t received;       // 0: refused
};

class HexKeyFilterTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(HexKeyFilterTest, TypesWhatIsPrintedOnTheKey)
{
    const KeyCase& c = GetParam();
    EXPECT_EQ(FilterHexKey(recordedKeyCode(c.keyDown), c.typed), c.received);
}

// The result follows the key, not the layout: key A gives "A" even when the layout typed a
// Cyrillic letter. Control characters such as Backspace and Ctrl+V pass unchanged, though V itself
// is no hexadecimal digit.
INSTANTIATE_TEST_SUITE_P(
    Keys, HexKeyFilterTest,
    ::testing::Values(KeyCase{"LowerA", 'A', u'a', u'A'},
                      KeyCase{"OtherLayoutOnKeyA", 'A', u'ф', u'A'},
                      KeyCase{"ShiftOne", '1', u'!', u'1'},
                      KeyCase{"CapsLockF", 'F', u'F', u'F'},
                      KeyCase{"KeypadSeven", 103, u'7', u'7'},
                      KeyCase{"KeypadZero", 96, u'0', u'0'},
                      KeyCase{"G", 'G', u'g', 0},
                      KeyCase{"Space", 32, u' ', 0},
                      KeyCase{"EqualsKey", 187, u'=', 0},
                      KeyCase{"Backspace", 8, u'\b', u'\b'},
                      KeyCase{"Enter", 13, u'\r', u'\r'},
                      KeyCase{"CtrlV", 'V', u'\x16', u'\x16'}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FilterPastedText, KeepsOnlyTheFieldsDigitsInUpperCase)
{
    EXPECT_EQ(FilterPastedText(u"81 4a\r\nzz-0f", PasteFilter::Hexadecimal), u"814A0F");
    EXPECT_EQ(FilterPastedText(u"x1y2\t3ab", PasteFilter::Digits), u"123");
    EXPECT_EQ(FilterPastedText(u"ＡＢ٣ghij", PasteFilter::Hexadecimal), u"");   // full-width and Arabic digits too
    EXPECT_EQ(FilterPastedText(u"", PasteFilter::Hexadecimal), u"");
}

} // namespace
} // namespace tabrix
