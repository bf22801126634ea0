// Another dialect's special codes through the window: a cell made a control code from the grid's
// menu, shown in the grid and the read-out, undone, and saved in the dialect's own syntax.

#include "app/files_controller.h"
#include "app/grid_controller.h"
#include "app/history_controller.h"
#include "app/main_window.h"
#include "commands/ui/special_code_dialog.h"
#include "grid/ui/grid_image.h"
#include "window_session.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace tabrix;
using namespace tabrix::testing;

namespace {

// Fills the "Special Code" dialog as a user would and presses OK; other dialogs are closed.
class SpecialCodeAnswers : public WindowDialogs {
public:
    QStringList shown;
    int exec(QDialog& dialog) override
    {
        shown << dialog.windowTitle();
        auto* special = qobject_cast<SpecialCodeDialog*>(&dialog);
        if (!special)
            return -1;
        special->KindBox->setCurrentIndex(3);   // "Control code"
        QTest::keyClicks(special->TextEdit, QStringLiteral("<WAIT>"));
        special->ParametersBox->setValue(2);
        special->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        return dialog.result();
    }
    QString openFileName(QWidget*, const QString&, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
};

} // namespace

class TestSpecialCodes : public QObject {
    Q_OBJECT

private slots:
    void aCellBecomesAControlCodeFromTheGridMenu();
};

void TestSpecialCodes::aCellBecomesAControlCodeFromTheGridMenu()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("font.tbl"));
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("48=H\r\n/00=[END]\r\n");
    }
    auto answers = std::make_unique<SpecialCodeAnswers>();
    SpecialCodeAnswers* dialogs = answers.get();
    auto window = showWindow(dir, std::move(answers), {file});
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    TGridImage* grid = window->grid().GridImage;
    QCOMPARE(grid->cellDescription(0x00), QStringLiteral("00 end token [END]"));

    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->GetCoordFromCell(0xF1, false) + QPoint(5, 5));
    window->grid().SpecialCodeItem->trigger();
    QCOMPARE(dialogs->shown, QStringList{QStringLiteral("Special Code")});
    QCOMPARE(window->document().table().specialCodes().size(), std::size_t{2});
    QCOMPARE(grid->cellDescription(0xF1), QStringLiteral("F1 control code <WAIT>"));
    QCOMPARE(grid->accessibleValue(), QStringLiteral("F1=control code <WAIT>"));   // the read-out
    QVERIFY(window->document().modified());
    QCOMPARE(window->document().fileBytes(1251), std::string("48=H\r\n/00=[END]\r\n$F1=<WAIT>,2\r\n"));

    window->history().UndoItem->trigger();
    QCOMPARE(grid->cellDescription(0xF1), QStringLiteral("F1 empty"));
    QVERIFY(!window->document().modified());
}

QTEST_MAIN(TestSpecialCodes)
#include "tst_special_codes.moc"
