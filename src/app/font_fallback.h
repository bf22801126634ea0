#pragma once
// Tables hold kana, kanji, hangul and symbols that the window's font may not draw. The families
// fontconfig knows to cover them stand behind every font of the window, so such a character is
// drawn from one of them instead of as a box.

#include <QFont>
#include <QStringList>

namespace tabrix {

// The installed families that cover CJK scripts and symbols: known good ones first when present,
// then those fontconfig reports for Japanese, Chinese, Korean and symbols.
[[nodiscard]] QStringList coverageFamilies();

// `font` with the coverage families after its own; they also stand in for its family wherever
// another widget uses it, and for the application's default family.
[[nodiscard]] QFont withCoverageFallbacks(const QFont& font);

} // namespace tabrix
