// The "Tabs" group and the tab row of the main window as a user works them: a range typed into
// the edits and added with the button, the special tabs, Change Type, deleting, and a tab dragged
// with the mouse, with the tab row, the selector and the controls following the table.

#include "app/main_window.h"
#include "app/window_session.h"
#include "app/tab_row.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace tabrix;

namespace {

// Remembers every message box as "title: text" and closes it.
class RecordingDialogs : public WindowDialogs {
public:
    QStringList shown;
    int exec(QDialog& dialog) override
    {
        if (const auto* box = qobject_cast<QMessageBox*>(&dialog))
            shown << box->windowTitle() + QStringLiteral(": ") + box->text();
        return QMessageBox::Ok;
    }
    QString openFileName(QWidget*, const QString&, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
};

struct Session {
    QTemporaryDir dir;
    RecordingDialogs* dialogs = nullptr;
    std::unique_ptr<TMainForm> window;

    TMainForm& start()
    {
        auto recording = std::make_unique<RecordingDialogs>();
        dialogs = recording.get();
        window = testing::showWindow(dir, std::move(recording));
        return *window;
    }
    ~Session()
    {
        if (window)
            window->document().markSaved();   // closing asks nothing
    }
};

QStringList rowCaptions(const TMainForm& window)
{
    QStringList captions;
    for (int i = 0; i < window.tabs().TabControl->count(); ++i)
        captions << window.tabs().TabControl->caption(i);
    return captions;
}

QStringList selectorCaptions(const TMainForm& window)
{
    QStringList captions;
    for (int i = 0; i < window.tabs().SelectTab->count(); ++i)
        captions << window.tabs().SelectTab->itemText(i);
    return captions;
}

void typeInto(QLineEdit* edit, const QString& keys)
{
    edit->clear();
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClicks(edit, keys);
}

} // namespace

class TestMainWindowTabs : public QObject {
    Q_OBJECT

private slots:
    void rangeTypedAndAdded();
    void specialTabsShowTheirControls();
    void changeTypeRenamesInRowAndSelector();
    void deletingFollowsTheTable();
    void dragWithTheMouse();
    void invertPutsStarsInFront();
};

void TestMainWindowTabs::rangeTypedAndAdded()
{
    Session s;
    TMainForm& window = s.start();
    window.document().newTable(s.dir.filePath(QStringLiteral("new.tbl")).toStdU16String());
    typeInto(window.tabs().FirstValue, QStringLiteral("81"));
    typeInto(window.tabs().SecondValue, QStringLiteral("8g3"));   // the G key types nothing
    QCOMPARE(window.tabs().SecondValue->text(), QStringLiteral("83"));
    QTest::mouseClick(window.tabs().AddTabButton, Qt::LeftButton);

    const QStringList added{"81**", "82**", "83**"};
    QCOMPARE(rowCaptions(window), added);
    QCOMPARE(selectorCaptions(window), added);
    QCOMPARE(window.tabs().TabControl->currentIndex(), 0);
    QCOMPARE(window.tabs().SelectTab->currentText(), QStringLiteral("81**"));
    QVERIFY(window.grid().GridImage->isVisible());
    QVERIFY(window.tabs().ChangeTabButton->isEnabled() && window.tabs().DeleteActiveButton->isEnabled());
    QVERIFY(window.files().FileSaveItem->isEnabled());
    QVERIFY(window.document().modified());
    QVERIFY(window.windowTitle().endsWith(QStringLiteral("*")));
    QVERIFY(s.dialogs->shown.isEmpty());

    // The same range again: every tab exists, and the warning lists them.
    QTest::mouseClick(window.tabs().AddTabButton, Qt::LeftButton);
    QCOMPARE(s.dialogs->shown,
             QStringList{QStringLiteral("Warning: Tabs \"81**\", \"82**\", \"83**\" already exist.")});
    QCOMPARE(window.tabs().TabControl->count(), 3);

    typeInto(window.tabs().FirstValue, QStringLiteral("8"));
    QTest::mouseClick(window.tabs().AddTabButton, Qt::LeftButton);
    QCOMPARE(s.dialogs->shown.last(), QStringLiteral("Warning: Hexadecimal type is incorrect."));
    QCOMPARE(window.tabs().TabControl->count(), 3);
}

void TestMainWindowTabs::specialTabsShowTheirControls()
{
    Session s;
    TMainForm& window = s.start();
    QTest::mouseClick(window.tabs().AddTabButton, Qt::LeftButton);   // both edits empty: "**"
    QTest::mouseClick(window.tabs().AddLexmoraButton, Qt::LeftButton);
    QCOMPARE(rowCaptions(window), (QStringList{"**", "Lexmora Codes"}));
    QCOMPARE(window.tabs().TabControl->currentIndex(), 1);
    QVERIFY(window.tabs().Memorazr->isVisible() && window.tabs().Memookon->isVisible() && window.tabs().LRazr->isVisible());
    QVERIFY(!window.grid().GridImage->isVisible() && !window.tabs().OtherMemo->isVisible());
    QVERIFY(!window.tabs().ChangeTabButton->isEnabled() && !window.fill().FillButton->isEnabled());

    QTest::mouseClick(window.tabs().AddOthers, Qt::LeftButton);
    QCOMPARE(window.tabs().SelectTab->currentText(), QStringLiteral("Extra List"));
    QVERIFY(window.tabs().OtherMemo->isVisible() && window.tabs().EmptyCellBox->isVisible());
    QVERIFY(!window.tabs().Memorazr->isVisible());

    QTest::mouseClick(window.tabs().AddLexmoraButton, Qt::LeftButton);
    QCOMPARE(s.dialogs->shown, QStringList{QStringLiteral("Warning: Tab \"Lexmora Codes\" already exists.")});
    QCOMPARE(window.tabs().TabControl->count(), 3);
}

void TestMainWindowTabs::changeTypeRenamesInRowAndSelector()
{
    Session s;
    TMainForm& window = s.start();
    typeInto(window.tabs().FirstValue, QStringLiteral("81"));
    QTest::mouseClick(window.tabs().AddTabButton, Qt::LeftButton);
    window.document().buildTable([](TableModel& t) { t.grid(0).setCell(0x40, u"X"); });
    window.document().markSaved();

    typeInto(window.tabs().FirstValue, QStringLiteral("9f"));
    QTest::mouseClick(window.tabs().chkLE, Qt::LeftButton, {}, QPoint(8, window.tabs().chkLE->height() / 2));
    QTest::mouseClick(window.tabs().ChangeTabButton, Qt::LeftButton);
    QCOMPARE(rowCaptions(window), QStringList{"**9F"});
    QCOMPARE(selectorCaptions(window), QStringList{"**9F"});
    QCOMPARE(window.tabs().SelectTab->currentText(), QStringLiteral("**9F"));
    QCOMPARE(window.table().grid(0).cell(0x40), std::u16string_view(u"X"));
    QVERIFY(window.document().modified());

    QTest::mouseClick(window.tabs().ChangeTabButton, Qt::LeftButton);
    QCOMPARE(s.dialogs->shown, QStringList{QStringLiteral("Warning: Tab \"**9F\" already exists.")});
}

void TestMainWindowTabs::deletingFollowsTheTable()
{
    Session s;
    TMainForm& window = s.start();
    QTest::mouseClick(window.tabs().AddTabButton, Qt::LeftButton);
    QTest::mouseClick(window.tabs().AddLexmoraButton, Qt::LeftButton);
    window.tabs().Memorazr->setPlainText(QStringLiteral("0D0A"));
    typeInto(window.tabs().FirstValue, QStringLiteral("81"));
    QTest::mouseClick(window.tabs().AddTabButton, Qt::LeftButton);
    QCOMPARE(rowCaptions(window), (QStringList{"**", "Lexmora Codes", "81**"}));

    // Deleting the special tab takes its codes along; 81** keeps its place after "**".
    window.tabs().TabControl->setCurrentIndex(1);
    window.tabs().TntPageControlChange(1);
    QTest::mouseClick(window.tabs().DeleteActiveButton, Qt::LeftButton);
    QCOMPARE(rowCaptions(window), (QStringList{"**", "81**"}));
    QCOMPARE(selectorCaptions(window), (QStringList{"**", "81**"}));
    QCOMPARE(window.tabs().TabControl->currentIndex(), 0);
    QCOMPARE(window.tabs().SelectTab->currentText(), QStringLiteral("**"));
    QVERIFY(window.tabs().Memorazr->toPlainText().isEmpty());
    QCOMPARE(window.table().LexmoraTabIndex(), -1);
    QVERIFY(window.grid().GridImage->isVisible());

    QTest::mouseClick(window.tabs().DelAllTabs, Qt::LeftButton);
    QCOMPARE(window.tabs().TabControl->count(), 0);
    QCOMPARE(window.tabs().SelectTab->count(), 0);
    QVERIFY(window.tabs().SelectTab->currentText().isEmpty());
    QVERIFY(!window.grid().GridImage->isVisible());
    for (QWidget* disabled : {static_cast<QWidget*>(window.tabs().DeleteActiveButton), static_cast<QWidget*>(window.tabs().DelAllTabs),
                              static_cast<QWidget*>(window.tabs().ChangeTabButton), static_cast<QWidget*>(window.fill().FillButton)})
        QVERIFY(!disabled->isEnabled());
    QVERIFY(!window.grid().MoveLeft->isEnabled());
    QVERIFY(!window.files().FileSaveItem->isEnabled());
    QVERIFY(window.document().modified());
    QVERIFY(s.dialogs->shown.isEmpty());
}

void TestMainWindowTabs::dragWithTheMouse()
{
    Session s;
    TMainForm& window = s.start();
    typeInto(window.tabs().FirstValue, QStringLiteral("81"));
    QTest::mouseClick(window.tabs().AddTabButton, Qt::LeftButton);
    QTest::mouseClick(window.tabs().AddOthers, Qt::LeftButton);
    typeInto(window.tabs().FirstValue, QStringLiteral("82"));
    QTest::mouseClick(window.tabs().AddTabButton, Qt::LeftButton);
    window.document().buildTable([](TableModel& t) { t.grid(0).setCell(1, u"first"); });
    window.document().buildTable([](TableModel& t) { t.grid(1).setCell(1, u"second"); });
    window.document().markSaved();

    // Press on 81** (it becomes current), drag it over "Extra List", release.
    TabRow* row = window.tabs().TabControl;
    const QPoint start = row->tabRect(0).center();
    const QRect extra = row->tabRect(1);
    QTest::mousePress(row, Qt::LeftButton, {}, start);
    QCOMPARE(window.table().currentTab(), 0);
    QTest::mouseMove(row, QPoint(extra.right() - 2, start.y()));
    QVERIFY(row->isDragging());
    QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(extra.right() - 2, start.y()));

    const QStringList order{"Extra List", "81**", "82**"};
    QCOMPARE(rowCaptions(window), order);
    QCOMPARE(selectorCaptions(window), order);
    QCOMPARE(window.table().ExtraListTabIndex(), 0);
    QCOMPARE(window.table().currentTab(), 1);
    QCOMPARE(row->currentIndex(), 1);
    QCOMPARE(window.tabs().SelectTab->currentText(), QStringLiteral("81**"));
    QCOMPARE(window.table().grid(window.table().GridOfTab(1)).cell(1), std::u16string_view(u"first"));
    QCOMPARE(window.table().grid(window.table().GridOfTab(2)).cell(1), std::u16string_view(u"second"));
    QVERIFY(window.grid().GridImage->isVisible());
    QVERIFY(window.document().modified());

    // A second drag of the same tab, over 82**, is a step of its own: one undo takes back only it.
    const QPoint again = row->tabRect(1).center();
    const QRect last = row->tabRect(2);
    QTest::mousePress(row, Qt::LeftButton, {}, again);
    QTest::mouseMove(row, QPoint(last.right() - 2, again.y()));
    QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(last.right() - 2, again.y()));
    QCOMPARE(rowCaptions(window), (QStringList{"Extra List", "82**", "81**"}));
    window.history().UndoItem->trigger();
    QCOMPARE(rowCaptions(window), order);
    window.history().UndoItem->trigger();
    QCOMPARE(rowCaptions(window), (QStringList{"81**", "Extra List", "82**"}));
}

void TestMainWindowTabs::invertPutsStarsInFront()
{
    Session s;
    TMainForm& window = s.start();
    const auto before = [](QWidget* a, QWidget* b) { return a->geometry().right() < b->geometry().left(); };
    QVERIFY(before(window.tabs().FirstValue, window.tabs().lbl2) && before(window.tabs().SecondValue, window.tabs().lbl3));
    QTest::mouseClick(window.tabs().chkLE, Qt::LeftButton, {}, QPoint(8, window.tabs().chkLE->height() / 2));
    window.tabs().TabsBox->layout()->activate();
    QVERIFY(before(window.tabs().lbl2, window.tabs().FirstValue) && before(window.tabs().lbl3, window.tabs().SecondValue));
    QVERIFY(before(window.tabs().FirstValue, window.tabs().lbl3));
    QTest::mouseClick(window.tabs().chkLE, Qt::LeftButton, {}, QPoint(8, window.tabs().chkLE->height() / 2));
    window.tabs().TabsBox->layout()->activate();
    QVERIFY(before(window.tabs().FirstValue, window.tabs().lbl2) && before(window.tabs().lbl2, window.tabs().SecondValue));
}

QTEST_MAIN(TestMainWindowTabs)
#include "tst_main_window_tabs.moc"
