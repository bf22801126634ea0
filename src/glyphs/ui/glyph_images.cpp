#include "glyphs/ui/glyph_images.h"

#include "glyphs/glyph_picture.h"

#include <algorithm>

namespace tabrix {

QImage glyphImage(const GlyphSheet& sheet, int index)
{
    QImage image(sheet.width(), sheet.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < sheet.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < sheet.width(); ++x)
            row[x] = glyphShade(sheet, sheet.pixel(index, x, y));
    }
    return image;
}

QImage sheetImage(const GlyphSheet& sheet, int scale)
{
    const GrayPicture picture = drawGlyphSheet(sheet, scale);
    QImage image(picture.width, picture.height, QImage::Format_Grayscale8);
    for (int y = 0; y < picture.height; ++y)
        std::copy_n(picture.pixels.data() + static_cast<std::ptrdiff_t>(y) * picture.width, picture.width, image.scanLine(y));
    return image;
}

QPixmap enlarged(const QImage& image, int height, qreal devicePixelRatio)
{
    if (image.isNull())
        return {};
    const int scale = std::max(1, static_cast<int>(height * devicePixelRatio) / image.height());
    QPixmap pixmap = QPixmap::fromImage(image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace tabrix
