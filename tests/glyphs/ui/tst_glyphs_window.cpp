// The game's glyphs in the editor: chosen in "Show Glyphs From Game Data...", drawn in the grid
// and the read-out, remembered for the table, and guessed into the table as one step.

#include "glyph_window.h"

#include "app/glyphs_controller.h"
#include "app/grid_controller.h"
#include "document/table_document.h"
#include "glyphs/ui/glyph_set_dialog.h"
#include "glyphs/ui/guess_dialog.h"
#include "grid/ui/grid_image.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace tabrix;
using namespace tabrix::testing;

namespace {

QByteArray readFile(const QString& name)
{
    QFile file(name);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

class TestGlyphsWindow : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    GameData m_data;
    QString m_table;
    QString m_game;
    ActingDialogs* m_dialogs = nullptr;

    std::unique_ptr<TMainForm> start()
    {
        MainFormSetup setup;
        setup.programDir = m_dir.path();
        setup.configFile = m_dir.filePath(QStringLiteral("config.ini"));
        setup.arguments = {m_table};
        auto dialogs = std::make_unique<ActingDialogs>();
        m_dialogs = dialogs.get();
        setup.dialogs = std::move(dialogs);
        auto window = std::make_unique<TMainForm>(std::move(setup));
        window->show();
        return window;
    }

    // Whether the grid shows glyph `g` of the font in cell `cell`, pixel for pixel at the right edge.
    bool gridShowsGlyph(TGridImage& grid, int cell, int g)
    {
        const QImage image = grid.image();
        const QRect rect = grid.cellRect(cell);
        const qreal ratio = image.devicePixelRatio();
        const auto& pixels = m_data.pixels[static_cast<std::size_t>(g)];
        // One glyph pixel per image pixel scale: 16 rows fill the 16 inner rows of an 18-pixel cell.
        const int scale = std::max(1, static_cast<int>((grid.CellHeight() - 2) * ratio) / 16);
        const int right = static_cast<int>((rect.right() - 2) * ratio);
        const int top = static_cast<int>((rect.top() + 1) * ratio + ((grid.CellHeight() * ratio) - 16 * scale) / 2);
        const int left = right + 1 - 8 * scale;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool ink = pixels[static_cast<std::size_t>(y * 8 + x)] != 0;
                const QRgb shown = image.pixel(left + x * scale + scale / 2, top + y * scale + scale / 2);
                if ((qGray(shown) < 100) != ink)
                    return false;
            }
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        m_game = writeGameData(m_dir.filePath(QStringLiteral("game.bin")), m_data);
        m_table = m_dir.filePath(QStringLiteral("font.tbl"));
        QFile table(m_table);
        table.open(QIODevice::WriteOnly);
        table.write("80=A\n81=B\n");
    }

    void showGlyphsDrawsThemInTheGridAndRemembersThemForTheTable()
    {
        auto window = start();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        GlyphsController& glyphs = window->glyphs();
        QVERIFY(!glyphs.GuessItem->isEnabled());
        m_dialogs->openNames = {m_game};
        bool acted = false;
        m_dialogs->act = [&](QDialog& d) {
            auto& dialog = static_cast<GlyphSetDialog&>(d);
            QTest::mouseClick(dialog.BrowseButton, Qt::LeftButton);
            QCOMPARE(dialog.FileEdit->text(), m_game);
            dialog.OffsetEdit->selectAll();
            QTest::keyClicks(dialog.OffsetEdit, QStringLiteral("307"));
            dialog.FormatBox->setFocus();
            QTest::keyClick(dialog.FormatBox, Qt::Key_Down);   // 2 bpp planar (NES)
            dialog.SizeBox->setFocus();
            QTest::keyClick(dialog.SizeBox, Qt::Key_Down);     // 8 x 16
            dialog.FirstCodeEdit->selectAll();
            QTest::keyClicks(dialog.FirstCodeEdit, QStringLiteral("80"));
            // Two bytes short: the arrow keys on the sheet move the offset a byte at a time.
            dialog.Preview->setFocus();
            QTest::keyClick(dialog.Preview, Qt::Key_Right);
            QTest::keyClick(dialog.Preview, Qt::Key_Right);
            QCOMPARE(dialog.OffsetEdit->text(), QStringLiteral("309"));
            QTest::keyClick(dialog.Preview, Qt::Key_Down);     // a row of sixteen glyphs of 32 bytes
            QCOMPARE(dialog.OffsetEdit->text(), QStringLiteral("509"));
            QTest::keyClick(dialog.Preview, Qt::Key_Right, Qt::ControlModifier);   // a tile of 16 bytes
            QCOMPARE(dialog.OffsetEdit->text(), QStringLiteral("519"));
            dialog.OffsetEdit->selectAll();
            QTest::keyClicks(dialog.OffsetEdit, QStringLiteral("309"));
            QVERIFY(dialog.sheet());
            QCOMPARE(dialog.sheet()->count(), 72);   // the file ends within glyph 72 of the 256 asked for
            QVERIFY(!dialog.Preview->pixmap().isNull());
            QVERIFY(dialog.ShowButton->isEnabled());
            QTest::mouseClick(dialog.ShowButton, Qt::LeftButton);
            acted = true;
        };
        glyphs.ShowGlyphsItem->trigger();
        QVERIFY(acted);
        QVERIFY(glyphs.sheet());
        QVERIFY(glyphs.GuessItem->isEnabled());

        TGridImage& grid = *window->grid().GridImage;
        QVERIFY(grid.CellWidth() >= 8 + 3);
        for (const int g : {0, 1, 27, 61})
            QVERIFY2(gridShowsGlyph(grid, 0x80 + g, g), qPrintable(QStringLiteral("glyph %1").arg(g)));
        QVERIFY(!gridShowsGlyph(grid, 0x80, 1));

        // The read-out shows the current cell's glyph.
        const QPoint at = grid.cellRect(0x81).center();
        QTest::mouseClick(&grid, Qt::LeftButton, {}, at);
        QCOMPARE(window->grid().readOutCell(), 0x81);
        QVERIFY(glyphs.GlyphLabel->isVisible());
        QVERIFY(glyphs.GlyphLabel->pixmap().height() >= 32);

        // Remembered beside the table, not in it.
        QCOMPARE(readFile(m_table), QByteArray("80=A\n81=B\n"));
        QVERIFY(QFile::exists(glyphs.memoryFile()));
        // A copy run from its own folder keeps them beside config.ini, as it keeps its journals.
        QVERIFY(glyphs.memoryFile().startsWith(m_dir.filePath(QStringLiteral("glyphs/"))));
        window.reset();
        auto again = start();
        QVERIFY(QTest::qWaitForWindowExposed(again.get()));
        QVERIFY(again->glyphs().sheet());
        QCOMPARE(again->glyphs().sheet()->definition().offset, 0x309u);
        QVERIFY(gridShowsGlyph(*again->grid().GridImage, 0x80 + 5, 5));
        QVERIFY(!again->document().modified());
    }

    void guessFillsTheTickedCharactersAsOneStep()
    {
        auto window = start();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(window->glyphs().sheet());   // remembered from the test before
        bool acted = false;
        m_dialogs->act = [&](QDialog& d) {
            auto& dialog = static_cast<GuessDialog&>(d);
            QTest::mouseClick(dialog.GuessButton, Qt::LeftButton);
            // 256 glyphs: the font's 62 and the random bytes after it.
            QVERIFY(dialog.List->rowCount() >= 62);
            int right = 0;
            for (int row = 0; row < 62; ++row) {
                const auto* box = qobject_cast<QComboBox*>(dialog.List->cellWidget(row, 2));
                right += box->currentData().toString() == QChar::fromLatin1(m_data.characters[static_cast<std::size_t>(row)]);
            }
            QVERIFY2(right >= 56, qPrintable(QString::number(right)));
            // Only the font's rows stay ticked; row 2 ('C') takes its second proposal.
            for (int row = 62; row < dialog.List->rowCount(); ++row)
                dialog.List->item(row, 0)->setCheckState(Qt::Unchecked);
            auto* box = qobject_cast<QComboBox*>(dialog.List->cellWidget(2, 2));
            box->setCurrentIndex(1);
            const QString second = box->currentData().toString();
            QTest::mouseClick(dialog.FillButton, Qt::LeftButton);
            QCOMPARE(window->document().table().grid(0).cell(0x82), second.toStdU16String());
            acted = true;
        };
        window->glyphs().GuessItem->trigger();
        QVERIFY(acted);
        const TGrid& block = window->document().table().grid(0);
        QCOMPARE(block.cell(0x80), std::u16string(u"A"));   // held already: kept
        QCOMPARE(block.cell(0x83), std::u16string(u"D"));
        QCOMPARE(block.cell(0x80 + 61), std::u16string(u"9"));
        QVERIFY(block.cell(0x80 + 62).empty());
        QCOMPARE(window->document().history().stepCount(), std::size_t(1));
        window->document().undo();
        QVERIFY(window->document().table().grid(0).cell(0x83).empty());
        window->document().markSaved();
    }
};

QTEST_MAIN(TestGlyphsWindow)
#include "tst_glyphs_window.moc"
