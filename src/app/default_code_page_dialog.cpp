#include "app/default_code_page_dialog.h"

#include "app/window_dialogs.h"

#include <QInputDialog>
#include <QStringList>

#include <algorithm>

namespace tabrix {

std::uint16_t chooseDefaultCodePage(WindowDialogs& dialogs, QWidget* parent, const TCodePageList& catalogue,
                                    std::uint16_t current)
{
    QStringList names;
    for (const TCodePageInfo& info : catalogue)
        names << QString::fromStdU16String(info.CodePageName);
    const int selected = std::max(0, codePageIndex(catalogue, current));
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("DefaultCodePageDialog"));
    dialog.setWindowTitle(QStringLiteral("Default Code Page"));
    dialog.setLabelText(QStringLiteral("Tables and text files that show no code page are read in:"));
    dialog.setComboBoxItems(names);
    dialog.setComboBoxEditable(false);
    dialog.setTextValue(names.value(selected));
    if (dialogs.exec(dialog) != QDialog::Accepted)
        return 0;
    const auto index = names.indexOf(dialog.textValue());
    return index < 0 ? 0 : catalogue[static_cast<std::size_t>(index)].CodePage;
}

} // namespace tabrix
