#include "commands/ui/special_code_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tabrix {

namespace {

// The kinds in the order the box lists them; the first is a plain entry.
constexpr SpecialKind kKinds[] = {SpecialKind::End, SpecialKind::LineBreak, SpecialKind::Control, SpecialKind::Switch};

} // namespace

SpecialCodeDialog::SpecialCodeDialog(const QString& code, const SpecialCode* current, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Special Code"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Code:"), new QLabel(code));

    KindBox = new QComboBox;
    KindBox->addItem(QStringLiteral("None (a plain entry)"));
    for (const SpecialKind kind : kKinds) {
        QString words = QString::fromStdU16String(std::u16string(specialKindWords(kind)));
        words[0] = words[0].toUpper();
        KindBox->addItem(words);
    }
    TextEdit = new QLineEdit;
    TextEdit->setToolTip(QStringLiteral("What decoding shows: an end token's text, a control code's label"));
    ParametersBox = new QSpinBox;
    ParametersBox->setRange(kSwitchUntilAgain, 255);
    ParametersBox->setToolTip(QStringLiteral("A control code: the parameter bytes after it. A switch: the characters "
                                             "the other table reads, 0 until a byte it has no code for, -1 until the "
                                             "switch comes again"));
    TableEdit = new QLineEdit;
    // Each row's label is the buddy that names its field for a screen reader.
    form->addRow(QStringLiteral("&Kind:"), KindBox);
    form->addRow(QStringLiteral("&Text:"), TextEdit);
    form->addRow(QStringLiteral("&Parameters:"), ParametersBox);
    form->addRow(QStringLiteral("T&able:"), TableEdit);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    if (current != nullptr) {
        KindBox->setCurrentIndex(1 + static_cast<int>(current->kind));
        TextEdit->setText(QString::fromStdU16String(current->text));
        ParametersBox->setValue(current->parameters);
        TableEdit->setText(QString::fromStdU16String(current->target));
    }
    connect(KindBox, &QComboBox::currentIndexChanged, this, &SpecialCodeDialog::kindChosen);
    kindChosen();
}

void SpecialCodeDialog::kindChosen()
{
    const int index = KindBox->currentIndex();
    const bool special = index > 0;
    const SpecialKind kind = special ? kKinds[index - 1] : SpecialKind::End;
    TextEdit->setEnabled(special && kind != SpecialKind::Switch);
    ParametersBox->setEnabled(special && (kind == SpecialKind::Control || kind == SpecialKind::Switch));
    ParametersBox->setMinimum(special && kind == SpecialKind::Switch ? kSwitchUntilAgain : 0);
    TableEdit->setEnabled(special && kind == SpecialKind::Switch);
}

std::optional<SpecialCode> SpecialCodeDialog::chosen() const
{
    const int index = KindBox->currentIndex();
    if (index <= 0)
        return std::nullopt;
    SpecialCode code;
    code.kind = kKinds[index - 1];
    if (TextEdit->isEnabled())
        code.text = TextEdit->text().toStdU16String();
    if (ParametersBox->isEnabled())
        code.parameters = ParametersBox->value();
    if (TableEdit->isEnabled())
        code.target = TableEdit->text().toStdU16String();
    return code;
}

} // namespace tabrix
