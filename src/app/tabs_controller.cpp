#include "app/tabs_controller.h"

#include "app/blocks_dialog.h"
#include "app/grid_controller.h"
#include "app/tab_row.h"
#include "app/tab_selector_model.h"
#include "app/window_dialogs.h"
#include "app/window_messages.h"
#include "commands/block_finder.h"
#include "commands/cell_fill.h"
#include "commands/table_search.h"
#include "document/tab_commands.h"
#include "commands/ui/code_list_keys.h"
#include "commands/ui/hex_field.h"
#include "document/table_document.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <utility>

namespace tabrix {

namespace {

// The model keeps each line followed by CR LF; a memo shows lines separated by line feeds.
QString memoText(const std::u16string& modelText)
{
    QString text = QString::fromStdU16String(modelText);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

std::u16string modelText(const QPlainTextEdit* memo)
{
    const QString text = memo->toPlainText();
    if (text.isEmpty())
        return {};
    std::u16string withCrLf;
    withCrLf.reserve(static_cast<std::size_t>(text.size()) + 16);
    for (char16_t ch : text.toStdU16String()) {
        if (ch == u'\n')
            withCrLf += u"\r\n";
        else
            withCrLf += ch;
    }
    return withCrLf + u"\r\n";
}

QLineEdit* hexEdit(QWidget* parent, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    makeHexField(edit, maxLength);
    return edit;
}

} // namespace

TabsController::TabsController(TableDocument& document, WindowMessages& messages, GridController& grid,
                               QWidget* window)
    : QObject(window)
    , m_document(document)
    , m_table(document.table())
    , m_messages(messages)
    , m_grid(grid)
{
    TabControl = new TabRow;
    TabControl->setObjectName(QStringLiteral("TabControl"));
    TabControl->setAccessibleName(QStringLiteral("Tabs"));
    connect(TabControl, &TabRow::currentChanged, this, &TabsController::TntPageControlChange);
    connect(TabControl, &TabRow::dragOver, this, [this](int over) { finishTabCommand(m_document.dragTab(over), nullptr); });
    // The places one drag passes are one step; the next drag of the same tab is another.
    connect(TabControl, &TabRow::dragEnded, this, [this] { m_document.endRun(); });
    // Ctrl+PageDown and Ctrl+PageUp go to the next and the previous tab from anywhere in the window.
    for (const auto& [key, step] : {std::pair{Qt::Key_PageDown, 1}, std::pair{Qt::Key_PageUp, -1}}) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(Qt::CTRL | key));
        connect(action, &QAction::triggered, this, [this, step = step] {
            const int tab = m_table.currentTab() + step;
            if (tab >= 0 && tab < m_table.tabCount())
                TntPageControlChange(tab);
        });
        window->addAction(action);
    }

    buildTabsBox();

    SelectBox = new QGroupBox(QStringLiteral("Selecting the tab"));
    SelectTab = new QComboBox(SelectBox);
    SelectTab->setObjectName(QStringLiteral("SelectTab"));
    SelectTab->setEditable(true);
    SelectTab->setInsertPolicy(QComboBox::NoInsert);
    SelectTab->setCompleter(nullptr);
    SelectTab->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    SelectTab->setMaxVisibleItems(20);
    auto* listView = new QListView(SelectTab);
    listView->setUniformItemSizes(true);
    SelectTab->setView(listView);
    m_selectorModel = new TabSelectorModel(m_table, SelectTab);
    SelectTab->setModel(m_selectorModel);
    SelectTab->setAccessibleName(QStringLiteral("Selecting the tab"));
    SelectTab->lineEdit()->setAccessibleName(QStringLiteral("Selecting the tab"));
    connect(SelectTab, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= m_table.tabCount())
            return;
        m_document.setCurrentTab(index);
        ShowActiveTab(false);
    });
    // The tab is found as the text is typed; Enter goes there, or to the cell of a whole code.
    connect(SelectTab->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        const int tab = findTabAsTyped(m_table, text.toStdU16String());
        if (tab < 0 || tab == m_table.currentTab())
            return;
        m_document.setCurrentTab(tab);
        ShowActiveTab(false);
    });
    connect(SelectTab->lineEdit(), &QLineEdit::returnPressed, this, &TabsController::goToTyped);
    (new QVBoxLayout(SelectBox))->addWidget(SelectTab);

    BlocksItem = new QAction(QStringLiteral("Blocks..."), this);
    BlocksItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    connect(BlocksItem, &QAction::triggered, this, &TabsController::BlocksClick);

    buildLists();
    m_document.addObserver(this);
}

TabsController::~TabsController()
{
    m_document.removeObserver(this);
    delete m_blocksDialog;   // it watches the document
    // The selector reads the table's captions in place and outlives this controller in the
    // window's frame: it is left with no rows to read.
    m_selectorModel->tabsCleared();
}

void TabsController::buildTabsBox()
{
    TabsBox = new QGroupBox(QStringLiteral("Tabs"));
    FirstValue = hexEdit(TabsBox, 40);
    SecondValue = hexEdit(TabsBox, 40);
    FirstValue->setAccessibleName(QStringLiteral("Type of the hexadecimal codes: first"));
    SecondValue->setAccessibleName(QStringLiteral("Type of the hexadecimal codes: second"));
    lbl2 = new QLabel(QStringLiteral("**"), TabsBox);
    lbl3 = new QLabel(QStringLiteral("**"), TabsBox);
    chkLE = new QCheckBox(QStringLiteral("Invert"), TabsBox);
    AddTabButton = new QPushButton(QStringLiteral("Add Table Block(s)"), TabsBox);
    AddLexmoraButton = new QPushButton(QStringLiteral("Add Lexmora Codes"), TabsBox);
    AddOthers = new QPushButton(QStringLiteral("Add Extra List"), TabsBox);
    ChangeTabButton = new QPushButton(QStringLiteral("Change Type"), TabsBox);
    DeleteActiveButton = new QPushButton(QStringLiteral("Delete Active"), TabsBox);
    DelAllTabs = new QPushButton(QStringLiteral("Delete All"), TabsBox);
    for (QPushButton* button : {ChangeTabButton, DeleteActiveButton, DelAllTabs})
        button->setEnabled(false);
    auto* codes = new QHBoxLayout;
    codes->addWidget(FirstValue);
    codes->addWidget(lbl2);
    codes->addWidget(new QLabel(QStringLiteral("–"), TabsBox));
    codes->addWidget(SecondValue);
    codes->addWidget(lbl3);
    auto* tabs = new QGridLayout(TabsBox);
    tabs->addWidget(new QLabel(QStringLiteral("Type of the hexadecimal codes:"), TabsBox), 0, 0, 1, 2);
    tabs->addLayout(codes, 1, 0, 1, 2);
    tabs->addWidget(chkLE, 2, 0, 1, 2);
    tabs->addWidget(AddTabButton, 3, 0);
    tabs->addWidget(ChangeTabButton, 3, 1);
    tabs->addWidget(AddLexmoraButton, 4, 0);
    tabs->addWidget(DeleteActiveButton, 4, 1);
    tabs->addWidget(AddOthers, 5, 0);
    tabs->addWidget(DelAllTabs, 5, 1);

    const auto typed = [this] {
        return TabInput{FirstValue->text().toStdU16String(), SecondValue->text().toStdU16String(), chkLE->isChecked()};
    };
    connect(AddTabButton, &QPushButton::clicked, this,
            [this, typed] { finishTabCommand(m_document.addTableBlocks(typed()), AddTabButton); });
    connect(AddLexmoraButton, &QPushButton::clicked, this,
            [this] { finishTabCommand(m_document.addLexmoraCodes(), AddLexmoraButton); });
    connect(AddOthers, &QPushButton::clicked, this, [this] { finishTabCommand(m_document.addExtraList(), AddOthers); });
    connect(ChangeTabButton, &QPushButton::clicked, this,
            [this, typed] { finishTabCommand(m_document.changeType(typed()), ChangeTabButton); });
    connect(DeleteActiveButton, &QPushButton::clicked, this,
            [this] { finishTabCommand(m_document.deleteActive(), DeleteActiveButton); });
    connect(DelAllTabs, &QPushButton::clicked, this, [this] { finishTabCommand(m_document.deleteAll(), DelAllTabs); });
    connect(chkLE, &QCheckBox::toggled, this, &TabsController::invertCodeFields);
}

void TabsController::buildLists()
{
    LOkon = new QLabel(QStringLiteral("String Terminators"));
    Memookon = new QPlainTextEdit;
    LRazr = new QLabel(QStringLiteral("CRLF Codes"));
    Memorazr = new QPlainTextEdit;
    for (QPlainTextEdit* memo : {Memookon, Memorazr}) {
        memo->setFixedHeight(129);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // The Lexmora lists take hexadecimal digits.
        new CodeListKeyFilter(CodeListKeyFilter::Kind::Hexadecimal, memo);
    }
    OtherMemo = new QPlainTextEdit;
    OtherMemo->setFixedHeight(273);
    OtherMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    OtherMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    OtherMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    new CodeListKeyFilter(CodeListKeyFilter::Kind::ExtraList, OtherMemo);
    Memookon->setAccessibleName(QStringLiteral("String Terminators"));
    Memorazr->setAccessibleName(QStringLiteral("CRLF Codes"));
    OtherMemo->setAccessibleName(QStringLiteral("Extra List"));
    // A key marks the table modified only through the change of a list's text it makes.
    for (QPlainTextEdit* memo : {Memookon, Memorazr, OtherMemo})
        connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] { listEdited(memo); });

    EmptyCellBox = new QGroupBox(QStringLiteral("Empty cells"));
    FirstC = hexEdit(EmptyCellBox, 4);
    SecondC = hexEdit(EmptyCellBox, 4);
    FirstC->setAccessibleName(QStringLiteral("Empty cells: first"));
    SecondC->setAccessibleName(QStringLiteral("Empty cells: second"));
    AddSpace = new QPushButton(QStringLiteral("Create"), EmptyCellBox);
    AddSpace->setAccessibleName(QStringLiteral("Empty cells: Create"));
    auto* empty = new QHBoxLayout(EmptyCellBox);
    empty->addWidget(FirstC);
    empty->addWidget(new QLabel(QStringLiteral("–"), EmptyCellBox));
    empty->addWidget(SecondC);
    empty->addWidget(AddSpace);
    for (QLineEdit* edit : {FirstC, SecondC}) {
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (!m_syncingTexts)
                m_document.setEmptyCellsRange(FirstC->text().toStdU16String(), SecondC->text().toStdU16String());
        });
    }
    connect(AddSpace, &QPushButton::clicked, this, [this] {
        (void)AppendExtraListLines(m_document,
                                   EmptyCellsLines(FirstC->text().toStdU16String(), SecondC->text().toStdU16String()));
    });
    for (QWidget* special : {static_cast<QWidget*>(LOkon), static_cast<QWidget*>(Memookon),
                             static_cast<QWidget*>(LRazr), static_cast<QWidget*>(Memorazr),
                             static_cast<QWidget*>(OtherMemo), static_cast<QWidget*>(EmptyCellBox)})
        special->hide();
}

// ---- the document's tabs and lists -----------------------------------------------------------------

void TabsController::tabsAppended(int first, int count)
{
    std::vector<QString> captions;
    captions.reserve(static_cast<std::size_t>(count));
    for (int tab = first; tab < first + count; ++tab)
        captions.push_back(QString::fromStdU16String(m_table.tabCaption(tab)));
    TabControl->appendTabs(captions);
    const QSignalBlocker quiet(SelectTab);
    m_selectorModel->tabsAppended(first, count);
}

void TabsController::tabsCleared()
{
    TabControl->clear();
    const QSignalBlocker quiet(SelectTab);
    m_selectorModel->tabsCleared();
}

void TabsController::tabRemoved(int tab)
{
    TabControl->removeTab(tab);
    TabControl->setCurrentIndex(m_table.currentTab());
    {
        const QSignalBlocker quiet(SelectTab);
        m_selectorModel->tabRemoved(tab);
    }
    specialTextsChanged();   // a removed special tab took its texts along
}

void TabsController::tabRenamed(int tab)
{
    TabControl->setCaption(tab, QString::fromStdU16String(m_table.tabCaption(tab)));
    const QSignalBlocker quiet(SelectTab);
    m_selectorModel->tabRenamed(tab);
}

void TabsController::tabMoved(int from, int to)
{
    TabControl->moveTab(from, to);
    TabControl->setCurrentIndex(m_table.currentTab());
    const QSignalBlocker quiet(SelectTab);
    m_selectorModel->tabMoved(from, to);
}

void TabsController::currentTabChanged(int tab)
{
    TabControl->setCurrentIndex(tab);
}

void TabsController::specialTextsChanged()
{
    m_syncingTexts = true;
    const auto show = [](QPlainTextEdit* memo, const std::u16string& text) {
        const QString shown = memoText(text);
        if (memo->toPlainText() != shown)
            memo->setPlainText(shown);
    };
    show(Memorazr, m_table.Memorazr());
    show(Memookon, m_table.Memookon());
    show(OtherMemo, m_table.OtherMemo());
    const auto field = [](QLineEdit* edit, const std::u16string& text) {
        const QString shown = QString::fromStdU16String(text);
        if (edit->text() != shown)
            edit->setText(shown);
    };
    field(FirstC, m_table.FirstC());
    field(SecondC, m_table.SecondC());
    m_syncingTexts = false;
}

void TabsController::listEdited(QPlainTextEdit* memo)
{
    if (m_syncingTexts)
        return;
    m_syncingTexts = true;
    const TableList list = memo == Memorazr ? TableList::LineBreaks
                         : memo == Memookon ? TableList::Terminators : TableList::ExtraList;
    static constexpr const char16_t* steps[] = {u"Edit CRLF Codes", u"Edit String Terminators", u"Edit Extra List"};
    // Any change of a list (typing, paste, cut, "Sort", "Clear", "Cancel") is a change Save writes.
    m_document.setList(list, modelText(memo), steps[static_cast<int>(list)], true);
    m_syncingTexts = false;
}

// ---- showing a tab ------------------------------------------------------------------------------------

void TabsController::ShowActiveTab(bool syncSelector)
{
    const int tab = m_table.currentTab();
    if (syncSelector) {
        const QSignalBlocker quiet(SelectTab);
        SelectTab->setCurrentIndex(tab);
    }
    const bool hasTabs = m_table.tabCount() > 0;
    if (!hasTabs)
        SelectTab->setEditText(QString());

    const bool lexmora = hasTabs && tab == m_table.LexmoraTabIndex();
    const bool extra = hasTabs && tab == m_table.ExtraListTabIndex();
    const bool block = hasTabs && !lexmora && !extra;

    DeleteActiveButton->setEnabled(hasTabs);
    DelAllTabs->setEnabled(hasTabs);
    ChangeTabButton->setEnabled(block);
    for (QWidget* control : {static_cast<QWidget*>(LOkon), static_cast<QWidget*>(LRazr),
                             static_cast<QWidget*>(Memookon), static_cast<QWidget*>(Memorazr)})
        control->setVisible(lexmora);
    EmptyCellBox->setVisible(extra);
    OtherMemo->setVisible(extra);
    m_grid.showBlock(block ? m_table.GridOfTab(tab) : -1);
    emit tabShown(block);
}

void TabsController::TntPageControlChange(int tab)
{
    m_document.setCurrentTab(tab);
    ShowActiveTab(true);
}

bool TabsController::isListField(const QWidget* widget) const
{
    return widget == Memorazr || widget == Memookon || widget == OtherMemo;
}

void TabsController::showCells(int tab, const CellSet& cells)
{
    if (tab >= 0 && tab < m_table.tabCount())
        m_document.setCurrentTab(tab);
    m_grid.selectCells(cells);
    ShowActiveTab(true);
}

// ---- the tab commands ---------------------------------------------------------------------------------

// The document has marked a changed table modified; the window shows the current tab again.
void TabsController::finishTabCommand(const TabCommandResult& result, QPushButton* pressed)
{
    if (result.message)
        m_messages.warning(*result.message);
    if (!result.changed)
        return;
    ShowActiveTab(true);
    if (!pressed)
        return;
    // The next key goes where it makes sense: to the block shown, else to the button pressed, or,
    // when that is disabled now, to "Add Table Block(s)". Never to a text field, which would take
    // Ctrl+Z for its own typing instead of undoing the command.
    if (m_grid.shownGrid() >= 0)
        m_grid.focusGrid();
    else if (pressed->isEnabled())
        pressed->setFocus(Qt::OtherFocusReason);
    else
        AddTabButton->setFocus(Qt::OtherFocusReason);
}

// Enter in the selector: the tab of a whole caption, the cell of a whole code, or the first tab
// the text begins; the grid then takes the keys.
void TabsController::goToTyped()
{
    const QString text = SelectTab->lineEdit()->text().trimmed();
    const TypedTarget target = findTypedTarget(m_table, text.toStdU16String());
    if (target.tab < 0) {
        if (text.isEmpty())
            return;
        const bool code = FindCode(m_table, text.toStdU16String()).result == CodeLookup::NoTab;
        m_messages.note(code ? QStringLiteral("No tab holds the code %1.").arg(text)
                             : QStringLiteral("No tab's name begins with \"%1\".").arg(text),
                        10000);
        return;
    }
    m_messages.clearNote();
    CellSet cells;
    if (target.cell >= 0)
        cells.set(static_cast<std::size_t>(target.cell));
    if (target.cell >= 0)
        showCells(target.tab, cells);
    else
        TntPageControlChange(target.tab);
    m_grid.focusGrid();
}

BlocksDialog* TabsController::blocksDialog() const
{
    return m_blocksDialog;
}

void TabsController::BlocksClick()
{
    if (!m_blocksDialog) {
        m_blocksDialog = new BlocksDialog(m_document, m_messages.window());
        connect(m_blocksDialog, &BlocksDialog::blockChosen, this, [this](int tab) {
            if (tab >= 0 && tab < m_table.tabCount() && tab != m_table.currentTab())
                TntPageControlChange(tab);
        });
    }
    m_messages.dialogs().show(*m_blocksDialog);
}

// "Invert" writes the varying byte first, so each "**" stands in front of its edit.
void TabsController::invertCodeFields()
{
    QBoxLayout* row = nullptr;
    for (QBoxLayout* layout : TabsBox->findChildren<QBoxLayout*>()) {
        if (layout->indexOf(FirstValue) >= 0)
            row = layout;
    }
    if (!row)
        return;
    const bool inverted = chkLE->isChecked();
    for (const auto& [label, edit] : {std::pair{lbl2, FirstValue}, std::pair{lbl3, SecondValue}}) {
        row->removeWidget(label);
        const int at = row->indexOf(edit);
        row->insertWidget(inverted ? at : at + 1, label);
    }
}

} // namespace tabrix
