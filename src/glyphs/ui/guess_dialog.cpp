#include "glyphs/ui/guess_dialog.h"

#include "commands/cell_fill.h"
#include "commands/code_page_fill.h"
#include "document/table_document.h"
#include "glyphs/glyph_fill.h"
#include "glyphs/ui/glyph_images.h"
#include "text/codepage.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tabrix {

namespace {

enum Column { CodeColumn, GlyphColumn, CharacterColumn, PictureColumn };
constexpr int kRowHeight = 36;
constexpr int kPictureHeight = 32;

QString codeText(std::uint32_t code)
{
    return QStringLiteral("%1").arg(code, code > 0xFF ? 4 : 2, 16, QLatin1Char('0')).toUpper();
}

QString charQString(char32_t c)
{
    return QString::fromStdU16String(characterText(c));
}

// The character as the family the guess came from draws it, black on white like the glyph.
QPixmap candidatePicture(char32_t c, const std::string& family, qreal ratio)
{
    QPixmap pixmap(QSize(kPictureHeight, kPictureHeight) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    QFont font(family == "game" ? QString() : QString::fromStdString(family));
    font.setPixelSize(kPictureHeight * 3 / 4);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, kPictureHeight, kPictureHeight), Qt::AlignCenter, charQString(c));
    return pixmap;
}

} // namespace

GuessDialog::GuessDialog(TableDocument& document, const GlyphSheet& sheet, ChooseFile chooseFile, QWidget* parent)
    : QDialog(parent), m_document(document), m_sheet(sheet), m_chooseFile(std::move(chooseFile))
{
    setWindowTitle(QStringLiteral("Guess Characters From Glyphs"));
    CharSetBox = new QComboBox(this);
    CharSetBox->addItems({QStringLiteral("Latin letters and digits"), QStringLiteral("ASCII characters"),
                          QStringLiteral("Characters of a code page"), QStringLiteral("Hiragana"),
                          QStringLiteral("Katakana"), QStringLiteral("Characters of a text file...")});
    auto* setLabel = new QLabel(QStringLiteral("&Characters:"), this);
    setLabel->setBuddy(CharSetBox);
    CharSetBox->setAccessibleName(QStringLiteral("Characters"));
    CodePageEdit = new QLineEdit(QStringLiteral("1252"), this);
    CodePageEdit->setMaximumWidth(70);
    auto* pageLabel = new QLabel(QStringLiteral("Code &page:"), this);
    pageLabel->setBuddy(CodePageEdit);
    CodePageEdit->setAccessibleName(QStringLiteral("Code page"));
    GuessButton = new QPushButton(QStringLiteral("&Guess"), this);
    auto* top = new QHBoxLayout;
    top->addWidget(setLabel);
    top->addWidget(CharSetBox, 1);
    top->addWidget(pageLabel);
    top->addWidget(CodePageEdit);
    top->addWidget(GuessButton);

    List = new QTableWidget(0, 4, this);
    List->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Glyph"), QStringLiteral("Character"),
                                     QStringLiteral("Drawn as")});
    List->setAccessibleName(QStringLiteral("Guesses"));
    List->verticalHeader()->hide();
    List->verticalHeader()->setDefaultSectionSize(kRowHeight);
    List->setIconSize(QSize(kPictureHeight, kPictureHeight));
    List->horizontalHeader()->setSectionResizeMode(CharacterColumn, QHeaderView::Stretch);
    List->setSelectionBehavior(QAbstractItemView::SelectRows);
    List->setMinimumSize(420, 420);

    StatusLabel = new QLabel(this);
    auto* buttons = new QDialogButtonBox(this);
    GuessAgainButton = buttons->addButton(QStringLiteral("Guess &Again From Ticked"), QDialogButtonBox::ActionRole);
    GuessAgainButton->setToolTip(QStringLiteral("The ticked glyphs are taken as right: the game's own font then guides the others"));
    FillButton = buttons->addButton(QStringLiteral("&Fill Table"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Close);
    GuessAgainButton->setEnabled(false);
    FillButton->setEnabled(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(GuessButton, &QPushButton::clicked, this, &GuessDialog::guess);
    connect(GuessAgainButton, &QPushButton::clicked, this, &GuessDialog::guessAgain);
    connect(FillButton, &QPushButton::clicked, this, [this] {
        if (fill() > 0)
            accept();
    });
    connect(CharSetBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        CodePageEdit->setEnabled(index == 2);
        if (index == 5 && m_chooseFile) {
            const QString file = m_chooseFile();
            if (!file.isEmpty())
                m_textFile = file;
        }
    });
    CodePageEdit->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(List, 1);
    layout->addWidget(StatusLabel);
    layout->addWidget(buttons);
}

GuessDialog::~GuessDialog() = default;

std::vector<char32_t> GuessDialog::characters()
{
    std::vector<char32_t> out;
    switch (CharSetBox->currentIndex()) {
    case 0:
        return latinLettersAndDigits();
    case 1:
        for (char32_t c = 0x21; c < 0x7F; ++c)
            out.push_back(c);
        return out;
    case 2: {
        bool ok = false;
        const int page = CodePageEdit->text().toInt(&ok);
        if (!ok || page <= 0 || page > 65535 || !IsValidCodePage(static_cast<std::uint16_t>(page)))
            return {};
        return charactersOf(CodePageFillText(static_cast<std::uint16_t>(page), 0x21));
    }
    case 3:
        for (char32_t c = 0x3041; c <= 0x3096; ++c)
            out.push_back(c);
        return out;
    case 4:
        for (char32_t c = 0x30A1; c <= 0x30FA; ++c)
            out.push_back(c);
        return out;
    default: {
        std::u16string text;
        if (m_textFile.isEmpty() || !LoadFillString(m_textFile.toStdString(), 0, text))
            return {};
        return charactersOf(text);
    }
    }
}

void GuessDialog::guess()
{
    const std::vector<char32_t> chars = characters();
    if (chars.empty()) {
        StatusLabel->setText(QStringLiteral("No characters to compare with."));
        return;
    }
    if (!m_matcher || chars != m_characters) {
        std::string error;
        m_characters = chars;
        m_matcher = std::make_unique<GlyphMatcher>(m_sheet, chars, MatchOptions{}, error);
        if (m_matcher->empty()) {
            StatusLabel->setText(QString::fromStdString(error));
            m_matcher.reset();
            return;
        }
    }
    m_guesses = m_matcher->guess();
    showGuesses();
}

void GuessDialog::guessAgain()
{
    if (!m_matcher)
        return;
    const std::vector<ConfirmedGlyph> confirmed = ticked();
    m_guesses = m_matcher->guess(confirmed);
    showGuesses();
    StatusLabel->setText(QStringLiteral("Guessed again with %1 glyphs taken as right.").arg(confirmed.size()));
}

std::vector<ConfirmedGlyph> GuessDialog::ticked() const
{
    std::vector<ConfirmedGlyph> out;
    for (int row = 0; row < List->rowCount(); ++row) {
        if (List->item(row, CodeColumn)->checkState() != Qt::Checked)
            continue;
        const auto* box = qobject_cast<QComboBox*>(List->cellWidget(row, CharacterColumn));
        const std::vector<char32_t> chars = charactersOf(box->currentData().toString().toStdU16String());
        if (chars.size() == 1)
            out.push_back({m_rowGlyph[static_cast<std::size_t>(row)], chars.front()});
    }
    return out;
}

void GuessDialog::showGuesses()
{
    List->setRowCount(0);
    m_rowGlyph.clear();
    const qreal ratio = devicePixelRatioF();
    for (const GlyphGuess& guess : m_guesses) {
        if (guess.best.empty())
            continue;
        const int row = List->rowCount();
        List->insertRow(row);
        m_rowGlyph.push_back(guess.glyph);
        auto* code = new QTableWidgetItem(codeText(guess.code));
        code->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        code->setCheckState(Qt::Checked);
        List->setItem(row, CodeColumn, code);
        auto* glyph = new QTableWidgetItem;
        glyph->setIcon(QIcon(enlarged(glyphImage(m_sheet, guess.glyph), kPictureHeight, ratio)));
        glyph->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        glyph->setData(Qt::AccessibleTextRole, QStringLiteral("Glyph of code %1").arg(codeText(guess.code)));
        List->setItem(row, GlyphColumn, glyph);
        auto* box = new QComboBox(List);
        for (const CharacterGuess& candidate : guess.best)
            box->addItem(QStringLiteral("%1   %2").arg(charQString(candidate.character)).arg(candidate.score, 0, 'f', 2),
                         charQString(candidate.character));
        box->setAccessibleName(QStringLiteral("Character for code %1").arg(codeText(guess.code)));
        List->setCellWidget(row, CharacterColumn, box);
        auto* picture = new QTableWidgetItem;
        picture->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        List->setItem(row, PictureColumn, picture);
        connect(box, &QComboBox::currentIndexChanged, this, [this, box] {
            for (int r = 0; r < List->rowCount(); ++r) {
                if (List->cellWidget(r, CharacterColumn) == box)
                    showCandidate(r);
            }
        });
        showCandidate(row);
    }
    List->resizeColumnToContents(CodeColumn);
    List->setColumnWidth(GlyphColumn, kPictureHeight + 16);
    List->setColumnWidth(PictureColumn, kPictureHeight + 16);
    StatusLabel->setText(QStringLiteral("%1 glyphs guessed; untick those that are wrong.").arg(List->rowCount()));
    GuessAgainButton->setEnabled(List->rowCount() > 0);
    FillButton->setEnabled(List->rowCount() > 0);
}

void GuessDialog::showCandidate(int row)
{
    const auto* box = qobject_cast<QComboBox*>(List->cellWidget(row, CharacterColumn));
    const GlyphGuess& guess = m_guesses[static_cast<std::size_t>(m_rowGlyph[static_cast<std::size_t>(row)])];
    const int index = std::max(box->currentIndex(), 0);
    const CharacterGuess& candidate = guess.best[static_cast<std::size_t>(index)];
    List->item(row, PictureColumn)->setIcon(QIcon(candidatePicture(candidate.character, candidate.family, devicePixelRatioF())));
    List->item(row, PictureColumn)->setData(Qt::AccessibleTextRole, QStringLiteral("%1 as %2")
                                                .arg(charQString(candidate.character), QString::fromStdString(candidate.family)));
}

int GuessDialog::fill()
{
    std::vector<GlyphChoice> choices;
    for (const ConfirmedGlyph& c : ticked())
        choices.push_back({m_sheet.definition().codeOf(c.glyph), characterText(c.character)});
    HitFillOutcome outcome = FillTableFromGlyphs(m_document, choices, false);
    int kept = 0;
    if (!outcome.conflicts.empty()) {
        // Cells that hold another text keep it; the others are filled.
        std::erase_if(choices, [&](const GlyphChoice& choice) {
            return std::any_of(outcome.conflicts.begin(), outcome.conflicts.end(), [&](const FillConflict& conflict) {
                return conflict.code == QString::number(choice.code, 16).toUpper().rightJustified(choice.code > 0xFF ? 4 : 2, QLatin1Char('0')).toStdU16String();
            });
        });
        kept = static_cast<int>(outcome.conflicts.size());
        outcome = FillTableFromGlyphs(m_document, choices, false);
    }
    if (outcome.refusal) {
        StatusLabel->setText(QString::fromStdU16String(outcome.refusal->text()));
        return 0;
    }
    StatusLabel->setText(kept ? QStringLiteral("%1 cells filled; %2 cells that hold other texts kept them.")
                                    .arg(outcome.cellsWritten)
                                    .arg(kept)
                              : QStringLiteral("%1 cells filled.").arg(outcome.cellsWritten));
    return outcome.cellsWritten;
}

} // namespace tabrix
