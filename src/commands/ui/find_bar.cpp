#include "commands/ui/find_bar.h"

#include <QCheckBox>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace tabrix {

namespace {

QToolButton* barButton(QWidget* parent, const QString& text, const QString& name)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setAutoRaise(true);
    return button;
}

} // namespace

FindBar::FindBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FindBar"));
    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindEdit->setAccessibleName(QStringLiteral("Find"));
    FindEdit->setPlaceholderText(QStringLiteral("Find"));
    FindEdit->setClearButtonEnabled(true);
    WholeCellBox = new QCheckBox(QStringLiteral("Match whole cell"), this);
    PreviousButton = barButton(this, QStringLiteral("▲"), QStringLiteral("Previous (Shift+F3)"));
    NextButton = barButton(this, QStringLiteral("▼"), QStringLiteral("Next (F3)"));
    CountLabel = new QLabel(this);
    CountLabel->setMinimumWidth(CountLabel->fontMetrics().horizontalAdvance(QStringLiteral("00000 of 00000")));
    auto* codeLabel = new QLabel(QStringLiteral("Go to code:"), this);
    CodeEdit = new QLineEdit(this);
    CodeEdit->setObjectName(QStringLiteral("CodeEdit"));
    CodeEdit->setPlaceholderText(QStringLiteral("8140"));
    CodeEdit->setMaxLength(17);   // eight bytes and "="
    CodeEdit->setFixedWidth(CodeEdit->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 12);
    codeLabel->setBuddy(CodeEdit);
    CloseButton = barButton(this, QStringLiteral("✕"), QStringLiteral("Close the find bar (Esc)"));

    // Two rows, so that the bar fits under the grid at its narrowest.
    auto* find = new QHBoxLayout;
    find->setSpacing(3);
    find->addWidget(FindEdit, 1);
    find->addWidget(PreviousButton);
    find->addWidget(NextButton);
    find->addWidget(CountLabel);
    find->addWidget(CloseButton);
    auto* options = new QHBoxLayout;
    options->setSpacing(3);
    options->addWidget(WholeCellBox);
    options->addStretch();
    options->addWidget(codeLabel);
    options->addWidget(CodeEdit);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(2);
    layout->addLayout(find);
    layout->addLayout(options);

    connect(FindEdit, &QLineEdit::textChanged, this, &FindBar::searchChanged);
    connect(WholeCellBox, &QCheckBox::toggled, this, &FindBar::searchChanged);
    connect(NextButton, &QToolButton::clicked, this, &FindBar::nextRequested);
    connect(PreviousButton, &QToolButton::clicked, this, &FindBar::previousRequested);
    connect(CodeEdit, &QLineEdit::returnPressed, this, [this] { emit goToRequested(CodeEdit->text()); });
    connect(CloseButton, &QToolButton::clicked, this, &FindBar::close);
    FindEdit->installEventFilter(this);
    hide();
}

QString FindBar::text() const
{
    return FindEdit->text();
}

bool FindBar::wholeCell() const
{
    return WholeCellBox->isChecked();
}

void FindBar::showFind()
{
    show();
    FindEdit->setFocus(Qt::ShortcutFocusReason);
    FindEdit->selectAll();
}

void FindBar::showGoTo()
{
    show();
    CodeEdit->setFocus(Qt::ShortcutFocusReason);
    CodeEdit->selectAll();
}

void FindBar::setCount(int current, int count)
{
    if (FindEdit->text().isEmpty())
        CountLabel->clear();
    else if (count == 0)
        CountLabel->setText(QStringLiteral("No matches"));
    else if (current < 0)
        CountLabel->setText(QStringLiteral("%1 matches").arg(count));
    else
        CountLabel->setText(QStringLiteral("%1 of %2").arg(current + 1).arg(count));
}

// Enter finds the next match, Shift+Enter the previous one.
bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FindEdit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ShiftModifier)
                emit previousRequested();
            else
                emit nextRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FindBar::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FindBar::close()
{
    hide();
    emit closed();
}

} // namespace tabrix
