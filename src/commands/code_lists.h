#pragma once
// The code lists and the Extra List as the user edits them: the Extra List's key filter, which keeps
// the code part of a line (left of its first "=") hexadecimal, and its sort.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>


namespace tabrix {

// The key code a key-down in the Extra List records: the key's code (keypad digits as the digit
// keys) when the caret at caretColumn (from 0) stands in the code part of `line`, else 0 (keys of
// code 32 and below, such as the space bar, are never recorded).
[[nodiscard]] std::uint16_t OtherMemoKeyDown(std::uint16_t keyCode, std::u16string_view line, int caretColumn);

// The character the Extra List receives for a typed character after a key-down recorded
// lastKeyCode; 0 discards it. Nothing recorded: the character passes. The key carrying "=" types "=".
[[nodiscard]] char16_t OtherMemoKeyPress(std::uint16_t lastKeyCode, char16_t typed);

// Sorts lines ascending, whole lines compared without regard to letter case in the user's locale
// (ICU's default locale); lines that compare equal keep their order.
void SortLinesIgnoringCase(std::vector<std::u16string>& lines);
void SortLinesIgnoringCase(std::vector<std::u16string>& lines, const char* localeName);

} // namespace tabrix
