#pragma once
// The main window's clipboard: the grid menu with the three transfer forms and Clear, their keys
// chosen in Options, the Edit menu's Cut, Copy and Paste, the paste into text fields with its
// filters, and the menus of the text fields and the Extra List.

#include "commands/clipboard_keys.h"
#include "commands/key_filters.h"
#include "document/table_model.h"

#include <QHash>
#include <QMetaObject>
#include <QObject>

#include <array>
#include <optional>
#include <string_view>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

namespace tabrix {

class FieldKeys;
class GridController;
class TableDocument;
struct Settings;

class ClipboardController : public QObject {
    Q_OBJECT

public:
    // `cellMenu` is the grid's context menu, which the transfer commands fill, with the code page
    // fill among them.
    ClipboardController(TableDocument& document, GridController& grid, QMenu* cellMenu, QAction* codePageFill,
                        QWidget* window);

    // The context menu a text field gets.
    enum class FieldMenu { None, Edit, ExtraList };
    // A text field the paste serves: Ctrl+V and Shift+Ins paste through PasteClick with `filter`,
    // and a right click opens `menu`.
    void serveField(QWidget* field, std::optional<PasteFilter> filter, FieldMenu menu);
    // The forms of Ctrl+Ins and Shift+Ins, and of Ctrl+C, Ctrl+V and Ctrl+X, from the settings and back.
    void applySettings(const Settings& settings);
    void collectSettings(Settings& settings) const;

public slots:
    void ExtractToClick();
    void ExtractToStrClick();
    void CopyPosClick();
    void CutArClick();
    void CutStrClick();
    void CutPosClick();
    void mniN19Click();
    void mniN16Click();
    void PastePosClick();
    void NewClearButtonClick();
    void ExtractButtonClick();
    void GridPopupPopup();
    void PasteClick(QWidget* field);
    void EditPaste1Update();
    void AssignClipboardShortcuts();
    void EditPopupPopup();
    void OtherPopupPopup();
    void N22Click();
    void N33Click();
    void N34Click();

signals:
    // "Extract To String": the selected cells' texts for the fill string.
    void fillTextExtracted(const QString& text);

public: // controls
    // the Edit menu
    QAction* CutItem = nullptr;
    QAction* CopyItem = nullptr;
    QAction* PasteItem = nullptr;
    // the grid menu
    QAction* ExtractButton = nullptr;   // "Extract To String"
    QAction* AsArrayCut = nullptr;
    QAction* AsArrayCopy = nullptr;
    QAction* AsArrayPaste = nullptr;
    QAction* AsLinesCut = nullptr;
    QAction* AsLinesCopy = nullptr;
    QAction* AsLinesPaste = nullptr;
    QAction* WithPositionsCut = nullptr;
    QAction* WithPositionsCopy = nullptr;
    QAction* WithPositionsPaste = nullptr;
    QAction* NewClearButton = nullptr;   // "Clear" (Delete)
    // Options: the forms of the two sets of keys
    QAction* MenuAsArrayIns = nullptr;
    QAction* MenuAsLinesIns = nullptr;
    QAction* MenuWithPositionsIns = nullptr;
    QAction* MenuAsArrayCtrl = nullptr;
    QAction* MenuAsLinesCtrl = nullptr;
    QAction* MenuWithPositionsCtrl = nullptr;
    // the field menu EditPopup and the Extra List's menu OtherPopup
    QMenu* EditPopup = nullptr;
    QAction* N19 = nullptr;   // "Cancel"
    QAction* N16 = nullptr;   // "Cut"
    QAction* N17 = nullptr;   // "Copy"
    QAction* N18 = nullptr;   // "Paste"
    QAction* N22 = nullptr;   // "Clear"
    QMenu* OtherPopup = nullptr;
    QAction* N36 = nullptr;   // "Cancel"
    QAction* N24 = nullptr;   // "Cut"
    QAction* N31 = nullptr;   // "Copy"
    QAction* N32 = nullptr;   // "Paste"
    QAction* N33 = nullptr;   // "Sort"
    QAction* N34 = nullptr;   // "Clear"

private:
    void buildCellMenu(QMenu* popup, QAction* codePageFill);
    void buildEditMenu();
    void buildFieldMenus(QWidget* window);
    void buildKeyForms();
    [[nodiscard]] std::array<QAction*, 10> gridClipboardActions() const;
    void copyCells(ClipboardForm form);
    void cutCells(ClipboardForm form);
    void pasteCells(ClipboardForm form);
    void clearCells(std::u16string_view step);

    TableDocument& m_document;
    GridController& m_grid;
    FieldKeys* m_keys = nullptr;
    QActionGroup* m_insKeysGroup = nullptr;
    QActionGroup* m_ctrlKeysGroup = nullptr;
    QHash<QWidget*, PasteFilter> m_filters;
    QWidget* m_popupField = nullptr;           // the field whose menu is open
    QMetaObject::Connection m_selectionWatch;  // the focused field's selection, for Cut and Copy
};

} // namespace tabrix
