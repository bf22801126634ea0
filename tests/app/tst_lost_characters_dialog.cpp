// The lost-characters question: what it lists, and what each way of answering it returns.

#include "app/lost_characters_dialog.h"

#include <QAccessible>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace tabrix;

namespace {

const TLCA kLost = {{u"81**", u"40", u"Ж"}, {u"81**", u"41", u"Ж"}, {u"**", u"0A", u"あ"}, {u"**", u"0B", u"ā", u'a'}};

} // namespace

class TestLostCharactersDialog : public QObject {
    Q_OBJECT

private slots:
    void listsEveryRecordInOrder();
    void answers_data();
    void answers();
    void bestFitIsTakenOrTurnedDownOneByOne();
};

void TestLostCharactersDialog::listsEveryRecordInOrder()
{
    LostCharactersDialog dialog(kLost, false, 1252);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Confirmation"));
    const QAbstractItemModel* list = dialog.list()->model();
    QCOMPARE(list->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Tab"));
    QCOMPARE(list->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Cell"));
    QCOMPARE(list->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Character"));
    QCOMPARE(list->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Written as"));
    QCOMPARE(list->rowCount(), 4);
    QCOMPARE(list->index(0, 3).data().toString(), QStringLiteral("?"));
    QVERIFY(!list->index(0, 3).data(Qt::CheckStateRole).isValid());
    QCOMPARE(list->index(2, 0).data().toString(), QStringLiteral("**"));
    QCOMPARE(list->index(2, 1).data().toString(), QStringLiteral("0A"));
    QCOMPARE(list->index(2, 2).data().toString(), QStringLiteral("あ"));
    QCOMPARE(list->index(1, 1).data().toString(), QStringLiteral("41"));
    // Every control a Tab reaches is named.
    for (QWidget* control : dialog.findChildren<QWidget*>()) {
        if (control->focusPolicy() & Qt::TabFocus)
            QVERIFY2(!QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name).isEmpty(),
                     control->metaObject()->className());
    }
}

void TestLostCharactersDialog::answers_data()
{
    QTest::addColumn<bool>("closing");
    QTest::addColumn<QString>("answer");   // a button's caption, "Esc" or "frame"
    QTest::addColumn<int>("result");       // 0: the dialog stays open
    QTest::newRow("Save: Yes") << false << "Yes" << 6;
    QTest::newRow("Save: No") << false << "No" << 7;
    QTest::newRow("Save: Esc does nothing") << false << "Esc" << 0;
    QTest::newRow("Save: frame is Cancel") << false << "frame" << 2;
    QTest::newRow("closing: Yes") << true << "Yes" << 6;
    QTest::newRow("closing: No") << true << "No" << 7;
    QTest::newRow("closing: Cancel") << true << "Cancel" << 2;
    QTest::newRow("closing: Esc is Cancel") << true << "Esc" << 2;
    QTest::newRow("closing: frame is Cancel") << true << "frame" << 2;
}

void TestLostCharactersDialog::answers()
{
    QFETCH(bool, closing);
    QFETCH(QString, answer);
    QFETCH(int, result);
    LostCharactersDialog dialog(kLost, closing, 1252);
    QCOMPARE(dialog.cancelButton() != nullptr, closing);
    QCOMPARE(dialog.findChildren<QPushButton*>().size(), closing ? 3 : 2);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (answer == QLatin1String("Esc")) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
    } else if (answer == QLatin1String("frame")) {
        dialog.close();
    } else {
        QPushButton* button = nullptr;
        for (QPushButton* candidate : dialog.findChildren<QPushButton*>())
            if (candidate->text() == answer)
                button = candidate;
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QCOMPARE(dialog.isVisible(), result == 0);
    if (result != 0)
        QCOMPARE(dialog.result(), result);
}

void TestLostCharactersDialog::bestFitIsTakenOrTurnedDownOneByOne()
{
    LostCharactersDialog dialog(kLost, false, 1252);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTableView* list = dialog.list();
    const QModelIndex written = list->model()->index(3, 3);
    QCOMPARE(written.data().toString(), QStringLiteral("a"));
    QCOMPARE(written.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    list->setFocus();
    list->setCurrentIndex(written);
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(written.data().toString(), QStringLiteral("?"));
    QVERIFY(!dialog.records()[3].takeBestFit);
    QTest::keyClick(list, Qt::Key_Space);
    QVERIFY(dialog.records()[3].takeBestFit);
    QCOMPARE(written.data().toString(), QStringLiteral("a"));
}

QTEST_MAIN(TestLostCharactersDialog)
#include "tst_lost_characters_dialog.moc"
