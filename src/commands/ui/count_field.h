#pragma once
// The characters-per-cell field: printable keys up to U+044F type only digits.

#include <QObject>

class QLineEdit;

namespace tabrix {

class CountKeyFilter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// At most two characters, upper case, with the key filter.
void makeCountField(QLineEdit* edit);

} // namespace tabrix
