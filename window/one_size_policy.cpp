#include "one_size_policy.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace {

// The states that give a window another size than its own.
constexpr Qt::WindowStates kLargerStates = Qt::WindowMaximized | Qt::WindowFullScreen;

bool OnWayland() { return QGuiApplication::platformName().startsWith("wayland"); }

}  // namespace

OneSizePolicy::OneSizePolicy(QWidget* window, QSize size) : QObject(window), window_(window), size_(size) {
    window_->setFixedSize(size_);
    window_->installEventFilter(this);
}

// On Wayland the window must take the size that goes with a state the
// compositor grants, for as long as it lasts, so there it is let grow until
// the compositor has it in the normal state again. The request to leave the
// state waits there until the window has drawn a frame in it: a compositor
// may compare the request with the state the window last committed (weston
// does), and a request that comes between the window's acknowledgement and
// its next commit then asks for no change and goes unanswered.
void OneSizePolicy::takeBackLargerStates() {
    QWindow* handle = window_->windowHandle();
    if (!(handle->windowStates() & kLargerStates)) return;
    if (OnWayland()) {
        window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        take_back_after_paint_ = true;
        window_->update();
        return;
    }
    queueTakeBack();
}

void OneSizePolicy::queueTakeBack() {
    QWindow* handle = window_->windowHandle();
    QMetaObject::invokeMethod(
        this, [handle] { handle->setWindowStates(handle->windowStates() & ~kLargerStates); }, Qt::QueuedConnection);
}

void OneSizePolicy::fixSize() {
    window_->setFixedSize(size_);
    window_->resize(size_);  // setFixedSize() leaves the size alone where the limits stay
}

bool OneSizePolicy::eventFilter(QObject* watched, QEvent* event) {
    // Queued from the paint, each goes out after the frame is flushed.
    if (watched == window_ && event->type() == QEvent::Paint) {
        if (std::exchange(take_back_after_paint_, false)) queueTakeBack();
        if (std::exchange(fix_after_paint_, false)) {
            QMetaObject::invokeMethod(this, &OneSizePolicy::fixSize, Qt::QueuedConnection);
        }
    }
    // The native window exists once the widget is shown.
    if (watched == window_ && event->type() == QEvent::Show) {
        QWindow* handle = window_->windowHandle();
        connect(handle, &QWindow::windowStateChanged, this, &OneSizePolicy::takeBackLargerStates,
                Qt::UniqueConnection);
        handle->installEventFilter(this);  // once: Qt drops an earlier install
    }
    // Back in the normal state, the window takes its own size again and is
    // fixed there: on Wayland after it was let grow, and where the window
    // system restores it to another size (Qt on Windows, back from full
    // screen, to its size less its frame). The state the program asks for
    // itself holds at once, before the compositor has answered the requests
    // still on their way; only the window system's own word counts, a
    // spontaneous event.
    if (watched == window_->windowHandle() && event->type() == QEvent::WindowStateChange &&
        event->spontaneous() && !(window_->windowHandle()->windowStates() & kLargerStates) &&
        (window_->size() != size_ || window_->maximumSize() != size_)) {
        if (OnWayland()) {
            // The limits go out with a commit of their own. Made before the
            // window has drawn a frame in the normal state, that commit
            // carries the larger state's frame, which has no title bar, and
            // mutter cuts the window's geometry (title bar included) to that
            // frame for good.
            fix_after_paint_ = true;
            window_->update();
        } else {
            fixSize();
        }
    }
    return QObject::eventFilter(watched, event);
}
