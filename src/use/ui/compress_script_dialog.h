#pragma once
// "Compress Script...": new multi-character entries chosen for the translated script at free codes
// of the table, worked out on a worker thread with a progress bar and Cancel, listed with what
// each saves, and the ticked ones added to the table as one step of Undo.

#include "document/table_model.h"
#include "use/script_compressor.h"

#include <QDialog>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStandardItemModel;
class QTableView;
class QThread;

namespace tabrix {

class TableDocument;

class CompressScriptDialog : public QDialog {
    Q_OBJECT

public:
    using ChooseFiles = std::function<QStringList()>;   // script files; none when cancelled

    CompressScriptDialog(TableDocument& document, ChooseFiles chooseScripts, QWidget* parent = nullptr);
    ~CompressScriptDialog() override;

    [[nodiscard]] bool working() const { return m_worker != nullptr; }
    // The scripts to compress, as "Browse..." chooses them.
    void setScriptFiles(const QStringList& files);

    [[nodiscard]] QLineEdit* scriptsField() const { return m_scripts; }
    [[nodiscard]] QPushButton* browseButton() const { return m_browse; }
    [[nodiscard]] QLineEdit* codesField() const { return m_codes; }
    [[nodiscard]] QSpinBox* maxLengthBox() const { return m_maxLength; }
    [[nodiscard]] QCheckBox* pairsOnlyBox() const { return m_pairsOnly; }
    [[nodiscard]] QCheckBox* fewestBytesBox() const { return m_fewestBytes; }
    [[nodiscard]] QPushButton* compressButton() const { return m_compress; }
    [[nodiscard]] QPushButton* cancelButton() const { return m_cancel; }
    [[nodiscard]] QProgressBar* progressBar() const { return m_progress; }
    [[nodiscard]] QTableView* entryView() const { return m_entries; }
    [[nodiscard]] QPushButton* addButton() const { return m_add; }
    [[nodiscard]] QLabel* status() const { return m_status; }

signals:
    // Entries went into the table; `tab` holds the first of them, at `cells`.
    void entriesAdded(int tab, const CellSet& cells);

private:
    void browse();
    void start();
    void cancel();
    void done(int generation);
    void addToTable();

    TableDocument& m_document;
    ChooseFiles m_chooseScripts;
    QStringList m_files;
    QThread* m_worker = nullptr;
    std::shared_ptr<std::atomic<bool>> m_stop;
    std::shared_ptr<CompressResult> m_result;   // written by the worker, read once it is done
    int m_generation = 0;
    QString m_skipped;   // what the status says of the codes of the ranges that were not free

    QLineEdit* m_scripts = nullptr;
    QPushButton* m_browse = nullptr;
    QLineEdit* m_codes = nullptr;
    QSpinBox* m_maxLength = nullptr;
    QCheckBox* m_pairsOnly = nullptr;
    QCheckBox* m_fewestBytes = nullptr;
    QPushButton* m_compress = nullptr;
    QPushButton* m_cancel = nullptr;
    QProgressBar* m_progress = nullptr;
    QTableView* m_entries = nullptr;
    QStandardItemModel* m_model = nullptr;
    QPushButton* m_add = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace tabrix
