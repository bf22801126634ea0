#pragma once
// "Test on File...": a data file's bytes decoded with the open table, beside the same bytes in
// hexadecimal, decoded again whenever the table changes.

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tabrix {

class TableModel;

class TestOnFileDialog : public QDialog {
    Q_OBJECT

public:
    // Never more than this many bytes are shown at once: a game's data file can be huge.
    static constexpr int kMaxShownBytes = 64 * 1024;

    using ChooseFile = std::function<QString()>;   // a file to test on; empty when cancelled

    TestOnFileDialog(const TableModel& table, ChooseFile chooseFile, QWidget* parent = nullptr);

    // Reads the file and shows it; false (with the reason shown) when it cannot be read.
    bool openFile(const QString& fileName);

    [[nodiscard]] QLineEdit* fileField() const { return m_file; }
    [[nodiscard]] QPushButton* browseButton() const { return m_browse; }
    [[nodiscard]] QLineEdit* offsetField() const { return m_offset; }
    [[nodiscard]] QLineEdit* lengthField() const { return m_length; }
    [[nodiscard]] QPlainTextEdit* textView() const { return m_text; }
    [[nodiscard]] QPlainTextEdit* hexView() const { return m_hex; }
    [[nodiscard]] QLabel* status() const { return m_status; }

public slots:
    // Decodes the chosen bytes again with the table as it is now.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void browse();

    const TableModel& m_table;
    ChooseFile m_chooseFile;
    std::string m_bytes;
    bool m_haveFile = false;
    QLineEdit* m_file = nullptr;
    QPushButton* m_browse = nullptr;
    QLineEdit* m_offset = nullptr;
    QLineEdit* m_length = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QPlainTextEdit* m_hex = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace tabrix
