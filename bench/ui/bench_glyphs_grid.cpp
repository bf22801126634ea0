// The grid's drawing of all 256 cells with the game's glyph beside each text (8x16 and 16x16
// glyphs) and without, at the narrowest cell width.

#include "document/table_document.h"
#include "glyphs/glyph_set.h"
#include "glyphs/ui/glyph_images.h"
#include "grid/ui/grid_image.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace tabrix;

void BM_DrawCellsWithGlyphs(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));   // 0: no glyphs
    TableDocument document;
    document.buildTable([&](TableModel& table) {
        table.AddGrid();
        table.AppendTabs({u"**"});
        for (int c = 0; c < 256; ++c)
            table.grid(0).setCell(c, std::u16string{static_cast<char16_t>(0x0410 + c % 64)});
    });
    TGridImage grid;
    grid.setDocument(&document);
    grid.setCurGrid(0);
    grid.show();
    std::vector<QImage> images;
    std::optional<GlyphSheet> sheet;
    if (size) {
        std::mt19937 random(1);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(256 * size * 16 / 4));
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(random());
        sheet.emplace(GlyphSetDefinition{"", 0, TileFormat::Bpp2Planar, size, 16, TileOrder::Rows, 0, 256, {}}, bytes);
        for (int g = 0; g < sheet->count(); ++g)
            images.push_back(glyphImage(*sheet, g));
        // As the window looks it up: the cell's code from the block's caption, then its glyph.
        grid.setGlyphSource([&](int cell) {
            const std::optional<int> glyph = sheet->definition().glyphOf(static_cast<std::uint32_t>(cell));
            return glyph ? images[static_cast<std::size_t>(*glyph)] : QImage();
        });
    }
    grid.setCellWidth(18 + (size ? size + 3 : 0));
    for (auto _ : state) {
        grid.DrawCells();
        benchmark::DoNotOptimize(grid.image().constBits());
    }
}
BENCHMARK(BM_DrawCellsWithGlyphs)->ArgName("glyphWidth")->Arg(0)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

} // namespace
