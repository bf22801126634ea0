#include "use/ui/find_in_data_dialog.h"

#include "document/table_document.h"
#include "use/hit_letters.h"
#include "use/table_codes.h"
#include "use/table_decoder.h"
#include "use/table_file.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace tabrix {

// One hit as the list shows it; a relative hit keeps what the fill needs.
struct HitRow {
    qulonglong offset = 0;
    QString values;
    QString codes;
    QString bases;
    QString preview;
    std::optional<RelativeHit> hit;
};

class HitListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    enum Column { Offset, Values, Codes, Bases, Preview, ColumnCount };

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
            return {};
        const HitRow& row = m_rows[static_cast<std::size_t>(index.row())];
        switch (index.column()) {
        case Offset: return QString::fromStdString(offsetText(row.offset));
        case Values: return row.values;
        case Codes: return row.codes;
        case Bases: return row.bases;
        default: return row.preview;
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const char* const kTitles[] = {"Offset", "Values", "Codes", "Bases", "Preview"};
        return QString::fromLatin1(kTitles[section]);
    }

    void clear()
    {
        beginResetModel();
        m_rows.clear();
        endResetModel();
    }
    void append(std::vector<HitRow> rows)
    {
        if (rows.empty())
            return;
        const int first = rowCount();
        beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
        for (HitRow& row : rows)
            m_rows.push_back(std::move(row));
        endInsertRows();
    }
    // The passes of the encodings end one after another: once all are in, the list goes by offset.
    void sortByOffset()
    {
        const auto key = [](const HitRow& row) {
            return std::tuple(row.offset, row.hit ? row.hit->encoding.width : 0, row.hit && row.hit->encoding.littleEndian);
        };
        if (std::is_sorted(m_rows.begin(), m_rows.end(), [&](const HitRow& a, const HitRow& b) { return key(a) < key(b); }))
            return;
        beginResetModel();
        std::stable_sort(m_rows.begin(), m_rows.end(), [&](const HitRow& a, const HitRow& b) { return key(a) < key(b); });
        endResetModel();
    }
    [[nodiscard]] const HitRow* row(int index) const
    {
        return index >= 0 && index < rowCount() ? &m_rows[static_cast<std::size_t>(index)] : nullptr;
    }

private:
    std::vector<HitRow> m_rows;
};

namespace {

QString encodingText(ValueEncoding encoding)
{
    if (encoding.width == 8)
        return QStringLiteral("8-bit");
    return encoding.littleEndian ? QStringLiteral("16-bit LE") : QStringLiteral("16-bit BE");
}

HitRow relativeRow(std::string_view data, const RelativeHit& hit, const RelativeWord& word,
                   const CharacterOrder& order, const HitPreview& preview)
{
    HitRow row;
    row.offset = hit.offset;
    row.values = encodingText(hit.encoding);
    QStringList codes;
    for (const WordCode& code : wordCodes(hit, word))
        codes << QString::fromStdU16String(code.letter) + QLatin1Char('=') + QString::fromStdU16String(code.code);
    row.codes = codes.join(QLatin1Char(' '));
    QStringList bases;
    const std::int64_t limit = std::int64_t{1} << hit.encoding.width;
    for (std::size_t a = 0; a < hit.bases.size(); ++a) {
        if (hit.bases[a] && *hit.bases[a] >= 0 && *hit.bases[a] < limit)
            bases << QString::fromStdU16String(order.alphabets()[a].name) + QLatin1Char('=')
                         + QString::fromStdU16String(codeHex(valueBytes(static_cast<std::uint32_t>(*hit.bases[a]), hit.encoding)));
    }
    row.bases = bases.join(QLatin1Char(' '));
    row.preview = QString::fromStdU16String(preview.preview(data, hit, impliedLetters(hit, order)));
    row.hit = hit;
    return row;
}

HitRow encodedRow(std::string_view data, const EncodedHit& hit, const TableDecoder& decoder)
{
    // The text around the hit as the table reads it; a code cut by the window's start shows as <XX>.
    constexpr std::size_t kAround = 16;
    HitRow row;
    row.offset = hit.offset;
    row.values = QStringLiteral("table");
    row.codes = QString::fromStdU16String(codeHex(hit.bytes));
    const std::size_t from = hit.offset > kAround ? hit.offset - kAround : 0;
    const std::size_t to = std::min(data.size(), hit.offset + hit.bytes.size() + kAround);
    row.preview = QString::fromStdU16String(decoder.decode(data.substr(from, to - from))).replace(QLatin1Char('\n'), QChar(0x21B5));
    return row;
}

} // namespace

FindInDataDialog::FindInDataDialog(TableDocument& document, std::filesystem::path programDir,
                                   ChooseFile chooseDataFile, ChooseFile chooseOrderFile,
                                   ConfirmOverwrite confirmOverwrite, QWidget* parent)
    : QDialog(parent), m_document(document), m_programDir(std::move(programDir)),
      m_chooseDataFile(std::move(chooseDataFile)), m_chooseOrderFile(std::move(chooseOrderFile)),
      m_confirmOverwrite(std::move(confirmOverwrite))
{
    setWindowTitle(QStringLiteral("Find in Game Data"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // A path typed or pasted is opened on Enter or Find, as one chosen with Browse.
    m_file = new QLineEdit(this);
    m_file->setPlaceholderText(QStringLiteral("Type or paste a path, or Browse"));
    connect(m_file, &QLineEdit::returnPressed, this, &FindInDataDialog::useTypedFile);
    m_browse = new QPushButton(QStringLiteral("Browse..."), this);
    m_browse->setAutoDefault(false);
    connect(m_browse, &QPushButton::clicked, this, &FindInDataDialog::browse);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_browse);

    m_kind = new QComboBox(this);
    m_kind->addItems({QStringLiteral("Relative search"), QStringLiteral("Text through the table")});
    connect(m_kind, &QComboBox::currentIndexChanged, this, &FindInDataDialog::kindChanged);
    m_word = new QLineEdit(this);
    m_word->setToolTip(QStringLiteral("Relative search: a word of at least three letters, ? for any letter"));
    m_order = new QComboBox(this);
    m_order->addItem(QStringLiteral("Latin (A-Z, a-z, 0-9)"), QStringLiteral("latin"));
    for (const std::string& name : shippedOrders(m_programDir))
        m_order->addItem(QString::fromStdString(name), QString::fromStdString(name));
    m_order->addItem(QStringLiteral("Order File..."), QString());
    connect(m_order, &QComboBox::activated, this, &FindInDataDialog::orderChosen);
    m_width = new QComboBox(this);
    m_width->addItems({QStringLiteral("8 bits"), QStringLiteral("16 bits"), QStringLiteral("8 and 16 bits")});
    m_byteOrder = new QComboBox(this);
    m_byteOrder->addItems({QStringLiteral("Both"), QStringLiteral("Big-endian"), QStringLiteral("Little-endian")});
    connect(m_width, &QComboBox::currentIndexChanged, this, &FindInDataDialog::kindChanged);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Data file:"), fileRow);
    form->addRow(QStringLiteral("Search:"), m_kind);
    form->addRow(QStringLiteral("Word or text:"), m_word);
    form->addRow(QStringLiteral("Order:"), m_order);
    form->addRow(QStringLiteral("Width:"), m_width);
    form->addRow(QStringLiteral("Byte order:"), m_byteOrder);
    // The file row's label names the file field, not the layout.
    if (auto* label = qobject_cast<QLabel*>(form->labelForField(fileRow)))
        label->setBuddy(m_file);

    m_find = new QPushButton(QStringLiteral("Find"), this);
    m_find->setDefault(true);
    connect(m_find, &QPushButton::clicked, this, &FindInDataDialog::startSearch);
    connect(m_word, &QLineEdit::returnPressed, this, &FindInDataDialog::startSearch);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setAutoDefault(false);
    m_cancel->setEnabled(false);
    connect(m_cancel, &QPushButton::clicked, this, &FindInDataDialog::cancelSearch);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 1000);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setAccessibleName(QStringLiteral("Progress"));
    auto* runRow = new QHBoxLayout;
    runRow->addWidget(m_find);
    runRow->addWidget(m_cancel);
    runRow->addWidget(m_progress, 1);

    m_model = new HitListModel(this);
    m_hits = new QTableView(this);
    m_hits->setModel(m_model);
    m_hits->setAccessibleName(QStringLiteral("Hits"));
    m_hits->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_hits->setSelectionMode(QAbstractItemView::SingleSelection);
    m_hits->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_hits->verticalHeader()->hide();
    m_hits->horizontalHeader()->setStretchLastSection(true);
    m_hits->setWordWrap(false);
    connect(m_hits->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &FindInDataDialog::hitChosen);

    m_fill = new QPushButton(QStringLiteral("Fill Table From Hit"), this);
    m_fill->setAutoDefault(false);
    m_fill->setEnabled(false);
    connect(m_fill, &QPushButton::clicked, this, &FindInDataDialog::fillFromHit);
    m_show = new QPushButton(QStringLiteral("Show in Test on File"), this);
    m_show->setAutoDefault(false);
    m_show->setEnabled(false);
    connect(m_show, &QPushButton::clicked, this, &FindInDataDialog::showHit);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    m_status = new QLabel(QStringLiteral("Choose a data file of the game."), this);
    m_status->setWordWrap(true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_fill);
    bottom->addWidget(m_show);
    bottom->addStretch(1);
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(runRow);
    layout->addWidget(m_hits, 1);
    layout->addWidget(m_status);
    layout->addLayout(bottom);
    resize(900, 520);
    kindChanged();
}

FindInDataDialog::~FindInDataDialog()
{
    // The scan reads the mapping this dialog owns: it ends before the mapping goes.
    if (m_worker) {
        m_stop->store(true);
        m_worker->wait();
        delete m_worker;
    }
}

void FindInDataDialog::kindChanged()
{
    const bool relative = m_kind->currentIndex() == 0;
    m_order->setEnabled(relative);
    m_width->setEnabled(relative);
    m_byteOrder->setEnabled(relative && m_width->currentIndex() != 0);
}

void FindInDataDialog::browse()
{
    const QString fileName = m_chooseDataFile ? m_chooseDataFile() : QString();
    if (!fileName.isEmpty())
        openFile(fileName);
}

// The path in the field, opened when it is not the file open now: quotes around it, "~/" and a
// "file://" address as a file manager copies it are taken as the path they stand for.
bool FindInDataDialog::useTypedFile()
{
    QString path = m_file->text().trimmed();
    if (path.size() >= 2 && (path.front() == QLatin1Char('"') || path.front() == QLatin1Char('\''))
        && path.back() == path.front())
        path = path.mid(1, path.size() - 2);
    if (path.startsWith(QLatin1String("file://")))
        path = QUrl(path).toLocalFile();
    else if (path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    if (path.isEmpty()) {
        m_status->setText(QStringLiteral("Choose a data file of the game first."));
        return false;
    }
    return path == m_dataName || openFile(path);
}

bool FindInDataDialog::openFile(const QString& fileName)
{
    if (m_worker) {
        cancelSearch();
        m_worker->wait();
        searchDone(m_generation, false);
    }
    std::string error;
    MappedFile data;
    if (!data.open(fileName.toStdString(), &error)) {
        m_status->setText(QString::fromStdString(error));
        return false;
    }
    ++m_generation;   // what the last search still has on its way is dropped
    m_data = std::move(data);
    m_dataName = fileName;
    m_file->setText(fileName);
    m_model->clear();
    hitChosen();
    m_status->setText(QStringLiteral("%1 bytes. Type a word and press Find.").arg(m_data.size()));
    emit dataFileOpened(fileName);
    return true;
}

void FindInDataDialog::orderChosen()
{
    if (!m_order->currentData().toString().isEmpty())
        return;
    // "Order File...": the file chosen joins the list; a cancel goes back to Latin.
    const QString fileName = m_chooseOrderFile ? m_chooseOrderFile() : QString();
    if (fileName.isEmpty()) {
        m_order->setCurrentIndex(0);
        return;
    }
    const int at = m_order->count() - 1;
    m_order->insertItem(at, QFileInfo(fileName).fileName(), QStringLiteral("file:") + fileName);
    m_order->setCurrentIndex(at);
}

bool FindInDataDialog::loadOrder(CharacterOrder& order, QString& problem)
{
    const QString data = m_order->currentData().toString();
    if (data == QLatin1String("latin")) {
        order = CharacterOrder::latin();
        return true;
    }
    const std::filesystem::path file = data.startsWith(QLatin1String("file:"))
                                         ? std::filesystem::path(data.mid(5).toStdString())
                                         : shippedOrdersFolder(m_programDir) / (data.toStdString() + ".txt");
    std::string error;
    if (!readOrderFile(file, order, &error)) {
        problem = QString::fromStdString(error);
        return false;
    }
    return true;
}

void FindInDataDialog::startSearch()
{
    if (m_worker)
        return;
    // Enter in the file field opens the file; it does not search as well.
    if (focusWidget() == m_file && !m_find->hasFocus())
        return;
    if (!useTypedFile())
        return;
    const std::u16string text = m_word->text().toStdU16String();
    const std::string_view data = m_data.bytes();
    auto stop = std::make_shared<std::atomic<bool>>(false);
    std::function<bool(const SearchProgress&)> run;
    std::string error;

    // Hits go to the list in batches, each time the scan tells its progress.
    auto batch = std::make_shared<std::vector<HitRow>>();
    auto count = std::make_shared<int>(0);
    // A search's late batches never reach the list of the next one.
    const int generation = ++m_generation;
    // `value`: the progress bar's new value, or -1 to leave it.
    const auto flush = [this, batch, generation](int value) {
        std::vector<HitRow> rows;
        rows.swap(*batch);
        QMetaObject::invokeMethod(this, [this, rows = std::move(rows), value, generation]() mutable {
            if (generation != m_generation)
                return;
            m_model->append(std::move(rows));
            if (value >= 0)
                m_progress->setValue(value);
        }, Qt::QueuedConnection);
    };

    if (m_kind->currentIndex() == 0) {
        CharacterOrder order;
        QString problem;
        if (!loadOrder(order, problem)) {
            m_status->setText(problem);
            return;
        }
        RelativeWord word;
        if (!parseRelativeWord(text, order, word, &error)) {
            m_status->setText(QString::fromStdString(error));
            return;
        }
        RelativeSearchOptions options;
        options.encodings.clear();
        const int width = m_width->currentIndex();
        const int byteOrder = m_byteOrder->currentIndex();
        if (width != 1)
            options.encodings.push_back({8, false});
        if (width != 0) {
            if (byteOrder != 2)
                options.encodings.push_back({16, false});
            if (byteOrder != 1)
                options.encodings.push_back({16, true});
        }
        m_searchOrder = order;
        auto preview = std::make_shared<HitPreview>(collectTableCodes(m_document.table()));
        run = [=](const SearchProgress& progress) {
            return relativeSearch(data, order, word, options, [=](const RelativeHit& hit) {
                batch->push_back(relativeRow(data, hit, word, order, *preview));
                return ++*count < kMaxHits && !stop->load();
            }, progress);
        };
    } else {
        const TableCodes codes = collectTableCodes(m_document.table());
        auto search = std::make_shared<EncodedTextSearch>();
        if (!search->prepare(codes, text, &error)) {
            m_status->setText(QString::fromStdString(error));
            return;
        }
        auto decoder = std::make_shared<TableDecoder>(collectTableSet(m_document.table()));
        run = [=](const SearchProgress& progress) {
            return search->run(data, 0, data.size(), [=](const EncodedHit& hit) {
                batch->push_back(encodedRow(data, hit, *decoder));
                return ++*count < kMaxHits && !stop->load();
            }, progress);
        };
    }

    m_model->clear();
    hitChosen();
    m_progress->setValue(0);
    m_find->setEnabled(false);
    m_cancel->setEnabled(true);
    m_status->setText(QStringLiteral("Searching..."));
    m_stop = stop;
    m_worker = QThread::create([this, run, flush, stop, count, generation] {
        const bool finished = run([&](std::uint64_t done, std::uint64_t total) {
            flush(total == 0 ? 1000 : static_cast<int>(done * 1000 / total));
            return !stop->load();
        });
        const bool complete = finished && *count < kMaxHits;
        flush(complete ? 1000 : -1);
        QMetaObject::invokeMethod(this, [this, generation, complete] { searchDone(generation, complete); },
                                  Qt::QueuedConnection);
    });
    m_worker->start();
}

void FindInDataDialog::cancelSearch()
{
    if (m_stop)
        m_stop->store(true);
}

void FindInDataDialog::searchDone(int generation, bool finished)
{
    if (!m_worker || generation != m_generation)
        return;
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    m_model->sortByOffset();
    for (int column = 0; column < HitListModel::Preview; ++column)
        m_hits->resizeColumnToContents(column);
    m_find->setEnabled(true);
    m_cancel->setEnabled(false);
    const int hits = m_model->rowCount();
    const QString found = hits == 1 ? QStringLiteral("1 hit") : QStringLiteral("%1 hits").arg(hits);
    if (hits >= kMaxHits)
        m_status->setText(QStringLiteral("The first %1 are listed.").arg(found));
    else if (!finished)
        m_status->setText(QStringLiteral("Cancelled: %1 so far.").arg(found));
    else
        m_status->setText(hits == 0 ? QStringLiteral("No hit.") : found + QLatin1Char('.'));
    if (hits > 0 && !m_hits->currentIndex().isValid())
        m_hits->selectRow(0);
}

void FindInDataDialog::hitChosen()
{
    const HitRow* row = m_model->row(m_hits->currentIndex().row());
    m_fill->setEnabled(row != nullptr && row->hit.has_value());
    m_show->setEnabled(row != nullptr);
}

void FindInDataDialog::fillFromHit()
{
    const HitRow* row = m_model->row(m_hits->currentIndex().row());
    if (row == nullptr || !row->hit)
        return;
    const std::vector<ImpliedLetter> letters = impliedLetters(*row->hit, m_searchOrder);
    HitFillOutcome outcome = FillTableFromHit(m_document, letters, OtherTexts::Stop);
    // Asked whether to replace the cells that hold other texts: No keeps them and fills the others.
    std::size_t kept = 0;
    if (!outcome.conflicts.empty()) {
        const bool replace = m_confirmOverwrite && m_confirmOverwrite(outcome.conflicts);
        kept = replace ? 0 : outcome.conflicts.size();
        outcome = FillTableFromHit(m_document, letters, replace ? OtherTexts::Replace : OtherTexts::Keep);
    }
    if (outcome.refusal) {
        m_status->setText(QString::fromStdU16String(outcome.refusal->text()));
        return;
    }
    const QString keptText = kept == 0 ? QString()
                           : kept == 1 ? QStringLiteral(" 1 cell kept its text.")
                                       : QStringLiteral(" %1 cells kept their texts.").arg(kept);
    if (!outcome.changed) {
        m_status->setText(kept == 0 ? QStringLiteral("The table holds these letters already.")
                                    : QStringLiteral("Nothing else to fill.") + keptText);
        return;
    }
    m_status->setText(QStringLiteral("Filled %1 %2%3.%4")
                          .arg(outcome.cellsWritten)
                          .arg(outcome.cellsWritten == 1 ? QStringLiteral("cell") : QStringLiteral("cells"))
                          .arg(outcome.tabsAdded == 0 ? QString()
                               : outcome.tabsAdded == 1 ? QStringLiteral(" and added 1 tab")
                                                        : QStringLiteral(" and added %1 tabs").arg(outcome.tabsAdded))
                          .arg(keptText));
    emit tableFilled(m_document.table().currentTab());
}

void FindInDataDialog::showHit()
{
    if (const HitRow* row = m_model->row(m_hits->currentIndex().row()))
        emit showInTestOnFile(m_dataName, row->offset);
}

} // namespace tabrix
