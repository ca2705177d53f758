#pragma once

#include <QPushButton>

// A push button as Windows has it: Enter and keypad Enter press the button
// that has the focus, as Space does, without making it a default button;
// Enter with Shift or Ctrl does not, under every platform theme.
class CommandButton : public QPushButton {
    Q_OBJECT

public:
    CommandButton(const QString& caption, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
