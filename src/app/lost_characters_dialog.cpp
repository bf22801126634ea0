#include "app/lost_characters_dialog.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tabrix {

// Reads the records in place: a table saved in the wrong code page can lose millions of
// characters, and the list must still open at once. The last column says what is written in each
// one's place: the code page's best fit, which the user can turn down one by one, or "?".
class LostCharactersModel : public QAbstractTableModel {
public:
    LostCharactersModel(const TLCA& lost, std::uint16_t codePage, QObject* parent)
        : QAbstractTableModel(parent), m_lost(lost), m_codePage(codePage) {}

    [[nodiscard]] const TLCA& records() const { return m_lost; }

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_lost.size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 4; }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags flags = QAbstractTableModel::flags(index);
        if (index.isValid() && index.column() == 3 && m_lost[static_cast<std::size_t>(index.row())].bestFit != 0)
            flags |= Qt::ItemIsUserCheckable;
        return flags;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const TLCARecord& record = m_lost[static_cast<std::size_t>(index.row())];
        if (index.column() == 3) {
            if (role == Qt::CheckStateRole && record.bestFit != 0)
                return record.takeBestFit ? Qt::Checked : Qt::Unchecked;
            if (role == Qt::DisplayRole)
                return QString::fromStdU16String(WrittenForLost(record, m_codePage));
            if (role == Qt::ToolTipRole)
                return record.bestFit == 0 ? QStringLiteral("The code page has no near character: its default is written")
                     : record.takeBestFit ? QStringLiteral("The code page's best fit is written; uncheck to write its default character")
                                          : QStringLiteral("Check to write the code page's best fit instead");
            return {};
        }
        if (role != Qt::DisplayRole)
            return {};
        const std::u16string& text = index.column() == 0 ? record.tab
                                   : index.column() == 1 ? record.cell : record.character;
        return QString::fromStdU16String(text);
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || index.column() != 3 || role != Qt::CheckStateRole)
            return false;
        TLCARecord& record = m_lost[static_cast<std::size_t>(index.row())];
        if (record.bestFit == 0)
            return false;
        record.takeBestFit = value.toInt() == Qt::Checked;
        emit dataChanged(index, index, {Qt::CheckStateRole, Qt::DisplayRole});
        return true;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
            return {};
        static const char* const titles[] = {"Tab", "Cell", "Character", "Written as"};
        return QString::fromLatin1(titles[section]);
    }

private:
    TLCA m_lost;
    std::uint16_t m_codePage;
};

LostCharactersDialog::LostCharactersDialog(const TLCA& lost, bool closing, std::uint16_t codePage, QWidget* parent)
    : QDialog(parent), m_closing(closing)
{
    setWindowTitle(QStringLiteral("Confirmation"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_list = new QTableView(this);
    m_model = new LostCharactersModel(lost, codePage, m_list);
    m_list->setModel(m_model);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(16);
    m_list->horizontalHeader()->setDefaultSectionSize(69);
    m_list->horizontalHeader()->setHighlightSections(false);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setMinimumSize(302, 225);

    auto* text = new QLabel(QStringLiteral("When you will save, these characters will be lost.\n"
                                           "Do you want to skip it and save table?"), this);
    // The question below labels the list; a list view takes no name from its label, so it has one.
    text->setBuddy(m_list);
    m_list->setAccessibleName(QStringLiteral("Characters that will be lost"));

    const int buttonWidth = closing ? 72 : 112;
    auto* buttons = new QHBoxLayout;
    const auto addButton = [&](const char* caption, int result) {
        auto* button = new QPushButton(QString::fromLatin1(caption), this);
        button->setAutoDefault(false);
        button->setMinimumWidth(buttonWidth);
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        buttons->addWidget(button);
        return button;
    };
    m_yes = addButton("Yes", int(ModalResult::Yes));
    m_no = addButton("No", int(ModalResult::No));
    if (closing)
        m_cancel = addButton("Cancel", int(ModalResult::Cancel));
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_list, 1);
    layout->addWidget(text);
    layout->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(319, 308)));
}

const TLCA& LostCharactersDialog::records() const
{
    return m_model->records();
}

void LostCharactersDialog::reject()
{
    done(int(ModalResult::Cancel));
}

void LostCharactersDialog::keyPressEvent(QKeyEvent* event)
{
    // Only the three-button form has a cancel button for Esc to press.
    if (event->key() == Qt::Key_Escape && !m_closing) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tabrix
