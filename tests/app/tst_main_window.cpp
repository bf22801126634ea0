// The main window as a user meets it: start-up with and without config.ini, closing with and
// without changes, the file commands with their dialogs and questions, choosing tabs.

#include "app/kept_lines_dialog.h"
#include "app/main_window.h"
#include "commands/cell_commands.h"
#include "app/tab_row.h"
#include "window_session.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <deque>

using namespace tabrix;
using tabrix::testing::ScriptedDialogs;
using tabrix::testing::Session;
using tabrix::testing::readFile;

namespace {

// Four tabs: "**", "81**", "Lexmora Codes", "Extra List" (the second 41 is displaced there).
const QByteArray kTable = "41=A\r\n8140=X\r\n41=B\r\n0D0A\r\nENDS\r\n00\r\n";

QStringList configKeys(const QByteArray& text)
{
    QStringList keys;
    for (const QByteArray& line : text.split('\n'))
        if (line.contains('='))
            keys << QString::fromLatin1(line.left(line.indexOf('=')));
    return keys;
}

int codePageIndex(const TMainForm& window, int codePage)
{
    for (std::size_t i = 0; i < window.codePages().size(); ++i)
        if (window.codePages()[i].CodePage == codePage)
            return int(i);
    return -1;
}

void addBlockWithCell(TMainForm& window, const std::u16string& caption, int cell, const std::u16string& text)
{
    window.document().buildTable([&](TableModel& table) {
        const int grid = table.AddGrid();
        table.AddTabCaption(caption);
        table.grid(grid).setCell(cell, text);
    });
    window.document().markModified();
    window.tabs().ShowActiveTab(true);
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void firstRunWritesDefaultConfig();
    void configIsApplied_data();
    void configIsApplied();
    void foldHandleMovesTabRow();
    void cellWidthFitsScreen();
    void closing_data();
    void closing();
    void unwritableConfigWarnsAndStillCloses();
    void openShowsTabsAndState();
    void openUsesSelectedCodePageWhenAsked();
    void openFailuresKeepTable_data();
    void openFailuresKeepTable();
    void openAsksAboutChanges_data();
    void openAsksAboutChanges();
    void saveAndSaveAsAskForName();
    void failedSaveKeepsState();
    void lostCharactersQuestion_data();
    void lostCharactersQuestion();
    void missingCommandLineFileIsSavedTo();
    void newKeepsCodePageAndOptions();
    void reopen();
    void tabRowAndSelectorChooseTabs();
    void typingIntoSelectorChoosesTab();
    void arrowKeysStayWithFocusedButton();
    void codePageButtonElidesLongName();
    void savingOverLinesThatAreNotEntriesAsksFirst_data();
    void savingOverLinesThatAreNotEntriesAsksFirst();
    void savingAsksBeforeLeavingOutExtraListLines_data();
    void savingAsksBeforeLeavingOutExtraListLines();
    void savingOverAFileChangedOnDiskAsks_data();
    void savingOverAFileChangedOnDiskAsks();
    void aFileChangedOnDiskIsOfferedForReload();
    void undefinedBytesAreCountedAndSavingThemAsks_data();
    void undefinedBytesAreCountedAndSavingThemAsks();
};

void TestMainWindow::firstRunWritesDefaultConfig()
{
    Session s;
    TMainForm& window = s.start();
    QVERIFY(window.files().N12->isChecked());
    QVERIFY(window.clipboard().MenuAsArrayIns->isChecked() && window.clipboard().MenuAsArrayCtrl->isChecked());
    QVERIFY(!window.files().N14->isChecked() && !window.files().LittleEndian1->isChecked());
    QCOMPARE(window.TrackBar1->value(), 18);
    QVERIFY(window.LeftPanel->isVisible());
    QCOMPARE(window.windowTitle(), QStringLiteral("Tabrix"));
    for (QAction* disabled : {window.files().FileNewItem, window.files().FileSaveItem, window.files().FileSaveAsItem, window.files().Reload})
        QVERIFY(!disabled->isEnabled());

    QVERIFY(window.close());
    const QByteArray config = readFile(s.config());
    QVERIFY(config.startsWith("[Configuration File]\n"));
    QCOMPARE(configKeys(config),
             QStringList({"FormLeft", "FormTop", "OpenWithChoseCodepage", "WriteInfoAboutCodepage", "LittleEndian",
                          "BarPosition", "Ctrl+Ins|Shift+Ins", "Ctrl+C|Ctrl+V|Ctrl+X", "HideLeftPanel",
                          "DefaultCodePage", "KeepLayout"}));
    for (const char* line : {"\nWriteInfoAboutCodepage=Lexmora\n", "\nBarPosition=18\n", "\nHideLeftPanel=0\n", "\nDefaultCodePage=1251\n",
                             "\nCtrl+Ins|Shift+Ins=AsArray\n", "\nCtrl+C|Ctrl+V|Ctrl+X=AsArray\n"})
        QVERIFY2(config.contains(line), line);
    QVERIFY(s.dialogs->shown.isEmpty());
}

void TestMainWindow::configIsApplied_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("checked");   // the menu item that must be checked
    QTest::newRow("Always") << QByteArray("WriteInfoAboutCodepage=Always") << "N11";
    QTest::newRow("Never") << QByteArray("WriteInfoAboutCodepage=Never") << "N13";
    QTest::newRow("other text") << QByteArray("WriteInfoAboutCodepage=Sometimes") << "N12";
    QTest::newRow("use selected code page") << QByteArray("OpenWithChoseCodepage=1") << "N14";
    QTest::newRow("little-endian") << QByteArray("LittleEndian=5") << "LittleEndian1";
    QTest::newRow("Ctrl+Ins as lines") << QByteArray("Ctrl+Ins|Shift+Ins=AsLines") << "MenuAsLinesIns";
    QTest::newRow("Ctrl+C with positions") << QByteArray("Ctrl+C|Ctrl+V|Ctrl+X=WithPositions") << "MenuWithPositionsCtrl";
}

void TestMainWindow::configIsApplied()
{
    QFETCH(QByteArray, config);
    QFETCH(QString, checked);
    Session s;
    s.write(QStringLiteral("config.ini"), "[Configuration File]\nFormLeft=40\nFormTop=30\n" + config + "\n");
    TMainForm& window = s.start();
    const std::map<QString, QAction*> items = {
        {"N11", window.files().N11}, {"N12", window.files().N12}, {"N13", window.files().N13}, {"N14", window.files().N14},
        {"LittleEndian1", window.files().LittleEndian1}, {"MenuAsLinesIns", window.clipboard().MenuAsLinesIns},
        {"MenuWithPositionsCtrl", window.clipboard().MenuWithPositionsCtrl}};
    QVERIFY(items.at(checked)->isChecked());
    QCOMPARE(window.pos(), QPoint(40, 30));
    // What is shown is what is used, and what is written back.
    const Settings read = parseSettings(config.prepend("[Configuration File]\n").toStdString());
    QVERIFY(window.currentSettings().WriteInfoAboutCodepage == read.WriteInfoAboutCodepage);
    QVERIFY(window.table().options.writeCodePage == read.WriteInfoAboutCodepage);
    QCOMPARE(window.table().options.littleEndian, read.LittleEndian);
    QCOMPARE(window.table().options.useSelectedCodePage, read.OpenWithChoseCodepage);
    QVERIFY(window.close());
    QVERIFY(parseSettings(readFile(s.config()).toStdString()).WriteInfoAboutCodepage == read.WriteInfoAboutCodepage);
}

void TestMainWindow::foldHandleMovesTabRow()
{
    Session s;
    s.write(QStringLiteral("config.ini"), "[Configuration File]\nHideLeftPanel=1\n");
    TMainForm& window = s.start();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!window.LeftPanel->isVisible());
    QCOMPARE(window.HideButton->text(), QStringLiteral("►"));
    QCOMPARE(window.tabs().TabControl->mapTo(&window, QPoint()).x(), 8);
    const int foldedHeight = window.height();

    QTest::mouseClick(window.HideButton, Qt::LeftButton);
    QApplication::processEvents();
    QVERIFY(window.LeftPanel->isVisible());
    QCOMPARE(window.HideButton->text(), QStringLiteral("◄"));
    QVERIFY(window.tabs().TabControl->mapTo(&window, QPoint()).x() > window.LeftPanel->width());
    QCOMPARE(window.height(), foldedHeight);

    QTest::mouseClick(window.HideButton, Qt::LeftButton);
    QVERIFY(window.close());
    QVERIFY(parseSettings(readFile(s.config()).toStdString()).HideLeftPanel);
}

void TestMainWindow::cellWidthFitsScreen()
{
    Session s;
    TMainForm& window = s.start();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int screenWidth = window.screen()->geometry().width();
    QCOMPARE(window.TrackBar1->maximum(), (screenWidth - 10) / 17);

    // The widest setting is cut down until the grid fits beside the panel.
    window.TrackBar1->setValue(window.TrackBar1->maximum());
    QApplication::processEvents();
    const int tabLeft = window.tabs().TabControl->mapTo(&window, QPoint()).x();
    const int w = window.cellWidth();
    QVERIFY(17 * w + 26 + tabLeft <= screenWidth);
    QVERIFY(17 * (w + 1) + 26 + tabLeft > screenWidth);
    QCOMPARE(window.tabs().TabControl->width(), 17 * w + 16 + 10);
    QCOMPARE(window.grid().GridImage->width(), 17 * w + 16);
    QVERIFY(window.width() >= tabLeft + window.tabs().TabControl->width());

    window.TrackBar1->setValue(20);
    QApplication::processEvents();
    QCOMPARE(window.cellWidth(), 20);
    QCOMPARE(window.tabs().TabControl->width(), 17 * 20 + 26);
    QCOMPARE(window.width(), window.tabs().TabControl->mapTo(&window, QPoint()).x() + window.tabs().TabControl->width() + 2);
}

void TestMainWindow::closing_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("named");        // the table has a file name
    QTest::addColumn<QString>("answer");    // to "Save table before closing?"
    QTest::addColumn<QString>("saveName");  // given to the save dialog; empty: cancelled
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("no changes: no question") << false << true << "" << "" << true << false;
    QTest::newRow("Cancel") << true << true << "Cancel" << "" << false << false;
    QTest::newRow("No") << true << true << "No" << "" << true << false;
    QTest::newRow("Yes saves to its file") << true << true << "Yes" << "" << true << true;
    QTest::newRow("Yes, unnamed, dialog cancelled") << true << false << "Yes" << "" << false << false;
    QTest::newRow("Yes, unnamed, name given") << true << false << "Yes" << "new.tbl" << true << true;
}

void TestMainWindow::closing()
{
    QFETCH(bool, modified);
    QFETCH(bool, named);
    QFETCH(QString, answer);
    QFETCH(QString, saveName);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    Session s;
    const QString table = s.write(QStringLiteral("t.tbl"), kTable);
    TMainForm& window = s.start(named ? QStringList{table} : QStringList{}, {answer});
    if (!named)
        addBlockWithCell(window, u"**", 0x41, u"A");
    window.document().buildTable([](TableModel& t) { t.grid(0).setCell(0x42, u"B"); });
    if (modified)
        window.document().markModified();
    else
        window.document().markSaved();
    const QString target = named ? table : s.path(saveName.isEmpty() ? QStringLiteral("unnamed.tbl") : saveName);
    if (!saveName.isEmpty())
        s.dialogs->saveNames.push_back(target);

    QCOMPARE(window.close(), closes);
    QCOMPARE(window.isVisible(), !closes);
    QCOMPARE(s.dialogs->shown.contains(QStringLiteral("Confirmation: Save table before closing?")), modified);
    QCOMPARE(readFile(target).contains("42=B"), saved);
    QVERIFY(QFile::exists(s.config()));   // written on every close request
}

void TestMainWindow::unwritableConfigWarnsAndStillCloses()
{
    Session s;
    QDir(s.dir.path()).mkdir(QStringLiteral("config.ini"));   // a folder where the file should go
    TMainForm& window = s.start();
    QVERIFY(window.close());
    // One warning when it cannot be read at start-up, one when it cannot be written.
    QCOMPARE(s.dialogs->shown.size(), 2);
    for (const QString& shown : s.dialogs->shown) {
        QVERIFY(shown.startsWith(QStringLiteral("Warning: ")));
        QVERIFY(shown.contains(QDir::toNativeSeparators(s.config())));
    }
}

void TestMainWindow::openShowsTabsAndState()
{
    Session s;
    const QString table = s.write(QStringLiteral("font.tbl"), "cp932\r\n" + kTable);
    TMainForm& window = s.start();
    s.dialogs->openNames.push_back(table);
    window.files().FileOpenItem->trigger();

    const QStringList captions = {"**", "81**", "Lexmora Codes", "Extra List"};
    QCOMPARE(window.tabs().TabControl->count(), 4);
    QCOMPARE(window.tabs().SelectTab->count(), 4);
    for (int tab = 0; tab < 4; ++tab) {
        QCOMPARE(window.tabs().TabControl->caption(tab), captions[tab]);
        QCOMPARE(window.tabs().SelectTab->itemText(tab), captions[tab]);
    }
    QCOMPARE(window.tabs().TabControl->currentIndex(), 0);
    QCOMPARE(window.tabs().SelectTab->currentText(), QStringLiteral("**"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Tabrix - [font.tbl]"));
    QCOMPARE(window.StatusBar->findChild<QLabel*>()->text(), QDir::toNativeSeparators(table));
    for (QAction* enabled : {window.files().FileNewItem, window.files().FileSaveItem, window.files().FileSaveAsItem, window.files().Reload})
        QVERIFY(enabled->isEnabled());
    QVERIFY(window.ToolReloadButton->isEnabled());
    QCOMPARE(window.codePages()[window.table().CodePageIndex].CodePage, 932);
    QVERIFY(window.fill().CodePageButton->text().startsWith(QStringLiteral("932")));
    QVERIFY(window.grid().GridImage->isVisible());
    QVERIFY(window.tabs().ChangeTabButton->isEnabled() && window.fill().FillButton->isEnabled() && window.grid().MoveLeft->isEnabled());
    QCOMPARE(window.tabs().OtherMemo->toPlainText(), QStringLiteral("41=B"));
    QCOMPARE(window.tabs().Memorazr->toPlainText(), QStringLiteral("0D0A"));

    // Once a cell changes, the caption shows the mark.
    window.document().markModified();
    QCOMPARE(window.windowTitle(), QStringLiteral("Tabrix - [font.tbl]*"));
}

void TestMainWindow::openUsesSelectedCodePageWhenAsked()
{
    Session s;
    // "Ж" in 1251 is the byte C6; read as 1252 it is "Æ".
    const QString table = s.write(QStringLiteral("t.tbl"), "cp1251\r\n41=\xC6\r\n");
    TMainForm& window = s.start();
    const int index1252 = codePageIndex(window, 1252);
    QVERIFY(index1252 >= 0);
    window.document().setCodePageIndexQuietly(std::uint16_t(index1252));
    window.files().N14->trigger();
    QVERIFY(window.files().OpenTable(table, true));
    QCOMPARE(int(window.table().CodePageIndex), index1252);
    QCOMPARE(std::u16string(window.table().grid(0).cell(0x41)), std::u16string(u"Æ"));
}

void TestMainWindow::openFailuresKeepTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "missing.tbl" << "Error: File not found.";
    QTest::newRow("a folder") << "folder.tbl" << "folder.tbl";
}

void TestMainWindow::openFailuresKeepTable()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    Session s;
    const QString table = s.write(QStringLiteral("t.tbl"), kTable);
    QDir(s.dir.path()).mkdir(QStringLiteral("folder.tbl"));
    TMainForm& window = s.start({table});
    s.dialogs->openNames.push_back(s.path(name));
    window.files().FileOpenItem->trigger();
    QCOMPARE(s.dialogs->shown.size(), 1);
    QVERIFY2(s.dialogs->shown[0].contains(message), qPrintable(s.dialogs->shown[0]));
    QCOMPARE(window.tabs().TabControl->count(), 4);
    QCOMPARE(QString::fromStdU16String(window.table().TableFileName), table);
    QCOMPARE(window.windowTitle(), QStringLiteral("Tabrix - [t.tbl]"));
}

void TestMainWindow::openAsksAboutChanges_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("opened");
    QTest::newRow("Cancel") << "Cancel" << false;
    QTest::newRow("Yes, save dialog cancelled") << "Yes" << false;
    QTest::newRow("No") << "No" << true;
}

void TestMainWindow::openAsksAboutChanges()
{
    QFETCH(QString, answer);
    QFETCH(bool, opened);
    Session s;
    const QString table = s.write(QStringLiteral("t.tbl"), kTable);
    TMainForm& window = s.start({}, {answer});
    addBlockWithCell(window, u"90**", 0, u"Q");
    s.dialogs->openNames.push_back(table);
    window.files().FileOpenItem->trigger();
    QCOMPARE(s.dialogs->shown.value(0), QStringLiteral("Confirmation: Save table before closing?"));
    QCOMPARE(window.tabs().TabControl->count(), opened ? 4 : 1);
    QCOMPARE(!window.document().modified(), opened);
}

void TestMainWindow::saveAndSaveAsAskForName()
{
    Session s;
    TMainForm& window = s.start();
    addBlockWithCell(window, u"81**", 0x40, u"X");
    const QString first = s.path(QStringLiteral("first.tbl"));
    s.dialogs->saveNames.push_back(first);
    window.files().FileSaveItem->trigger();
    QCOMPARE(s.dialogs->fileDialogs, 1);
    QVERIFY(readFile(first).contains("8140=X"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Tabrix - [first.tbl]"));
    QVERIFY(window.files().Reload->isEnabled());

    // Save again goes to the same file without asking; Save As always asks.
    window.document().buildTable([](TableModel& t) { t.grid(0).setCell(0x41, u"Y"); });
    window.files().FileSaveItem->trigger();
    QCOMPARE(s.dialogs->fileDialogs, 1);
    QVERIFY(readFile(first).contains("8141=Y"));
    window.files().FileSaveAsItem->trigger();   // cancelled
    QCOMPARE(s.dialogs->fileDialogs, 2);
    const QString second = s.path(QStringLiteral("second.tbl"));
    s.dialogs->saveNames.push_back(second);
    window.files().FileSaveAsItem->trigger();
    QVERIFY(QFile::exists(second));
    QCOMPARE(QString::fromStdU16String(window.table().TableFileName), second);
}

void TestMainWindow::failedSaveKeepsState()
{
    Session s;
    const QString table = s.write(QStringLiteral("t.tbl"), kTable);
    TMainForm& window = s.start({table});
    EditCell(window.document(), 0, 0x42, u"B");
    QDir(s.dir.path()).mkdir(QStringLiteral("folder.tbl"));
    s.dialogs->saveNames.push_back(s.path(QStringLiteral("folder.tbl")));
    window.files().FileSaveAsItem->trigger();
    QCOMPARE(s.dialogs->shown.size(), 1);
    QVERIFY(s.dialogs->shown[0].startsWith(QStringLiteral("Error: ")));
    QVERIFY(s.dialogs->shown[0].contains(QStringLiteral("folder.tbl")));
    QCOMPARE(QString::fromStdU16String(window.table().TableFileName), table);
    QVERIFY(window.document().modified());
    QCOMPARE(readFile(table), kTable);
}

void TestMainWindow::lostCharactersQuestion_data()
{
    QTest::addColumn<bool>("closing");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("open");   // the window after the command
    const QStringList two = {"Yes", "No"};
    const QStringList three = {"Yes", "No", "Cancel"};
    QTest::newRow("Save, Yes") << false << "Yes" << two << true << true;
    QTest::newRow("Save, No") << false << "No" << two << false << true;
    QTest::newRow("closing, Yes") << true << "Yes" << three << true << false;
    QTest::newRow("closing, No closes unsaved") << true << "No" << three << false << false;
    QTest::newRow("closing, Cancel stays") << true << "Cancel" << three << false << true;
}

void TestMainWindow::lostCharactersQuestion()
{
    QFETCH(bool, closing);
    QFETCH(QString, answer);
    QFETCH(QStringList, buttons);
    QFETCH(bool, written);
    QFETCH(bool, open);
    Session s;
    const QString table = s.write(QStringLiteral("t.tbl"), "cp1252\r\n41=A\r\n");
    TMainForm& window = s.start({table}, closing ? std::deque<QString>{"Yes", answer} : std::deque<QString>{answer});
    EditCell(window.document(), 0, 0x42, u"Ж");
    if (closing)
        window.close();
    else
        window.files().FileSaveItem->trigger();
    QVERIFY(s.dialogs->shown.contains(QStringLiteral("lost characters")));
    QCOMPARE(s.dialogs->lostButtons, buttons);
    QCOMPARE(readFile(table).contains("42="), written);
    QCOMPARE(!window.document().modified(), written);
    QCOMPARE(window.isVisible(), open);
    // What was written is what the grid shows: the file holds "?" for Ж, and so does the cell.
    if (written && open) {
        QVERIFY(readFile(table).contains("42=?"));
        QCOMPARE(std::u16string(window.table().grid(0).cell(0x42)), std::u16string(u"?"));
        QVERIFY(!window.windowTitle().endsWith(QLatin1Char('*')));
    }
}

void TestMainWindow::missingCommandLineFileIsSavedTo()
{
    Session s;
    const QString named = s.path(QStringLiteral("later.tbl"));
    TMainForm& window = s.start({named});
    QCOMPARE(s.dialogs->shown, QStringList{QStringLiteral("Error: File not found.")});
    QCOMPARE(window.tabs().TabControl->count(), 0);
    addBlockWithCell(window, u"**", 0x41, u"A");
    window.files().FileSaveItem->trigger();
    QCOMPARE(s.dialogs->fileDialogs, 0);
    QVERIFY(readFile(named).contains("41=A"));
}

void TestMainWindow::newKeepsCodePageAndOptions()
{
    Session s;
    const QString table = s.write(QStringLiteral("t.tbl"), "cp932\r\n" + kTable);
    TMainForm& window = s.start({table});
    window.files().LittleEndian1->trigger();
    const auto codePage = window.table().CodePageIndex;
    window.files().FileNewItem->trigger();
    QCOMPARE(window.tabs().TabControl->count(), 0);
    QCOMPARE(window.tabs().SelectTab->count(), 0);
    QCOMPARE(window.tabs().SelectTab->currentText(), QString());
    QCOMPARE(window.windowTitle(), QStringLiteral("Tabrix"));
    QCOMPARE(window.table().CodePageIndex, codePage);
    QVERIFY(window.files().LittleEndian1->isChecked());
    QVERIFY(window.tabs().OtherMemo->toPlainText().isEmpty() && window.tabs().Memorazr->toPlainText().isEmpty());
    QVERIFY(!window.grid().GridImage->isVisible() && !window.tabs().OtherMemo->isVisible());
    for (QWidget* disabled : {static_cast<QWidget*>(window.tabs().DeleteActiveButton), static_cast<QWidget*>(window.tabs().DelAllTabs),
                              static_cast<QWidget*>(window.tabs().ChangeTabButton), static_cast<QWidget*>(window.fill().FillButton)})
        QVERIFY(!disabled->isEnabled());
    QVERIFY(!window.files().FileNewItem->isEnabled() && !window.files().Reload->isEnabled());
}

void TestMainWindow::reopen()
{
    Session s;
    const QString table = s.write(QStringLiteral("t.tbl"), kTable);
    TMainForm& window = s.start({table}, {"Yes"});
    window.document().buildTable([](TableModel& t) { t.grid(0).setCell(0x41, u"Z"); });
    window.files().Reload->trigger();   // nothing unsaved: nothing happens
    QCOMPARE(std::u16string(window.table().grid(0).cell(0x41)), std::u16string(u"Z"));
    QVERIFY(s.dialogs->shown.isEmpty());

    window.document().markModified();
    window.files().Reload->trigger();
    QCOMPARE(s.dialogs->shown, QStringList{QStringLiteral("Confirmation: You will lose your changes, continue?")});
    QCOMPARE(std::u16string(window.table().grid(0).cell(0x41)), std::u16string(u"A"));
    QVERIFY(!window.document().modified());
}

void TestMainWindow::tabRowAndSelectorChooseTabs()
{
    Session s;
    TMainForm& window = s.start({s.write(QStringLiteral("t.tbl"), kTable)});
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TabRow* row = window.tabs().TabControl;

    QTest::mouseClick(row, Qt::LeftButton, {}, row->tabRect(2).center());
    QCOMPARE(window.table().currentTab(), 2);
    QCOMPARE(window.tabs().SelectTab->currentText(), QStringLiteral("Lexmora Codes"));
    QVERIFY(window.tabs().Memorazr->isVisible() && window.tabs().Memookon->isVisible() && window.tabs().LRazr->isVisible());
    QVERIFY(!window.grid().GridImage->isVisible() && !window.tabs().OtherMemo->isVisible());
    QVERIFY(!window.tabs().ChangeTabButton->isEnabled() && !window.fill().FillButton->isEnabled() && !window.grid().MoveUp->isEnabled());
    QVERIFY(window.tabs().DeleteActiveButton->isEnabled());

    // Down in the selector chooses the next entry, as picking it from the list does.
    window.tabs().SelectTab->setFocus();
    QTest::keyClick(window.tabs().SelectTab, Qt::Key_Down);
    QCOMPARE(window.table().currentTab(), 3);
    QCOMPARE(row->currentIndex(), 3);
    QVERIFY(window.tabs().OtherMemo->isVisible() && window.tabs().EmptyCellBox->isVisible());
    QVERIFY(!window.tabs().Memorazr->isVisible());

    for (int up = 0; up < 3; ++up)
        QTest::keyClick(window.tabs().SelectTab, Qt::Key_Up);
    QCOMPARE(window.table().currentTab(), 0);
    QVERIFY(window.grid().GridImage->isVisible() && window.tabs().ChangeTabButton->isEnabled());
}

void TestMainWindow::typingIntoSelectorChoosesTab()
{
    Session s;
    TMainForm& window = s.start({s.write(QStringLiteral("t.tbl"), kTable)});
    QLineEdit* edit = window.tabs().SelectTab->lineEdit();
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("e"));   // the tab is found from the first letter
    QCOMPARE(window.table().currentTab(), 3);
    QCOMPARE(window.tabs().TabControl->currentIndex(), 3);
    QVERIFY(window.tabs().OtherMemo->isVisible());
    QTest::keyClicks(edit, QStringLiteral("xtra listx"));   // a text no caption begins goes nowhere
    QCOMPARE(window.table().currentTab(), 3);
    QCOMPARE(edit->text(), QStringLiteral("extra listx"));   // the typed text stays as typed
}

void TestMainWindow::arrowKeysStayWithFocusedButton()
{
    Session s;
    TMainForm& window = s.start();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.tabs().AddTabButton->setFocus();
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up}) {
        QTest::keyClick(window.tabs().AddTabButton, key);
        QCOMPARE(QApplication::focusWidget(), window.tabs().AddTabButton);
    }
    QTest::keyClick(window.tabs().AddTabButton, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != window.tabs().AddTabButton);
}

void TestMainWindow::codePageButtonElidesLongName()
{
    Session s;
    TMainForm& window = s.start();
    const QString name = QString::fromStdU16String(window.codePages()[window.table().CodePageIndex].CodePageName);
    QCOMPARE(window.fill().CodePageButton->text(), name);
    window.fill().CodePageButton->setFixedWidth(window.fill().CodePageButton->fontMetrics().horizontalAdvance(name) / 2);
    window.fill().UpdateCodePageButton();
    const QString shown = window.fill().CodePageButton->text();
    QVERIFY(shown.endsWith(QStringLiteral("...")));
    QVERIFY(name.startsWith(shown.chopped(3)));
    QVERIFY(window.fill().CodePageButton->fontMetrics().horizontalAdvance(shown) <= window.fill().CodePageButton->width() - 8);
}

void TestMainWindow::savingOverLinesThatAreNotEntriesAsksFirst_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("written");
    QTest::newRow("Save writes") << "Save" << true;
    QTest::newRow("Cancel keeps the file") << "Cancel" << false;
}

void TestMainWindow::savingOverLinesThatAreNotEntriesAsksFirst()
{
    QFETCH(QString, answer);
    QFETCH(bool, written);
    Session s;
    const QByteArray original = "41=A\r\n# comment\r\n42 = B\r\n\r\n43=C\n";
    const QString table = s.write(QStringLiteral("t.tbl"), original);
    TMainForm& window = s.start({table}, {answer});
    auto* label = window.findChild<QLabel*>(QStringLiteral("IgnoredLinesLabel"));
    QVERIFY(label != nullptr);
    // Kept as they stand, the lines need no note and no question; the status bar offers to show them.
    QVERIFY(!label->isVisible());
    QVERIFY(window.files().KeptLinesButton->isVisible());
    QCOMPARE(window.files().KeptLinesButton->text(), QStringLiteral("2 kept lines"));
    QTest::mouseClick(window.files().KeptLinesButton, Qt::LeftButton);
    auto* kept = window.findChild<KeptLinesDialog*>();
    QVERIFY(kept != nullptr && kept->isVisible());
    QCOMPARE(kept->list()->topLevelItemCount(), 2);
    QCOMPARE(kept->list()->topLevelItem(0)->text(0), QStringLiteral("2"));
    QCOMPARE(kept->list()->topLevelItem(0)->text(1), QStringLiteral("# comment"));
    QCOMPARE(kept->list()->topLevelItem(1)->text(1), QStringLiteral("42 = B"));
    EditCell(window.document(), 0, 0x41, u"a");
    window.files().FileSaveItem->trigger();
    QVERIFY(s.dialogs->shown.isEmpty());
    QCOMPARE(readFile(table), QByteArray("41=a\r\n# comment\r\n42 = B\r\n\r\n43=C\n"));
    s.write(QStringLiteral("t.tbl"), original);
    QVERIFY(window.files().OpenTable(table, false));

    window.files().KeepLayoutItem->trigger();   // off: Save writes every line anew
    QVERIFY(label->isVisible());
    QVERIFY(!window.files().KeptLinesButton->isVisible());
    QVERIFY(!window.files().KeptLinesItem->isEnabled());
    QCOMPARE(kept->list()->topLevelItemCount(), 0);
    QCOMPARE(label->text(), QStringLiteral("2 lines of the file are not table entries and are not kept"));

    // Save As to another file does not ask, and leaves the question for the file they came from.
    const QString other = s.path(QStringLiteral("other.tbl"));
    s.dialogs->saveNames.push_back(other);
    window.files().FileSaveAsItem->trigger();
    QVERIFY(s.dialogs->shown.isEmpty());
    QCOMPARE(readFile(other), QByteArray("41=A\r\n43=C\r\n"));

    s.dialogs->saveNames.push_back(table);
    window.files().FileSaveAsItem->trigger();
    QCOMPARE(s.dialogs->shown, QStringList{QStringLiteral(
                                   "Confirmation: The file has 2 lines that are not table entries. Saving will "
                                   "remove them from the file.")});
    QCOMPARE(readFile(table), written ? QByteArray("41=A\r\n43=C\r\n") : original);
    QCOMPARE(label->isVisible(), !written);

    // Only the first save over the file asks: after it the file holds nothing more to lose.
    s.dialogs->saveNames.push_back(table);
    window.files().FileSaveAsItem->trigger();
    QCOMPARE(s.dialogs->shown.size(), written ? 1 : 2);
}

void TestMainWindow::savingAsksBeforeLeavingOutExtraListLines_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("Save leaves them out") << "Save" << QByteArray("41=A\r\n41=B\r\n42=C\r\n");
    QTest::newRow("Cancel writes nothing") << "Cancel" << QByteArray();
}

void TestMainWindow::savingAsksBeforeLeavingOutExtraListLines()
{
    QFETCH(QString, answer);
    QFETCH(QByteArray, file);
    Session s;
    TMainForm& window = s.start({s.write(QStringLiteral("t.tbl"), "41=A\r\n41=B\r\n")}, {answer});
    // A note and a code of odd length typed under the displaced entry: no table lines.
    window.tabs().OtherMemo->setPlainText(QStringLiteral("41=B\nnote\n\n423=D\n42=C"));
    const QString saved = s.path(QStringLiteral("saved.tbl"));
    s.dialogs->saveNames.push_back(saved);
    window.files().FileSaveAsItem->trigger();
    QCOMPARE(s.dialogs->shown, QStringList{QStringLiteral("Confirmation: The Extra List has 2 lines that are not "
                                                          "table entries. Saving will leave them out of the file.")});
    QCOMPARE(readFile(saved), file);
    QCOMPARE(!window.document().modified(), answer == "Save");
}

void TestMainWindow::savingOverAFileChangedOnDiskAsks_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("cell");      // cell 41 afterwards
    QTest::addColumn<bool>("modified");
    QTest::newRow("Overwrite") << "Overwrite" << QByteArray("41=a\n") << "a" << false;
    QTest::newRow("Reload") << "Reload" << QByteArray("41=Z\n42=Y\n") << "Z" << false;
    QTest::newRow("Cancel") << "Cancel" << QByteArray("41=Z\n42=Y\n") << "a" << true;
}

void TestMainWindow::savingOverAFileChangedOnDiskAsks()
{
    QFETCH(QString, answer);
    QFETCH(QByteArray, file);
    QFETCH(QString, cell);
    QFETCH(bool, modified);
    Session s;
    const QString table = s.write(QStringLiteral("t.tbl"), "41=A\n");
    TMainForm& window = s.start({table}, {answer});
    EditCell(window.document(), 0, 0x41, u"a");
    s.write(QStringLiteral("t.tbl"), "41=Z\n42=Y\n");   // a git checkout, say
    window.files().FileSaveItem->trigger();
    QCOMPARE(s.dialogs->shown, QStringList{QStringLiteral(
                                   "Confirmation: The file has changed on disk since it was opened. Overwrite it?")});
    QCOMPARE(readFile(table), file);
    QCOMPARE(QString::fromStdU16String(std::u16string(window.document().table().grid(0).cell(0x41))), cell);
    QCOMPARE(window.document().modified(), modified);

    // Once written or read again, the file is the table's own: the next save asks nothing.
    if (answer != "Cancel") {
        EditCell(window.document(), 0, 0x43, u"c");
        window.files().FileSaveItem->trigger();
        QCOMPARE(s.dialogs->shown.size(), 1);
    }
}

void TestMainWindow::aFileChangedOnDiskIsOfferedForReload()
{
    Session s;
    const QString table = s.write(QStringLiteral("t.tbl"), "41=A\n");
    TMainForm& window = s.start({table}, {QStringLiteral("Yes")});
    const QString offer = QStringLiteral("Confirmation: t.tbl has changed on disk. Reload it?");
    s.write(QStringLiteral("t.tbl"), "41=B\n");
    QTRY_COMPARE(s.dialogs->shown, QStringList{offer});
    QCOMPARE(window.document().table().grid(0).cell(0x41), u"B");
    QVERIFY(!window.document().modified());

    // Declined, the same change is not offered again; with unsaved changes Save asks instead.
    s.dialogs->clicks.push_back(QStringLiteral("No"));
    s.write(QStringLiteral("t.tbl"), "41=C\n42=D\n");
    QTRY_COMPARE(s.dialogs->shown.size(), 2);
    EditCell(window.document(), 0, 0x43, u"E");
    s.write(QStringLiteral("t.tbl"), "41=F\n");
    QTest::qWait(800);
    QCOMPARE(s.dialogs->shown.size(), 2);
    QCOMPARE(window.document().table().grid(0).cell(0x41), u"B");

    // The window's own saves are no change from outside.
    s.dialogs->clicks.push_back(QStringLiteral("Overwrite"));
    window.files().FileSaveItem->trigger();
    QCOMPARE(readFile(table), QByteArray("41=B\n43=E\n"));
    QTest::qWait(800);
    QCOMPARE(s.dialogs->shown.size(), 3);
}

void TestMainWindow::undefinedBytesAreCountedAndSavingThemAsks_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("file");
    const QByteArray original = "\xEF\xBB\xBF" "41=\xFF\n42=B\n";
    QTest::newRow("Save") << "Save" << QByteArray("\xEF\xBB\xBF" "41=\xEF\xBF\xBD\n42=b\n");
    QTest::newRow("Cancel") << "Cancel" << original;
}

void TestMainWindow::undefinedBytesAreCountedAndSavingThemAsks()
{
    QFETCH(QString, answer);
    QFETCH(QByteArray, file);
    Session s;
    const QString table = s.write(QStringLiteral("t.tbl"), "\xEF\xBB\xBF" "41=\xFF\n42=B\n");
    TMainForm& window = s.start({table}, {answer});
    auto* note = window.findChild<QLabel*>(QStringLiteral("UndefinedBytesLabel"));
    QVERIFY(note != nullptr && note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("1 undefined byte"));
    EditCell(window.document(), 0, 0x42, u"b");
    window.files().FileSaveItem->trigger();
    QCOMPARE(s.dialogs->shown, QStringList{QStringLiteral(
                                   "Confirmation: The file has 1 byte sequence that code page 65001 does not define. "
                                   "Saving will write a replacement character in its place.")});
    QCOMPARE(readFile(table), file);
    QCOMPARE(note->isVisible(), answer == "Cancel");
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
