#pragma once
// Keyboard and paste filters of the hexadecimal fields. A key is named by the physical key it
// is on (the key code), not by the character the layout, Shift or Caps Lock make of it, so the
// key A types "A" on any layout and Shift+1 types "1".

#include <cstdint>
#include <string>
#include <string_view>

namespace tabrix {

// Key codes as the filters record them: 48..57 the digit keys, 65..90 the letter keys,
// 96..105 the keypad digits, 187 the key that carries "=" and "+".
inline constexpr std::uint16_t kKeyDigit0 = 48;
inline constexpr std::uint16_t kKeyA = 65;
inline constexpr std::uint16_t kKeyF = 70;
inline constexpr std::uint16_t kKeyZ = 90;
inline constexpr std::uint16_t kKeyPad0 = 96;
inline constexpr std::uint16_t kKeyPad9 = 105;

// The code a key-down records: keypad digits count as the digit keys.
[[nodiscard]] constexpr std::uint16_t recordedKeyCode(std::uint16_t keyCode)
{
    return keyCode >= kKeyPad0 && keyCode <= kKeyPad9 ? static_cast<std::uint16_t>(keyCode - kKeyPad0 + kKeyDigit0)
                                                      : keyCode;
}

// The character a hexadecimal field receives for a typed character after a key-down recorded
// `lastKeyCode`; 0 discards it. Control characters (Backspace, Enter, Ctrl combinations) pass.
[[nodiscard]] constexpr char16_t FilterHexKey(std::uint16_t lastKeyCode, char16_t typed)
{
    if (typed < 32)
        return typed;
    if ((lastKeyCode >= kKeyDigit0 && lastKeyCode <= kKeyDigit0 + 9) || (lastKeyCode >= kKeyA && lastKeyCode <= kKeyF))
        return static_cast<char16_t>(lastKeyCode);
    return 0;
}

enum class PasteFilter { Digits, Hexadecimal };

// Pasted text for a filtered field: upper-cased, then only "0" to "9" (and "A" to "F" for
// hexadecimal fields) kept; line breaks and spaces go too.
[[nodiscard]] std::u16string FilterPastedText(std::u16string_view text, PasteFilter mode);

} // namespace tabrix
