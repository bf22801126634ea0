// The grid inside the main window: the read-out of the current cell for the three kinds of tab
// caption, the fill's final cell, the modified mark after typing and moves, and the names screen
// readers find the fields by.

#include "app/main_window.h"
#include "app/window_session.h"
#include "grid/ui/grid_edit.h"
#include "grid/ui/grid_image.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDialog>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace tabrix;

class TestGridReadout : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void codeFollowsTheTabCaption_data();
    void codeFollowsTheTabCaption();
    void emptyCellShowsOnlyTheCode();
    void longTextIsCutAtItsEnd();
    void finalCellFollowsTheFillText();
    void readOutFollowsTheKeyboardAndTheEditor();
    void specialTabsAndNoSelectionShowNothing();
    void typingMarksTheTableModified();
    void movesThatChangeTextsMarkTheTableModified();
    void fieldsHaveAccessibleNames();

private:
    void showBlock(const std::u16string& caption);
    void click(int cell);

    QTemporaryDir* m_dir = nullptr;
    TMainForm* m_window = nullptr;
};

void TestGridReadout::init()
{
    m_dir = new QTemporaryDir;
    m_window = testing::showWindow(*m_dir, std::make_unique<testing::SilentDialogs>()).release();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestGridReadout::cleanup()
{
    m_window->document().markSaved();   // closes without asking
    delete m_window;
    delete m_dir;
}

void TestGridReadout::showBlock(const std::u16string& caption)
{
    m_window->document().newTable(m_dir->filePath(QStringLiteral("t.tbl")).toStdU16String());
    m_window->document().buildTable([&](TableModel& table) {
        table.AddGrid();
        table.AppendTabs({caption});
        table.grid(0).setCell(0x41, u"A");
        table.grid(0).setCell(0x42, u"Б");
    });
    m_window->document().setCurrentTab(0);
    m_window->tabs().ShowActiveTab(true);
}

void TestGridReadout::click(int cell)
{
    TGridImage* grid = m_window->grid().GridImage;
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->GetCoordFromCell(cell, false) + QPoint(5, 5));
}

void TestGridReadout::codeFollowsTheTabCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("code");
    QTest::newRow("prefix") << "81**" << "8141=";
    QTest::newRow("one byte") << "**" << "41=";
    QTest::newRow("varying byte first") << "**81" << "4181=";
}

void TestGridReadout::codeFollowsTheTabCaption()
{
    QFETCH(QString, caption);
    QFETCH(QString, code);
    showBlock(caption.toStdU16String());
    click(0x41);
    QCOMPARE(m_window->grid().HexValueLabel->text(), code);
    QCOMPARE(m_window->grid().TextValueLabel->text(), QStringLiteral("A"));
    QVERIFY(m_window->grid().TextValueLabel->isVisible());
    QCOMPARE(m_window->grid().TextValueLabel->geometry().left(), m_window->grid().HexValueLabel->geometry().right() + 2);
    QCOMPARE(m_window->grid().GridImage->accessibleValue(), code + QStringLiteral("A"));
}

void TestGridReadout::emptyCellShowsOnlyTheCode()
{
    showBlock(u"81**");
    click(0x50);
    QCOMPARE(m_window->grid().HexValueLabel->text(), QStringLiteral("8150="));
    QVERIFY(m_window->grid().TextValueLabel->isHidden());
}

void TestGridReadout::longTextIsCutAtItsEnd()
{
    showBlock(u"81**");
    const QString text = QStringLiteral("The quick brown fox jumps over the lazy dog. ").repeated(6);
    m_window->document().buildTable([&](TableModel& table) { table.grid(0).setCell(0x43, text.toStdU16String()); });
    click(0x43);
    QCoreApplication::processEvents();   // the box lays the label out anew
    ElidedLabel* label = m_window->grid().TextValueLabel;
    QCOMPARE(label->text(), text);   // what a screen reader reads
    const QString shown = label->shownText();
    QVERIFY2(shown.endsWith(QChar(0x2026)) && text.startsWith(shown.chopped(1)), qPrintable(shown));
    QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width());
    const QWidget* box = label->parentWidget();
    QVERIFY(label->geometry().right() <= box->contentsRect().right());
    QCOMPARE(label->geometry().left(), m_window->grid().HexValueLabel->geometry().right() + 2);
    QCOMPARE(label->toolTip(), text);

    click(0x41);   // a short text is shown whole, with no tip
    QCOMPARE(label->shownText(), QStringLiteral("A"));
    QCOMPARE(label->toolTip(), QString());
}

void TestGridReadout::finalCellFollowsTheFillText()
{
    showBlock(u"81**");
    click(0x41);
    m_window->fill().FillEdit->setText(QStringLiteral("ABCDEFGH"));
    QCOMPARE(m_window->fill().FinalCellValueLabel->text(), QStringLiteral("8148"));
    m_window->fill().NumOfCharsEdit->setText(QStringLiteral("2"));
    QCOMPARE(m_window->fill().FinalCellValueLabel->text(), QStringLiteral("8144"));
    m_window->fill().NumOfCharsEdit->setText(QString());
    QCOMPARE(m_window->fill().FinalCellValueLabel->text(), QStringLiteral("8148"));
    click(0xFC);   // the fill stops at the block's last cell, and so does the label
    QCOMPARE(m_window->fill().FinalCellValueLabel->text(), QStringLiteral("81FF"));
    m_window->fill().FillEdit->clear();
    QCOMPARE(m_window->fill().FinalCellValueLabel->text(), QStringLiteral("-"));
}

void TestGridReadout::readOutFollowsTheKeyboardAndTheEditor()
{
    showBlock(u"81**");
    click(0x41);
    QTest::keyClick(m_window->grid().GridImage, Qt::Key_Right);
    QCOMPARE(m_window->grid().HexValueLabel->text(), QStringLiteral("8142="));
    QCOMPARE(m_window->grid().TextValueLabel->text(), QStringLiteral("Б"));
    QTest::keyClick(m_window->grid().GridImage, Qt::Key_Return);
    QVERIFY(m_window->grid().GridImage->Editing());
    QTest::keyClicks(m_window->grid().GridImage->GridEdit(), QStringLiteral("Bee"));
    QCOMPARE(m_window->grid().TextValueLabel->text(), QStringLiteral("Bee"));
}

void TestGridReadout::specialTabsAndNoSelectionShowNothing()
{
    showBlock(u"81**");
    m_window->grid().UpdateCellInfo(0x41);
    QCOMPARE(m_window->grid().HexValueLabel->text(), QString());
    QCOMPARE(m_window->fill().FinalCellValueLabel->text(), QStringLiteral("-"));

    click(0x41);
    m_window->document().buildTable([&](TableModel& table) {
        table.SetLexmoraTab(true, 1);
    });
    m_window->document().setCurrentTab(1);
    m_window->tabs().ShowActiveTab(true);
    QVERIFY(m_window->grid().GridImage->isHidden());
    QCOMPARE(m_window->grid().HexValueLabel->text(), QString());
    QVERIFY(m_window->grid().TextValueLabel->isHidden());
}

void TestGridReadout::typingMarksTheTableModified()
{
    showBlock(u"81**");
    click(0x60);
    QVERIFY(!m_window->windowTitle().endsWith(QLatin1Char('*')));
    QTest::keyClicks(m_window->grid().GridImage, QStringLiteral("z"));
    QCOMPARE(m_window->table().grid(0).cell(0x60), u"z");
    QVERIFY(m_window->document().modified());
    QVERIFY(m_window->windowTitle().endsWith(QLatin1Char('*')));
    QCOMPARE(m_window->grid().HexValueLabel->text(), QStringLiteral("8161="));
}

void TestGridReadout::movesThatChangeTextsMarkTheTableModified()
{
    showBlock(u"81**");
    QVERIFY(m_window->grid().MoveRight->isEnabled());
    click(0x60);
    m_window->grid().MoveRight->trigger();   // two empty cells exchange: nothing to save
    QVERIFY(!m_window->document().modified());
    click(0x41);
    m_window->grid().MoveRight->trigger();
    QCOMPARE(m_window->table().grid(0).cell(0x42), u"A");
    QVERIFY(m_window->document().modified());
    QVERIFY(m_window->windowTitle().endsWith(QLatin1Char('*')));
}

void TestGridReadout::fieldsHaveAccessibleNames()
{
    const auto name = [](QWidget* widget) { return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name); };
    QCOMPARE(name(m_window->grid().GridImage), QStringLiteral("Cells"));
    QCOMPARE(name(m_window->tabs().FirstValue), QStringLiteral("Type of the hexadecimal codes: first"));
    QCOMPARE(name(m_window->fill().NumOfCharsEdit), QStringLiteral("Number of characters in a cell:"));
    for (QLineEdit* field : m_window->findChildren<QLineEdit*>())
        QVERIFY2(!name(field).isEmpty() || field->parentWidget()->inherits("QComboBox"), qPrintable(field->objectName()));
}

QTEST_MAIN(TestGridReadout)
#include "tst_grid_readout.moc"
