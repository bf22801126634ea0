#pragma once
// Glyphs and sheets of game data as Qt images, pixel for pixel: the paper white, the ink black.

#include "glyphs/glyph_set.h"

#include <QImage>
#include <QPixmap>

namespace tabrix {

[[nodiscard]] QImage glyphImage(const GlyphSheet& sheet, int index);
[[nodiscard]] QImage sheetImage(const GlyphSheet& sheet, int scale);
// An image enlarged by a whole factor of the screen's pixels to at most `height` logical pixels high,
// each of its pixels a sharp square.
[[nodiscard]] QPixmap enlarged(const QImage& image, int height, qreal devicePixelRatio);

} // namespace tabrix
