#pragma once
// The code page dialog: a list of the catalogue's code pages, for choosing the table's code page
// ("Set Code Page") or the code page and start code of a code page fill ("Code Page Fill").

#include "text/code_page_catalogue.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tabrix {

class TSetCodePageForm : public QDialog {
    Q_OBJECT

public:
    enum class Use { SetCodePage, CodePageFill };

    // The catalogue outlives the dialog; `warn` shows a warning for a start text it refuses.
    TSetCodePageForm(const TCodePageList& codePages, std::function<void(const QString&)> warn,
                     QWidget* parent = nullptr);

    // Caption, start field and layout of one use.
    void setUse(Use use);
    [[nodiscard]] Use use() const { return m_use; }
    // The start code the last OK of a code page fill read from the start field.
    [[nodiscard]] int startCode() const { return m_startCode; }

public: // kept between uses
    int FormIndex = 0;      // the entry selected when the dialog opens; -1 none
    int FormCodePage = 0;   // the code page of the last OK; -1 none

public: // controls
    QListWidget* CPBox = nullptr;
    QLabel* StartFromLabel = nullptr;
    QLineEdit* StartFromEdit = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

public slots:
    void OkButtonClick();

protected:
    void showEvent(QShowEvent* event) override;   // FormShow
    void hideEvent(QHideEvent* event) override;   // FormHide

private:
    const TCodePageList& m_codePages;
    std::function<void(const QString&)> m_warn;
    Use m_use = Use::CodePageFill;
    int m_startCode = -1;
};

} // namespace tabrix
