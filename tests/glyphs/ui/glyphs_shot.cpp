// A screenshot of the grid with the game's glyphs: the hand font stored in 2 bpp NES tiles is shown
// beside a table that names a few of its codes, the read-out on code 8B.

#include "glyph_window.h"

#include "../../app/window_shot.h"
#include "app/glyphs_controller.h"
#include "app/grid_controller.h"
#include "grid/ui/grid_image.h"

#include <QTest>

int main(int argc, char** argv)
{
    using namespace tabrix;
    return runWindowShot(argc, argv, "glyphs_shot", [](TMainForm& window) {
        static QTemporaryDir dir;
        static testing::GameData data;
        const QString game = testing::writeGameData(dir.filePath(QStringLiteral("game.bin")), data);
        GlyphSetDefinition definition{game.toStdString(), 0x309, TileFormat::Bpp2Planar, 8, 16, TileOrder::Rows, 0x80, 62, {}};
        window.glyphs().showGlyphSet(definition);
        TGridImage& grid = *window.grid().GridImage;
        QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.cellRect(0x8B).center());
    });
}
