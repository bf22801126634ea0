// The code page dialog in both uses, with real events.

#include "commands/ui/set_code_page_form.h"
#include "text/codepage.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace tabrix;

class TestSetCodePageForm : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void codePageFillReadsTheStartCode();
    void invalidStartWarnsAndStaysOpen_data();
    void invalidStartWarnsAndStaysOpen();
    void setCodePageDoesNotReadTheHiddenStartField();
    void opensOnTheRememberedEntryInTheMiddle();

private:
    [[nodiscard]] int rowOf(std::uint16_t codePage) const;
    void choose(std::uint16_t codePage);

    TCodePageList m_codePages;
    QStringList m_warnings;
    TSetCodePageForm* m_form = nullptr;
};

void TestSetCodePageForm::init()
{
    FillCodePageList(m_codePages, 1252, 437);
    m_warnings.clear();
    m_form = new TSetCodePageForm(m_codePages, [this](const QString& text) { m_warnings << text; });
}

void TestSetCodePageForm::cleanup()
{
    delete m_form;
    m_codePages.clear();
}

int TestSetCodePageForm::rowOf(std::uint16_t codePage) const
{
    for (std::size_t i = 0; i < m_codePages.size(); ++i) {
        if (m_codePages[i].CodePage == codePage)
            return static_cast<int>(i);
    }
    return -1;
}

void TestSetCodePageForm::choose(std::uint16_t codePage)
{
    QListWidget* list = m_form->CPBox;
    QListWidgetItem* item = list->item(rowOf(codePage));
    QVERIFY(item);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    QCOMPARE(list->currentRow(), rowOf(codePage));
}

void TestSetCodePageForm::codePageFillReadsTheStartCode()
{
    m_form->setUse(TSetCodePageForm::Use::CodePageFill);
    m_form->show();
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Code Page Fill"));
    QVERIFY(m_form->StartFromEdit->isVisible());
    QCOMPARE(m_form->StartFromEdit->text(), QStringLiteral("#$20"));
    QCOMPARE(m_form->CPBox->count(), int(m_codePages.size()));
    for (QWidget* control : m_form->findChildren<QWidget*>()) {
        if (control->focusPolicy() != Qt::NoFocus && control->isVisible())
            QVERIFY2(!QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name).isEmpty(),
                     control->metaObject()->className());
    }
    choose(866);
    m_form->StartFromEdit->selectAll();
    QTest::keyClicks(m_form->StartFromEdit, QStringLiteral("#$80"));
    QTest::mouseClick(m_form->OkButton, Qt::LeftButton);
    QCOMPARE(m_form->result(), int(QDialog::Accepted));
    QVERIFY(!m_form->isVisible());
    QCOMPARE(m_form->startCode(), 0x80);
    QCOMPARE(m_form->FormCodePage, 866);
    QCOMPARE(m_form->FormIndex, rowOf(866));
    QCOMPARE(m_form->CPBox->count(), 0);   // emptied on closing, filled again on opening
    QVERIFY(m_warnings.isEmpty());
}

void TestSetCodePageForm::invalidStartWarnsAndStaysOpen_data()
{
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("warning");
    QTest::newRow("above FF") << 1251 << "#$100" << "Invalid input.";
    QTest::newRow("too short") << 1251 << "#5" << "Invalid input.";
    QTest::newRow("not in 1252") << 1252 << "Ж" << "Selected code page does not contain this character.";
}

void TestSetCodePageForm::invalidStartWarnsAndStaysOpen()
{
    QFETCH(int, codePage);
    QFETCH(QString, start);
    QFETCH(QString, warning);
    m_form->FormIndex = 0;
    m_form->FormCodePage = 0;
    m_form->setUse(TSetCodePageForm::Use::CodePageFill);
    m_form->show();
    choose(static_cast<std::uint16_t>(codePage));
    m_form->StartFromEdit->setText(start);
    QTest::mouseClick(m_form->OkButton, Qt::LeftButton);
    QCOMPARE(m_warnings, QStringList{warning});
    QVERIFY(m_form->isVisible());
    QCOMPARE(m_form->StartFromEdit->text(), start);   // kept for correcting
    QCOMPARE(m_form->FormIndex, 0);
    QTest::keyClick(m_form, Qt::Key_Escape);
    QCOMPARE(m_form->result(), int(QDialog::Rejected));
    QVERIFY(!m_form->isVisible());
}

void TestSetCodePageForm::setCodePageDoesNotReadTheHiddenStartField()
{
    m_form->StartFromEdit->setText(QStringLiteral("bad"));
    m_form->setUse(TSetCodePageForm::Use::SetCodePage);
    m_form->show();
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Set Code Page"));
    QVERIFY(!m_form->StartFromEdit->isVisible());
    QVERIFY(!m_form->StartFromLabel->isVisible());
    QVERIFY(m_form->height() < 632);
    choose(1251);
    QTest::mouseDClick(m_form->CPBox->viewport(), Qt::LeftButton, {},
                       m_form->CPBox->visualItemRect(m_form->CPBox->currentItem()).center());
    QCOMPARE(m_form->result(), int(QDialog::Accepted));
    QCOMPARE(m_form->FormCodePage, 1251);
    QVERIFY(m_warnings.isEmpty());
}

void TestSetCodePageForm::opensOnTheRememberedEntryInTheMiddle()
{
    const int row = 25;   // near enough the top that a wrong centring shows
    m_form->FormIndex = row;
    m_form->show();
    QListWidget* list = m_form->CPBox;
    QCOMPARE(list->currentRow(), row);
    const QRect shown = list->visualItemRect(list->item(row));
    const int middle = list->viewport()->height() / 2;
    QVERIFY2(qAbs(shown.center().y() - middle) <= shown.height(), qPrintable(QString::number(shown.center().y())));
    m_form->hide();

    // Without an index the code page number finds the entry.
    m_form->FormIndex = -1;
    m_form->FormCodePage = 866;
    m_form->show();
    QCOMPARE(list->currentRow(), rowOf(866));
}

QTEST_MAIN(TestSetCodePageForm)
#include "tst_set_code_page_form.moc"
