#pragma once
// "Find in Game Data...": a relative search or a search through the open table in a data file of
// the game, the hits listed while the scan runs, and a table filled from the hit the user picks.

#include "use/character_order.h"
#include "use/encoded_search.h"
#include "use/hit_fill.h"
#include "use/mapped_file.h"
#include "use/relative_search.h"

#include <QDialog>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QThread;

namespace tabrix {

class TableDocument;
class HitListModel;

class FindInDataDialog : public QDialog {
    Q_OBJECT

public:
    // The list shows at most this many hits; a search for a short word in a large file finds more
    // than anyone reads.
    static constexpr int kMaxHits = 100000;

    using ChooseFile = std::function<QString()>;   // a file; empty when cancelled
    // Asked before cells that hold other texts are replaced; true replaces them.
    using ConfirmOverwrite = std::function<bool(const std::vector<FillConflict>&)>;

    FindInDataDialog(TableDocument& document, std::filesystem::path programDir, ChooseFile chooseDataFile,
                     ChooseFile chooseOrderFile, ConfirmOverwrite confirmOverwrite, QWidget* parent = nullptr);
    ~FindInDataDialog() override;

    // Maps the data file; false (with the reason shown) when it cannot be read.
    bool openFile(const QString& fileName);
    // Opens the path typed into the file field unless it is open already; false (with the reason
    // shown) when there is none or it cannot be read.
    bool useTypedFile();
    [[nodiscard]] bool searching() const { return m_worker != nullptr; }
    // The data file open, or empty.
    [[nodiscard]] QString dataFileName() const { return m_dataName; }

    [[nodiscard]] QLineEdit* fileField() const { return m_file; }
    [[nodiscard]] QPushButton* browseButton() const { return m_browse; }
    [[nodiscard]] QComboBox* kindBox() const { return m_kind; }
    [[nodiscard]] QLineEdit* wordField() const { return m_word; }
    [[nodiscard]] QComboBox* orderBox() const { return m_order; }
    [[nodiscard]] QComboBox* widthBox() const { return m_width; }
    [[nodiscard]] QComboBox* byteOrderBox() const { return m_byteOrder; }
    [[nodiscard]] QPushButton* findButton() const { return m_find; }
    [[nodiscard]] QPushButton* cancelButton() const { return m_cancel; }
    [[nodiscard]] QProgressBar* progressBar() const { return m_progress; }
    [[nodiscard]] QTableView* hitView() const { return m_hits; }
    [[nodiscard]] QPushButton* fillButton() const { return m_fill; }
    [[nodiscard]] QPushButton* showButton() const { return m_show; }
    [[nodiscard]] QLabel* status() const { return m_status; }

signals:
    // The table was filled from a hit; `tab` holds its first letter.
    void tableFilled(int tab);
    // A data file was opened, chosen or typed.
    void dataFileOpened(const QString& fileName);
    // "Show in Test on File": the data file and the hit's offset.
    void showInTestOnFile(const QString& fileName, qulonglong offset);

private:
    void browse();
    void kindChanged();
    void orderChosen();
    void startSearch();
    void cancelSearch();
    void searchDone(int generation, bool finished);
    void hitChosen();
    void fillFromHit();
    void showHit();
    [[nodiscard]] bool loadOrder(CharacterOrder& order, QString& problem);

    TableDocument& m_document;
    std::filesystem::path m_programDir;
    ChooseFile m_chooseDataFile;
    ChooseFile m_chooseOrderFile;
    ConfirmOverwrite m_confirmOverwrite;
    MappedFile m_data;
    QString m_dataName;
    QString m_orderFile;                      // the order file chosen through "Order File..."
    CharacterOrder m_searchOrder;             // the order of the hits listed
    QThread* m_worker = nullptr;
    std::shared_ptr<std::atomic<bool>> m_stop;
    int m_generation = 0;                     // of the search running or last run

    QLineEdit* m_file = nullptr;
    QPushButton* m_browse = nullptr;
    QComboBox* m_kind = nullptr;
    QLineEdit* m_word = nullptr;
    QComboBox* m_order = nullptr;
    QComboBox* m_width = nullptr;
    QComboBox* m_byteOrder = nullptr;
    QPushButton* m_find = nullptr;
    QPushButton* m_cancel = nullptr;
    QProgressBar* m_progress = nullptr;
    QTableView* m_hits = nullptr;
    HitListModel* m_model = nullptr;
    QPushButton* m_fill = nullptr;
    QPushButton* m_show = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace tabrix
