#pragma once
// "Special Code": makes a cell another dialect's end token, line break, control code or table
// switch, with its text, parameters and target, or a plain entry again.

#include "document/special_code.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace tabrix {

class SpecialCodeDialog : public QDialog {
    Q_OBJECT

public:
    // `code`: the cell's code as the file writes it ("00"); `current`: its special code, if any.
    SpecialCodeDialog(const QString& code, const SpecialCode* current, QWidget* parent = nullptr);

    // What was chosen: a special code (its code and table are the cell's), or none for a plain entry.
    [[nodiscard]] std::optional<SpecialCode> chosen() const;

    QComboBox* KindBox = nullptr;
    QLineEdit* TextEdit = nullptr;
    QSpinBox* ParametersBox = nullptr;
    QLineEdit* TableEdit = nullptr;

private:
    void kindChosen();
};

} // namespace tabrix
