#pragma once

#include <QObject>
#include <QSize>

class QWidget;

// Keeps a top-level widget at one size, the way X11, Wayland and Windows
// each let a program do it. A request to maximise the window or show it full
// screen, from its title bar, the desktop's shortcuts or its window menu, is
// taken back once it has gone out, and the window comes back to its size.
class OneSizePolicy : public QObject {
    Q_OBJECT

public:
    // Fixes the window at the size; the policy belongs to the window.
    OneSizePolicy(QWidget* window, QSize size);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeBackLargerStates();
    void queueTakeBack();
    void fixSize();

    QWidget* window_;
    QSize size_;
    bool take_back_after_paint_ = false;
    bool fix_after_paint_ = false;
};
