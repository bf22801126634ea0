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

namespace {

// Reads the records in place: a table saved in the wrong code page can lose millions of
// characters, and the list must still open at once.
class LostCharactersModel : public QAbstractTableModel {
public:
    LostCharactersModel(const TLCA& lost, QObject* parent)
        : QAbstractTableModel(parent), m_lost(lost) {}

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_lost.size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 3; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        const TLCARecord& record = m_lost[static_cast<std::size_t>(index.row())];
        const std::u16string& text = index.column() == 0 ? record.tab
                                   : index.column() == 1 ? record.cell : record.character;
        return QString::fromStdU16String(text);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
            return {};
        static const char* const titles[] = {"Tab", "Cell", "Character"};
        return QString::fromLatin1(titles[section]);
    }

private:
    TLCA m_lost;
};

} // namespace

LostCharactersDialog::LostCharactersDialog(const TLCA& lost, bool closing, QWidget* parent)
    : QDialog(parent), m_closing(closing)
{
    setWindowTitle(QStringLiteral("Confirmation"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_list = new QTableView(this);
    m_list->setModel(new LostCharactersModel(lost, m_list));
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(16);
    m_list->horizontalHeader()->setDefaultSectionSize(69);
    m_list->horizontalHeader()->setHighlightSections(false);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setMinimumSize(233, 225);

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
    setFixedSize(sizeHint().expandedTo(QSize(250, 308)));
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
