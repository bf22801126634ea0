#pragma once
// "Guess Characters From Glyphs...": each glyph beside the characters it most likely draws, the
// best ticked; the translator picks another, unticks what is wrong, may guess again with the
// ticked ones as the game's own references, and fills the table with the ticked ones as one step.

#include "glyphs/glyph_match.h"
#include "glyphs/glyph_set.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tabrix {

class TableDocument;

class GuessDialog : public QDialog {
    Q_OBJECT

public:
    using ChooseFile = std::function<QString()>;   // a text file of characters; empty when cancelled
    GuessDialog(TableDocument& document, const GlyphSheet& sheet, ChooseFile chooseFile, QWidget* parent = nullptr);
    ~GuessDialog() override;

    // The characters of the chosen set; empty when there are none (a text file not chosen).
    [[nodiscard]] std::vector<char32_t> characters();
    void guess();
    // Guesses again with the ticked rows as confirmed.
    void guessAgain();
    // Writes the ticked rows' characters into the table; the number of cells written.
    int fill();
    [[nodiscard]] const std::vector<GlyphGuess>& guesses() const { return m_guesses; }

    QComboBox* CharSetBox = nullptr;
    QLineEdit* CodePageEdit = nullptr;
    QPushButton* GuessButton = nullptr;
    QTableWidget* List = nullptr;
    QPushButton* GuessAgainButton = nullptr;
    QPushButton* FillButton = nullptr;
    QLabel* StatusLabel = nullptr;

private:
    void showGuesses();
    void showCandidate(int row);
    [[nodiscard]] std::vector<ConfirmedGlyph> ticked() const;

    TableDocument& m_document;
    const GlyphSheet& m_sheet;
    ChooseFile m_chooseFile;
    QString m_textFile;
    std::vector<char32_t> m_characters;
    std::unique_ptr<GlyphMatcher> m_matcher;
    std::vector<GlyphGuess> m_guesses;
    std::vector<int> m_rowGlyph;   // the glyph each row shows
};

} // namespace tabrix
