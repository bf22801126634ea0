#include "commands/ui/field_keys.h"

#include <QKeyEvent>
#include <QWidget>

namespace tabrix {

void FieldKeys::watch(QWidget* field)
{
    field->installEventFilter(this);
}

void FieldKeys::claim(QWidget* field, const QKeySequence& key, std::function<void()> command)
{
    watch(field);
    m_claims.push_back({field, key, std::move(command)});
}

const FieldKeys::Claim* FieldKeys::claimOf(QObject* field, const QKeyEvent& key) const
{
    const QKeySequence pressed(key.keyCombination());
    for (const Claim& claim : m_claims) {
        if (claim.field == field && claim.key == pressed)
            return &claim;
    }
    return nullptr;
}

bool FieldKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool paste = key->matches(QKeySequence::Paste);
    const Claim* claim = paste ? nullptr : claimOf(watched, *key);
    if (!paste && !claim)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        key->accept();   // the key stays with the field
        return true;
    }
    if (claim)
        claim->command();
    else
        emit pasteRequested(static_cast<QWidget*>(watched));
    return true;
}

} // namespace tabrix
