// The main window's side of the grid: its events, the Move buttons, the read-out of the current
// cell beside it, and the names screen readers find the window's fields by.

#include "app/main_window.h"

#include "app/about_window.h"
#include "app/tab_row.h"
#include "document/hex.h"
#include "grid/cell_info.h"
#include "grid/ui/grid_image.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSlider>

namespace tabrix {

void TMainForm::wireGrid()
{
    GridImage->setDocument(&m_document);
    connect(GridImage, &TGridImage::OnMouseDown, this, &TMainForm::GridImageMouseDown);
    connect(GridImage, &TGridImage::OnMouseUp, this, &TMainForm::GridImageMouseDown);
    connect(GridImage, &TGridImage::OnMouseMove, this, &TMainForm::GridImageMouseMove);
    // The read-out follows the keyboard as it follows the mouse.
    connect(GridImage, &TGridImage::OnKeySelect, this, &TMainForm::GridImageMouseDown);
    connect(GridImage, &TGridImage::OnTextChanged, this, &TMainForm::GridImageTextChanged);
    connect(GridImage, &TGridImage::OnSetEditText, this, &TMainForm::GridImageSetEditText);
    connect(GridImage, &TGridImage::OnError, this, [this](const QString& text) {
        QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle), text, QMessageBox::Ok, this);
        m_dialogs->exec(box);
    });
    connect(MoveLeft, &QAction::triggered, this, &TMainForm::MoveLeftClick);
    connect(MoveRight, &QAction::triggered, this, &TMainForm::MoveRightClick);
    connect(MoveUp, &QAction::triggered, this, &TMainForm::MoveUpClick);
    connect(MoveDown, &QAction::triggered, this, &TMainForm::MoveDownClick);
    // "Final cell:" follows the characters to fill and their number per cell.
    for (QLineEdit* edit : {FillEdit, NumOfCharsEdit})
        connect(edit, &QLineEdit::textChanged, this, [this] { UpdateCellInfo(GridImage->CSC()); });
    nameFieldsForAccessibility();
}

// Fields without a label of their own take the name of their group; labels are never named, so
// that a screen reader reads what they show.
void TMainForm::nameFieldsForAccessibility()
{
    const auto name = [](QWidget* field, const char* text) { field->setAccessibleName(QString::fromUtf8(text)); };
    name(FillEdit, "Characters to fill the cells");
    name(FirstValue, "Type of the hexadecimal codes: first");
    name(SecondValue, "Type of the hexadecimal codes: second");
    name(SelectTab, "Selecting the tab");
    name(SelectTab->lineEdit(), "Selecting the tab");
    name(Memookon, "String Terminators");
    name(Memorazr, "CRLF Codes");
    name(OtherMemo, "Extra List");
    name(FirstC, "Empty cells: first");
    name(SecondC, "Empty cells: second");
    name(TrackBar1, "Cell width");
    name(TabControl, "Tabs");
}

void TMainForm::GridImageMouseDown()
{
    UpdateCellInfo(GridImage->CSC());
}

void TMainForm::GridImageMouseMove()
{
    UpdateCellInfo(GridImage->CSC());
}

void TMainForm::GridImageTextChanged()
{
    UpdateCellInfo(GridImage->CSC());
    // Text typed in the in-place editor goes into the cell when the editor closes; until then the
    // caption shows the mark while the editor holds another text than the cell.
    if (GridImage->Editing())
        UpdateCaption(!m_document.modified() && !GridImage->editorChangesCell());
}

// The cell took the editor's text, as a step when it differs; the caption follows the document.
void TMainForm::GridImageSetEditText(int cell, const QString& /*value*/)
{
    UpdateCaption(!m_document.modified());
    UpdateCellInfo(cell);
}

void TMainForm::MoveLeftClick() { moveCells(0); }
void TMainForm::MoveRightClick() { moveCells(1); }
void TMainForm::MoveUpClick() { moveCells(2); }
void TMainForm::MoveDownClick() { moveCells(3); }

void TMainForm::moveCells(int direction)
{
    (void)GridImage->MoveSelectedCells(direction);
}

void TMainForm::UpdateCellInfo(int cell)
{
    const int tab = m_table.currentTab();
    if (GridImage->isHidden() || GridImage->GetSelectionState() == TVesperGridState::gsNone || tab < 0
        || tab >= m_table.tabCount() || tab == m_table.LexmoraTabIndex() || tab == m_table.ExtraListTabIndex()
        || !isCell(cell)) {
        TextValueLabel->hide();
        HexValueLabel->clear();
        FinalCellValueLabel->setText(QStringLiteral("-"));
        GridImage->setAccessibleValue(QString());
        return;
    }
    const std::u16string& caption = m_table.tabCaption(tab);
    HexValueLabel->setText(QString::fromStdU16String(blockCellCode(caption, cell)) + QLatin1Char('='));
    // The fill counts characters, a surrogate pair as one.
    const int final = FinalCell(GridImage->selection(), static_cast<std::size_t>(FillEdit->text().toUcs4().size()),
                                NumOfCharsEdit->text().toStdU16String());
    FinalCellValueLabel->setText(final < 0 ? QStringLiteral("-") : QString::fromStdU16String(blockCellCode(caption, final)));
    const QString text = GridImage->GetText();
    TextValueLabel->setFullText(text);
    TextValueLabel->setVisible(!text.isEmpty());
    GridImage->setAccessibleValue(HexValueLabel->text() + text);
}

} // namespace tabrix
