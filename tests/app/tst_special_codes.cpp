// Other dialects through the window: a cell made a control code from the grid's menu, shown in
// the grid and the read-out, undone, and saved in the dialect's own syntax; an entry with an empty
// text; the tables after the first; a table saved in another dialect.

#include "app/files_controller.h"
#include "app/grid_controller.h"
#include "app/history_controller.h"
#include "app/main_window.h"
#include "app/tables_dialog.h"
#include "commands/ui/special_code_dialog.h"
#include "grid/ui/grid_image.h"
#include "window_session.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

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
    void anEmptyEntryIsShownAndTakesATypedText();
    void theTablesAfterTheFirstAreShown();
    void saveAsDialectNamesWhatTheDialectCannotSay();
};

namespace {

QString writeTable(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const QString file = dir.filePath(QString::fromLatin1(name));
    QFile out(file);
    if (out.open(QIODevice::WriteOnly))
        out.write(bytes);
    return file;
}

} // namespace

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

void TestSpecialCodes::anEmptyEntryIsShownAndTakesATypedText()
{
    QTemporaryDir dir;
    const QString file = writeTable(dir, "t.tbl", "41=A\r\n42=\r\n43=C\r\n41=a\r\n");
    auto window = showWindow(dir, std::make_unique<SilentDialogs>(), {file});
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    TGridImage* grid = window->grid().GridImage;
    QCOMPARE(grid->cellDescription(0x42), QStringLiteral("42 empty entry"));
    QCOMPARE(grid->cellDescription(0x44), QStringLiteral("44 empty"));
    QCOMPARE(grid->cellDescription(0x41), QStringLiteral("41 A, defined again on the Extra List, not used"));

    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->GetCoordFromCell(0x42, false) + QPoint(5, 5));
    QCOMPARE(grid->accessibleValue(), QStringLiteral("42=(empty entry)"));
    QTest::keyClicks(grid, QStringLiteral("B"));
    QTest::keyClick(grid, Qt::Key_Return);
    QVERIFY(window->document().modified());
    QCOMPARE(window->document().fileBytes(1251), std::string("41=A\r\n42=B\r\n43=C\r\n41=a\r\n"));

    window->history().UndoItem->trigger();
    QVERIFY(!window->document().modified());
    QCOMPARE(grid->cellDescription(0x42), QStringLiteral("42 empty entry"));
    QCOMPARE(window->document().fileBytes(1251), std::string("41=A\r\n42=\r\n43=C\r\n41=a\r\n"));
}

void TestSpecialCodes::theTablesAfterTheFirstAreShown()
{
    QTemporaryDir dir;
    const QString file = writeTable(dir, "t.tbl", "@main\r\n41=A\r\n!F0=[kana],0\r\n@kana\r\n41=ka\r\n42=ki\r\n");
    auto window = showWindow(dir, std::make_unique<SilentDialogs>(), {file});
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QToolButton* button = window->files().TablesButton;
    QVERIFY(button->isVisible());
    QCOMPARE(button->text(), QStringLiteral("2 tables"));
    QVERIFY(window->files().TablesItem->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);

    auto* dialog = window->findChild<TablesDialog*>();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->chooser()->count(), 2);
    QCOMPARE(dialog->chooser()->currentText(), QStringLiteral("@kana, 2 entries"));
    QCOMPARE(dialog->list()->topLevelItemCount(), 2);
    QCOMPARE(dialog->list()->topLevelItem(1)->text(1), QStringLiteral("ki"));
    QVERIFY(dialog->summary()->text().contains(QStringLiteral("Switched to by F0")));
    // The first table is the grid's.
    dialog->chooser()->setCurrentIndex(0);
    QCOMPARE(dialog->list()->topLevelItemCount(), 0);
    QVERIFY(dialog->summary()->text().contains(QStringLiteral("edit them in the grid")));
}

void TestSpecialCodes::saveAsDialectNamesWhatTheDialectCannotSay()
{
    QTemporaryDir dir;
    const QString file = writeTable(dir, "t.tbl", "41=A\r\n$F0=<COLOR>,1\r\n/00=[END]\r\n");
    const QString other = dir.filePath(QStringLiteral("armips.tbl"));
    auto answers = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs* dialogs = answers.get();
    auto window = showWindow(dir, std::move(answers), {file});
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QMenu* menu = window->files().SaveAsDialectMenu;
    QVERIFY(menu->isEnabled());
    QAction* armips = nullptr;
    for (QAction* item : menu->actions())
        armips = item->text().startsWith(QStringLiteral("armips")) ? item : armips;
    QVERIFY(armips);

    // No: nothing is written and the table stays in its dialect.
    dialogs->saveNames = {other, other};
    dialogs->clicks = {QStringLiteral("No")};
    armips->trigger();
    QCOMPARE(dialogs->shown.size(), 1);
    QVERIFY(dialogs->shown.front().contains(QStringLiteral("Line 2: ")));
    QVERIFY(!QFile::exists(other));
    QCOMPARE(window->document().table().Dialect, TableDialect::TableLib);

    // Yes: written in the dialect, which the table keeps from then on.
    dialogs->clicks = {QStringLiteral("Yes")};
    armips->trigger();
    QCOMPARE(readFile(other), QByteArray("41=A\r\n/00\r\n"));   // the end token without its text
    QCOMPARE(window->document().table().Dialect, TableDialect::Armips);
    QVERIFY(!window->document().modified());
}

QTEST_MAIN(TestSpecialCodes)
#include "tst_special_codes.moc"
