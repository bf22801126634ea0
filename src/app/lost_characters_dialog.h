#pragma once
// The question before a save that would lose characters: lists every character the code page
// cannot hold with what is written in its place (the code page's best fit, which can be turned down
// one by one, or its default character) and answers Yes (save so), No (do not save) or, when
// closing, Cancel.

#include "document/table_writer.h"

#include <QDialog>

#include <cstdint>

class QPushButton;
class QTableView;

namespace tabrix {

class LostCharactersModel;

class LostCharactersDialog : public QDialog {
    Q_OBJECT

public:
    LostCharactersDialog(const TLCA& lost, bool closing, std::uint16_t codePage, QWidget* parent = nullptr);

    // The records with the user's choices of best fit.
    [[nodiscard]] const TLCA& records() const;

    [[nodiscard]] QTableView* list() const { return m_list; }
    [[nodiscard]] QPushButton* yesButton() const { return m_yes; }
    [[nodiscard]] QPushButton* noButton() const { return m_no; }
    [[nodiscard]] QPushButton* cancelButton() const { return m_cancel; }   // null without Cancel

public slots:
    void reject() override;   // Esc and the window frame: Cancel

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_closing;
    QTableView* m_list = nullptr;
    LostCharactersModel* m_model = nullptr;
    QPushButton* m_yes = nullptr;
    QPushButton* m_no = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace tabrix
