#include "command_button.h"

#include <QKeyEvent>

CommandButton::CommandButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
}

void CommandButton::keyPressEvent(QKeyEvent* event) {
    // QPushButton takes Enter only when it is a default button, and then
    // whatever the platform theme counts among its keys that press a button
    // (GTK's take Enter with any modifier): Enter is handled here alone.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter) {
        QPushButton::keyPressEvent(event);
        return;
    }
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        // Shift+Enter and Ctrl+Enter press nothing, whatever the theme.
        event->ignore();
        return;
    }
    if (!event->isAutoRepeat()) click();
    event->accept();
}
