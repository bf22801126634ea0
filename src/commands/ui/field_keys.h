#pragma once
// Keys of the window's text fields that run the window's commands instead of the field's own:
// Ctrl+V and Shift+Ins paste through the window (which filters the text for the field), and a
// field may claim further keys (Ctrl+S sorts the Extra List instead of saving). They are taken
// before the window's shortcuts see them.

#include <QKeySequence>
#include <QObject>

#include <functional>
#include <vector>

class QKeyEvent;
class QWidget;

namespace tabrix {

class FieldKeys : public QObject {
    Q_OBJECT

public:
    explicit FieldKeys(QObject* parent) : QObject(parent) {}

    // Ctrl+V and Shift+Ins in the field run `paste` with the field.
    void watch(QWidget* field);
    // The key in the field runs `command`.
    void claim(QWidget* field, const QKeySequence& key, std::function<void()> command);

signals:
    void pasteRequested(QWidget* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Claim {
        QObject* field;
        QKeySequence key;
        std::function<void()> command;
    };
    [[nodiscard]] const Claim* claimOf(QObject* field, const QKeyEvent& key) const;
    std::vector<Claim> m_claims;
};

} // namespace tabrix
