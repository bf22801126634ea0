#include "commands/ui/count_field.h"

#include "commands/cell_fill.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace tabrix {

bool CountKeyFilter::eventFilter(QObject* /*watched*/, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Shortcuts (Ctrl+V, Ctrl+Z) and keys that type nothing are the field's own.
    if (key->text().isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    return FilterCountKey(key->text().at(0).unicode()) == 0;
}

void makeCountField(QLineEdit* edit)
{
    edit->setMaxLength(2);
    edit->installEventFilter(new CountKeyFilter(edit));
    // Composed input would bypass the key filter.
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
}

} // namespace tabrix
