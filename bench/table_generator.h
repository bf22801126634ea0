#pragma once
// Generated tables for benchmarks: realistic lines, deterministic content.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "text/line_list.h"

namespace tabrix::bench {

enum class Script { Cyrillic, Japanese };

// `entries` lines spread evenly over `blocks` two-byte blocks 8000** upward (one-byte block "**"
// when blocks == 1 and oneByte is set), cells filled from 00 up, texts of one character of the script
// (Cyrillic: representable in 1251; Japanese: kana and kanji representable in 932).
inline LineList generateTableLines(std::size_t entries, std::size_t blocks,
                                                      Script script = Script::Cyrillic)
{
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    static constexpr char16_t kKanji[] = u"日本語漢字文章書読人大小中山川田言葉話";
    LineList lines;
    lines.reserve(entries, entries * 10);
    const std::size_t perBlock = (entries + blocks - 1) / blocks;
    for (std::size_t i = 0; i < entries; ++i) {
        const std::uint32_t block = static_cast<std::uint32_t>(i / perBlock) + 0x8000;
        const std::uint32_t cell = static_cast<std::uint32_t>(i % perBlock) & 0xFF;
        std::u16string line;
        for (int shift = 12; shift >= 0; shift -= 4)
            line.push_back(kDigits[(block >> shift) & 0xF]);
        line.push_back(kDigits[cell >> 4]);
        line.push_back(kDigits[cell & 0xF]);
        line.push_back(u'=');
        if (script == Script::Cyrillic)
            line.push_back(static_cast<char16_t>(0x0410 + (i % 64)));            // А..я
        else
            line.push_back(i % 2 ? static_cast<char16_t>(0x3041 + (i % 83))   // hiragana
                                 : kKanji[i % (std::size(kKanji) - 1)]);
        lines.push_back(line);
    }
    return lines;
}

} // namespace tabrix::bench
