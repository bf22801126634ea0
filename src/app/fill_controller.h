#pragma once
// The main window's fills: "Characters to fill the cells" with the fill string's menu and its
// files in the "strings" folder, the "Code page" button with its dialog for "Set Code Page" and
// "Code Page Fill...". The rules live in src/commands.

#include "document/table_model.h"
#include "text/code_page_catalogue.h"

#include <QObject>
#include <QString>

#include <string_view>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

namespace tabrix {

class GridController;
class TableDocument;
class TSetCodePageForm;
class WindowMessages;

class FillController : public QObject, private TableObserver {
    Q_OBJECT

public:
    FillController(TableDocument& document, WindowMessages& messages, GridController& grid,
                   const TCodePageList& codePages, QString stringsFolder, QWidget* window);
    ~FillController() override;
    FillController(const FillController&) = delete;
    FillController& operator=(const FillController&) = delete;

    // Fills the shown block from `source` as "Fill Cells" does, as one step named `step`.
    void FillFromText(const QString& emptyChar, const QString& count, const QString& source,
                      std::u16string_view step = u"Fill Cells");
    // The "Code page" button names the table's code page.
    void UpdateCodePageButton();
    // The code page of the table, 0 when the catalogue has none at its index.
    [[nodiscard]] std::uint16_t tableCodePage() const;
    // The characters to fill the cells with ("Extract To String" puts the selected cells' texts there).
    void setFillText(const QString& text);

public slots:
    void CodePageButtonClick();
    void CodePageFillClick();
    void N7Click();   // "Load From File"
    void N9Click();   // "Save To File"
    void FillPopupPopup();

signals:
    // The fill string's menu asks for a paste into its field.
    void pasteRequested(QWidget* field);

public: // controls
    QGroupBox* FillBox = nullptr;   // "Characters to fill the cells"
    QLineEdit* FillEdit = nullptr;
    QLineEdit* NumOfCharsEdit = nullptr;
    QLineEdit* Space = nullptr;
    QLabel* FinalCellValueLabel = nullptr;
    QPushButton* FillButton = nullptr;
    QGroupBox* CodePageBox = nullptr;   // "Code page"
    QPushButton* CodePageButton = nullptr;
    QAction* CodePageFill = nullptr;   // "Code Page Fill..." on the grid menu
    TSetCodePageForm* SetCodePageForm = nullptr;
    // the fill string's menu
    QMenu* FillPopup = nullptr;
    QAction* N3 = nullptr;   // "Cancel"
    QMenu* N4 = nullptr;     // "Add Symbols": "Load From File", then the presets
    QAction* N7 = nullptr;   // "Load From File"
    QAction* N9 = nullptr;   // "Save To File"
    QAction* mniClear1 = nullptr;
    QAction* mniCut1 = nullptr;
    QAction* mniCopy1 = nullptr;
    QAction* mniPaste1 = nullptr;

private:
    void buildFillBox();
    void buildFillPopup();
    void showFinalCell();
    void documentChanged() override;

    TableDocument& m_document;
    const TableModel& m_table;
    WindowMessages& m_messages;
    GridController& m_grid;
    const TCodePageList& m_codePages;
    QString m_stringsFolder;
};

} // namespace tabrix
