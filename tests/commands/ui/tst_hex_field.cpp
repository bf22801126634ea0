// A hexadecimal field as a user types and pastes into it: keys type what is printed on them,
// whatever the layout or Shift make of them, and pasted text keeps only its digits.

#include "commands/ui/hex_field.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

using namespace tabrix;

namespace {

// A key press as a Linux keyboard delivers it: the key's evdev code + 8 names the physical key.
void pressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers, const QString& text, quint32 evdev)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, evdev + 8, 0, 0, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, evdev + 8, 0, 0, text);
    QApplication::sendEvent(widget, &release);
}

} // namespace

class TestHexField : public QObject {
    Q_OBJECT

private slots:
    void keysTypeWhatIsPrintedOnThem_data();
    void keysTypeWhatIsPrintedOnThem();
    void editingKeysKeepTheirMeaning();
    void pasteKeepsOnlyDigits();
};

void TestHexField::keysTypeWhatIsPrintedOnThem_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("evdev");   // 0: no physical key reported
    QTest::addColumn<QString>("field");
    QTest::newRow("a") << int(Qt::Key_A) << 0 << "a" << 30 << "A";
    QTest::newRow("Caps Lock f") << int(Qt::Key_F) << 0 << "F" << 33 << "F";
    QTest::newRow("Shift+1 gives 1") << int(Qt::Key_Exclam) << int(Qt::ShiftModifier) << "!" << 2 << "1";
    QTest::newRow("Cyrillic layout, key A") << int(0x0424) << 0 << QString::fromUtf8("ф") << 30 << "A";
    QTest::newRow("Cyrillic layout, key G") << int(0x041F) << 0 << QString::fromUtf8("п") << 34 << "";
    QTest::newRow("keypad 7") << int(Qt::Key_7) << int(Qt::KeypadModifier) << "7" << 71 << "7";
    QTest::newRow("G") << int(Qt::Key_G) << 0 << "g" << 34 << "";
    QTest::newRow("space") << int(Qt::Key_Space) << 0 << " " << 57 << "";
    QTest::newRow("unknown key") << int(Qt::Key_Exclam) << 0 << "!" << 0 << "";
}

void TestHexField::keysTypeWhatIsPrintedOnThem()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, evdev);
    QFETCH(QString, field);
    QLineEdit edit;
    makeHexField(&edit, 40);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    if (evdev == 0)
        QTest::keyClick(&edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    else
        pressKey(&edit, key, Qt::KeyboardModifiers(modifiers), text, quint32(evdev));
    QCOMPARE(edit.text(), field);
}

void TestHexField::editingKeysKeepTheirMeaning()
{
    QLineEdit edit;
    makeHexField(&edit, 4);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTest::keyClicks(&edit, "8x1 4a0");
    QCOMPARE(edit.text(), QStringLiteral("814A"));   // the fifth digit does not fit
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QCOMPARE(edit.text(), QStringLiteral("14"));
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);   // select all, not a letter
    QTest::keyClick(&edit, Qt::Key_C);
    QCOMPARE(edit.text(), QStringLiteral("C"));
}

void TestHexField::pasteKeepsOnlyDigits()
{
    QLineEdit edit;
    makeHexField(&edit, 10);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTest::keyClicks(&edit, "12");
    QTest::keyClick(&edit, Qt::Key_Left);
    QApplication::clipboard()->setText(QStringLiteral("81 4a\r\nzz-0f"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.text(), QStringLiteral("1814A0F2"));
    QCOMPARE(edit.cursorPosition(), 7);
    // Spaces and line breaks do not count against the length: what fits of the digits goes in.
    QApplication::clipboard()->setText(QStringLiteral("A B C D E F"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.text(), QStringLiteral("1814A0FAB2"));
}

QTEST_MAIN(TestHexField)
#include "tst_hex_field.moc"
