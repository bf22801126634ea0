#include "use/ui/compress_script_dialog.h"

#include "commands/table_search.h"
#include "document/table_document.h"
#include "use/table_file.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

namespace tabrix {

namespace {

enum Column { CodeColumn, TextColumn, SavedColumn };

// An entry's text as the list shows it: the spaces it begins or ends with must be seen.
QString shownText(const std::u16string& text)
{
    QString shown = QString::fromStdU16String(text);
    shown.replace(QLatin1Char(' '), QChar(0x2423));
    return shown;
}

QString bytesText(std::uint64_t bytes)
{
    return bytes == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(bytes);
}

} // namespace

CompressScriptDialog::CompressScriptDialog(TableDocument& document, ChooseFiles chooseScripts, QWidget* parent)
    : QDialog(parent), m_document(document), m_chooseScripts(std::move(chooseScripts))
{
    setWindowTitle(QStringLiteral("Compress Script"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_scripts = new QLineEdit(this);
    m_scripts->setReadOnly(true);
    m_browse = new QPushButton(QStringLiteral("Browse..."), this);
    m_browse->setAutoDefault(false);
    connect(m_browse, &QPushButton::clicked, this, &CompressScriptDialog::browse);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_scripts, 1);
    fileRow->addWidget(m_browse);

    m_codes = new QLineEdit(QStringLiteral("80-FF"), this);
    m_codes->setToolTip(QStringLiteral("Ranges of codes, such as 80-FF or E000-E0FF, joined by commas"));
    m_maxLength = new QSpinBox(this);
    m_maxLength->setRange(2, 64);
    m_maxLength->setValue(8);
    m_pairsOnly = new QCheckBox(QStringLiteral("Pairs only"), this);
    connect(m_pairsOnly, &QCheckBox::toggled, m_maxLength, [this](bool pairs) { m_maxLength->setEnabled(!pairs); });
    m_fewestBytes = new QCheckBox(QStringLiteral("The game's inserter writes the fewest bytes"), this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Script files:"), fileRow);
    form->addRow(QStringLiteral("Code ranges:"), m_codes);
    form->addRow(QStringLiteral("Maximum length:"), m_maxLength);
    form->addRow(QString(), m_pairsOnly);
    form->addRow(QString(), m_fewestBytes);
    if (auto* label = qobject_cast<QLabel*>(form->labelForField(fileRow)))
        label->setBuddy(m_scripts);

    m_compress = new QPushButton(QStringLiteral("Compress"), this);
    m_compress->setDefault(true);
    connect(m_compress, &QPushButton::clicked, this, &CompressScriptDialog::start);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setAutoDefault(false);
    m_cancel->setEnabled(false);
    connect(m_cancel, &QPushButton::clicked, this, &CompressScriptDialog::cancel);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 1000);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setAccessibleName(QStringLiteral("Progress"));
    auto* runRow = new QHBoxLayout;
    runRow->addWidget(m_compress);
    runRow->addWidget(m_cancel);
    runRow->addWidget(m_progress, 1);

    m_model = new QStandardItemModel(0, 3, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Text"), QStringLiteral("Saved")});
    m_entries = new QTableView(this);
    m_entries->setModel(m_model);
    m_entries->setAccessibleName(QStringLiteral("Proposed entries"));
    m_entries->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_entries->setSelectionMode(QAbstractItemView::SingleSelection);
    m_entries->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_entries->verticalHeader()->hide();
    m_entries->horizontalHeader()->setStretchLastSection(true);

    m_add = new QPushButton(QStringLiteral("Add to Table"), this);
    m_add->setAutoDefault(false);
    m_add->setEnabled(false);
    connect(m_add, &QPushButton::clicked, this, &CompressScriptDialog::addToTable);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    m_status = new QLabel(QStringLiteral("Choose the script files."), this);
    m_status->setWordWrap(true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_add);
    bottom->addStretch(1);
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(runRow);
    layout->addWidget(m_entries, 1);
    layout->addWidget(m_status);
    layout->addLayout(bottom);
    resize(640, 560);
}

CompressScriptDialog::~CompressScriptDialog()
{
    if (m_worker) {
        m_stop->store(true);
        m_worker->wait();
        delete m_worker;
    }
}

void CompressScriptDialog::browse()
{
    const QStringList files = m_chooseScripts ? m_chooseScripts() : QStringList();
    if (!files.isEmpty())
        setScriptFiles(files);
}

void CompressScriptDialog::setScriptFiles(const QStringList& files)
{
    m_files = files;
    m_scripts->setText(files.join(QStringLiteral("; ")));
    m_status->setText(QStringLiteral("Give the code ranges and compress."));
}

void CompressScriptDialog::start()
{
    if (m_worker)
        return;
    if (m_files.isEmpty()) {
        m_status->setText(QStringLiteral("Choose the script files."));
        return;
    }
    std::vector<CodeRange> ranges;
    std::string error;
    if (!parseCodeRanges(m_codes->text().trimmed().toStdString(), ranges, error)) {
        m_status->setText(QString::fromStdString(error));
        return;
    }
    auto texts = std::make_shared<std::vector<std::u16string>>();
    std::size_t characters = 0;
    for (const QString& file : m_files) {
        std::string bytes;
        if (!readFileBytes(file.toStdString(), bytes, &error)) {
            m_status->setText(QString::fromStdString(error));
            return;
        }
        texts->push_back(textOfFile(bytes));
        characters += texts->back().size();
    }
    if (characters == 0) {
        m_status->setText(QStringLiteral("The script is empty."));
        return;
    }
    // The worker has a copy of the table: the user may go on editing while it works.
    auto tables = std::make_shared<TableSet>(collectTableSet(m_document.table()));
    const FreeCodes free = findFreeCodes(tables->tables.front(), ranges);
    if (free.codes.empty()) {
        m_status->setText(QStringLiteral("No free code in %1: the table uses all of them.").arg(m_codes->text()));
        return;
    }
    CompressOptions options;
    options.maxLength = m_pairsOnly->isChecked() ? 2 : static_cast<std::size_t>(m_maxLength->value());
    options.mode = m_fewestBytes->isChecked() ? EncodeMode::FewestBytes : EncodeMode::LongestPrefix;
    auto codes = std::make_shared<std::vector<std::string>>(free.codes);

    m_model->removeRows(0, m_model->rowCount());
    m_add->setEnabled(false);
    m_progress->setValue(0);
    m_compress->setEnabled(false);
    m_cancel->setEnabled(true);
    const std::size_t skipped = free.taken + free.shadowed;
    m_skipped = skipped == 0 ? QString()
        : skipped == 1   ? QStringLiteral(" 1 code of the ranges was not free.")
                         : QStringLiteral(" %1 codes of the ranges were not free.").arg(skipped);
    m_status->setText(QStringLiteral("Compressing...") + m_skipped);
    m_stop = std::make_shared<std::atomic<bool>>(false);
    m_result = std::make_shared<CompressResult>();
    const int generation = ++m_generation;
    auto stop = m_stop;
    auto result = m_result;
    m_worker = QThread::create([this, texts, tables, codes, options, stop, result, generation] {
        int shown = -1;
        const std::vector<std::u16string_view> views(texts->begin(), texts->end());
        *result = compressScripts(*tables, views, *codes, options, [&](std::size_t chosen, std::size_t count) {
            const int permille = count == 0 ? 1000 : static_cast<int>(chosen * 1000 / count);
            if (permille != shown) {
                shown = permille;
                QMetaObject::invokeMethod(m_progress, [this, permille] { m_progress->setValue(permille); },
                                          Qt::QueuedConnection);
            }
            return !stop->load();
        });
        QMetaObject::invokeMethod(this, [this, generation] { done(generation); }, Qt::QueuedConnection);
    });
    m_worker->start();
}

void CompressScriptDialog::cancel()
{
    if (m_stop)
        m_stop->store(true);
}

void CompressScriptDialog::done(int generation)
{
    if (!m_worker || generation != m_generation)
        return;
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    m_compress->setEnabled(true);
    m_cancel->setEnabled(false);
    const CompressResult& result = *m_result;
    if (result.cancelled) {
        m_progress->setValue(0);
        m_status->setText(QStringLiteral("Cancelled."));
        return;
    }
    m_progress->setValue(1000);
    if (!result.uncovered.empty()) {
        const UncoveredCharacter& first = result.uncovered.front();
        m_status->setText(QStringLiteral("%1 of the script %2 no code in the table; the first is U+%3 in %4, line %5, column %6.")
                              .arg(result.uncovered.size() == 1 ? QStringLiteral("1 character")
                                                                : QStringLiteral("%1 characters").arg(result.uncovered.size()))
                              .arg(result.uncovered.size() == 1 ? QStringLiteral("has") : QStringLiteral("have"))
                              .arg(QString::number(static_cast<uint>(first.character), 16).toUpper().rightJustified(4, QLatin1Char('0')))
                              .arg(m_files.value(static_cast<int>(result.uncoveredScript.front())))
                              .arg(first.line)
                              .arg(first.column));
        return;
    }
    for (const CompressEntry& entry : result.entries) {
        auto* code = new QStandardItem(QString::fromStdU16String(codeHex(entry.code)));
        code->setCheckable(true);
        code->setCheckState(Qt::Checked);
        auto* saved = new QStandardItem(QString::number(entry.saved));
        saved->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_model->appendRow({code, new QStandardItem(shownText(entry.text)), saved});
    }
    m_entries->resizeColumnToContents(CodeColumn);
    m_entries->resizeColumnToContents(TextColumn);
    m_add->setEnabled(!result.entries.empty());
    const double saved = result.before == 0 ? 0.0
        : 100.0 * (static_cast<double>(result.before) - static_cast<double>(result.after)) / static_cast<double>(result.before);
    m_status->setText(QStringLiteral("%1 entries. The script takes %2 now and %3 with them (%4 % saved).")
                          .arg(result.entries.size())
                          .arg(bytesText(result.before), bytesText(result.after))
                          .arg(saved, 0, 'f', 1)
                      + m_skipped);
    if (!result.entries.empty())
        m_entries->selectRow(0);
}

void CompressScriptDialog::addToTable()
{
    if (!m_result || m_worker)
        return;
    std::vector<CompressEntry> ticked;
    for (int row = 0; row < m_model->rowCount() && row < static_cast<int>(m_result->entries.size()); ++row) {
        if (m_model->item(row, CodeColumn)->checkState() == Qt::Checked)
            ticked.push_back(m_result->entries[static_cast<std::size_t>(row)]);
    }
    if (ticked.empty()) {
        m_status->setText(QStringLiteral("No entry is ticked."));
        return;
    }
    const HitFillOutcome outcome = AddEntriesToTable(m_document, ticked);
    if (outcome.refusal) {
        m_status->setText(QString::fromStdU16String(outcome.refusal->text()));
        return;
    }
    if (!outcome.conflicts.empty()) {
        m_status->setText(QStringLiteral("Nothing was added: code %1 holds \"%2\" now. Compress again.")
                              .arg(QString::fromStdU16String(outcome.conflicts.front().code),
                                   QString::fromStdU16String(outcome.conflicts.front().has)));
        return;
    }
    // Where they landed: the tab and cells of the first entry, and the codes' span.
    const TableModel& table = m_document.table();
    const CodeTarget first = FindCode(table, codeHex(ticked.front().code));
    CellSet cells;
    for (const CompressEntry& entry : ticked) {
        const CodeTarget target = FindCode(table, codeHex(entry.code));
        if (target.result == CodeLookup::Found && target.tab == first.tab)
            cells.set(static_cast<std::size_t>(target.cell));
    }
    std::string lowest = ticked.front().code;
    std::string highest = lowest;
    for (const CompressEntry& entry : ticked) {
        lowest = std::min(lowest, entry.code);
        highest = std::max(highest, entry.code);
    }
    m_status->setText(QStringLiteral("Added %1 %2 at %3\u2013%4, tab %5. Undo takes them out again.")
                          .arg(ticked.size())
                          .arg(ticked.size() == 1 ? QStringLiteral("entry") : QStringLiteral("entries"))
                          .arg(QString::fromStdU16String(codeHex(lowest)), QString::fromStdU16String(codeHex(highest)),
                               first.result == CodeLookup::Found ? QString::fromStdU16String(table.tabCaption(first.tab))
                                                                 : QString()));
    m_add->setEnabled(false);
    if (first.result == CodeLookup::Found)
        emit entriesAdded(first.tab, cells);
}

} // namespace tabrix
