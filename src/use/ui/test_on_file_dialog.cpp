#include "use/ui/test_on_file_dialog.h"

#include "use/table_codes.h"
#include "use/table_decoder.h"
#include "use/table_file.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <optional>

namespace tabrix {

namespace {

// Decimal, or hexadecimal after "0x"; nothing for anything else.
std::optional<qulonglong> parseCount(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const qulonglong value = trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                           ? trimmed.mid(2).toULongLong(&ok, 16)
                           : trimmed.toULongLong(&ok, 10);
    return ok ? std::optional<qulonglong>(value) : std::nullopt;
}

// Sixteen bytes a line, each line headed by its offset in the file.
QString hexLines(std::string_view bytes, qulonglong offset)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size() / 16 + 1) * 60);
    for (std::size_t i = 0; i < bytes.size(); i += 16) {
        if (i > 0)
            text.append(QLatin1Char('\n'));
        text.append(QString::fromStdString(offsetText(offset + i)) + QLatin1Char(' '));
        for (std::size_t k = i; k < bytes.size() && k < i + 16; ++k) {
            const auto b = static_cast<unsigned char>(bytes[k]);
            text.append(QLatin1Char(' '));
            text.append(QLatin1Char(kDigits[b >> 4]));
            text.append(QLatin1Char(kDigits[b & 0xF]));
        }
    }
    return text;
}

QPlainTextEdit* makeView(QWidget* parent, const QString& name)
{
    auto* view = new QPlainTextEdit(parent);
    view->setReadOnly(true);
    view->setAccessibleName(name);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    return view;
}

} // namespace

TestOnFileDialog::TestOnFileDialog(const TableModel& table, ChooseFile chooseFile, QWidget* parent)
    : QDialog(parent), m_table(table), m_chooseFile(std::move(chooseFile))
{
    setWindowTitle(QStringLiteral("Test on File"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_file = new QLineEdit(this);
    m_file->setReadOnly(true);
    m_file->setAccessibleName(QStringLiteral("File:"));
    m_browse = new QPushButton(QStringLiteral("Browse..."), this);
    m_browse->setAutoDefault(false);
    connect(m_browse, &QPushButton::clicked, this, &TestOnFileDialog::browse);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_browse);

    m_offset = new QLineEdit(QStringLiteral("0"), this);
    m_offset->setAccessibleName(QStringLiteral("Offset:"));
    m_offset->setToolTip(QStringLiteral("Decimal, or hexadecimal after 0x"));
    m_length = new QLineEdit(this);
    m_length->setAccessibleName(QStringLiteral("Length:"));
    m_length->setPlaceholderText(QStringLiteral("to the end"));
    m_length->setToolTip(QStringLiteral("Decimal, or hexadecimal after 0x; empty: to the end"));
    for (QLineEdit* field : {m_offset, m_length})
        connect(field, &QLineEdit::textChanged, this, &TestOnFileDialog::refresh);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("File:"), fileRow);
    form->addRow(QStringLiteral("Offset:"), m_offset);
    form->addRow(QStringLiteral("Length:"), m_length);

    m_text = makeView(this, QStringLiteral("Decoded text"));
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);   // a string without line-break codes is one long line
    m_hex = makeView(this, QStringLiteral("Bytes"));
    m_hex->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Room for a whole line: the offset and sixteen bytes.
    m_hex->setMinimumWidth(QFontMetrics(m_hex->font()).horizontalAdvance(QString(60, QLatin1Char('0')))
                           + 2 * m_hex->frameWidth() + m_hex->document()->documentMargin() * 2 + 24);
    auto* views = new QSplitter(Qt::Horizontal, this);
    views->addWidget(m_text);
    views->addWidget(m_hex);
    views->setChildrenCollapsible(false);

    m_status = new QLabel(QStringLiteral("Choose a data file of the game."), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(views, 1);
    layout->addLayout(bottom);
    resize(860, 480);
}

void TestOnFileDialog::browse()
{
    const QString fileName = m_chooseFile ? m_chooseFile() : QString();
    if (!fileName.isEmpty())
        openFile(fileName);
}

bool TestOnFileDialog::openFile(const QString& fileName)
{
    std::string bytes;
    std::string error;
    if (!readFileBytes(fileName.toStdString(), bytes, &error)) {
        m_status->setText(QString::fromStdString(error));
        return false;
    }
    m_bytes = std::move(bytes);
    m_haveFile = true;
    m_file->setText(fileName);
    refresh();
    return true;
}

void TestOnFileDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    refresh();
}

void TestOnFileDialog::refresh()
{
    // A closed dialog decodes nothing: it catches up when it is shown again.
    if (!m_haveFile || !isVisible())
        return;
    const std::optional<qulonglong> offset = parseCount(m_offset->text());
    const std::optional<qulonglong> length =
        m_length->text().trimmed().isEmpty() ? std::optional<qulonglong>(m_bytes.size()) : parseCount(m_length->text());
    QString problem;
    if (!offset || !length)
        problem = QStringLiteral("Offset and length are numbers: decimal, or hexadecimal after 0x.");
    else if (*offset > m_bytes.size())
        problem = QStringLiteral("The offset is past the end of the file (%1 bytes).").arg(m_bytes.size());
    if (!problem.isEmpty()) {
        m_status->setText(problem);
        m_text->clear();
        m_hex->clear();
        return;
    }

    const std::string_view all = std::string_view(m_bytes).substr(*offset, *length);
    const std::string_view shown = all.substr(0, kMaxShownBytes);
    const TableDecoder decoder(collectTableSet(m_table));
    m_text->setPlainText(QString::fromStdU16String(decoder.decode(shown)));
    m_hex->setPlainText(hexLines(shown, *offset));
    const auto bytes = [](std::size_t n) { return n == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(n); };
    const QString from = QString::fromStdString(offsetText(*offset));
    m_status->setText(shown.size() < all.size()
                          ? QStringLiteral("Showing the first %1 of %2 from offset %3.")
                                .arg(bytes(shown.size()), bytes(all.size()), from)
                          : QStringLiteral("%1 from offset %2 of %3.").arg(bytes(shown.size()), from).arg(m_bytes.size()));
}

} // namespace tabrix
