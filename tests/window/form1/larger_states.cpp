// Maximised and full screen, however asked for, taken back to the window's
// one size, as the window system and the compositor see it.
#include <QWindow>
#include <QtTest>
#if QT_CONFIG(process)
#include <QProcess>
#endif

#include <vector>

#include "fixture.h"

namespace {

// The window's size as the compositor knows it, title bar and frame
// included ("408x147"), where the run names a command that asks it
// (MORVANE_TEST_COMPOSITOR_GEOMETRY); empty where none is named.
QString CompositorGeometry() {
#if QT_CONFIG(process)
    const QStringList command = QProcess::splitCommand(qEnvironmentVariable("MORVANE_TEST_COMPOSITOR_GEOMETRY"));
    if (command.isEmpty()) return QString();
    QProcess asked;
    asked.start(command.first(), command.mid(1));
    // With the event loop running: the shell may ask the window something
    // (its accessibility) before it answers.
    if (!QTest::qWaitFor([&] { return asked.state() == QProcess::NotRunning; }, kPatience) ||
        asked.exitStatus() != QProcess::NormalExit || asked.exitCode() != 0) {
        return QString("(no answer: %1)").arg(QString::fromUtf8(asked.readAllStandardError()).trimmed());
    }
    return QString::fromUtf8(asked.readAllStandardOutput()).trimmed();
#else
    return QString();
#endif
}

// Waits until the window system has shown two frames of the window drawn
// after the call: on Wayland the second waits for the compositor's frame
// callback, which comes once it has handled every request sent before
// (one that ends the connection ends the test).
bool FramesShown(QWidget* window) {
    struct UpdateRequests : QObject {
        int seen = 0;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::UpdateRequest) ++seen;
            return QObject::eventFilter(watched, event);
        }
    } requests;
    window->windowHandle()->installEventFilter(&requests);
    bool shown = true;
    for (int frame = 1; frame <= 2 && shown; ++frame) {
        window->update();
        window->windowHandle()->requestUpdate();
        shown = QTest::qWaitFor([&] { return requests.seen >= frame; }, kPatience);
    }
    window->windowHandle()->removeEventFilter(&requests);
    return shown;
}

}  // namespace

void Form1Test::largerStatesAreTakenBack_data() {
    // Each request in turn, the next one sent before the window answers the
    // one before: as a title bar, a desktop's shortcut or its window menu asks.
    QTest::addColumn<std::vector<Qt::WindowStates>>("requests");
    using States = std::vector<Qt::WindowStates>;
    QTest::newRow("maximised") << States{Qt::WindowMaximized};
    QTest::newRow("full screen") << States{Qt::WindowFullScreen};
    QTest::newRow("full screen, then maximised") << States{Qt::WindowFullScreen, Qt::WindowFullScreen | Qt::WindowMaximized};
    QTest::newRow("maximised, then full screen") << States{Qt::WindowMaximized, Qt::WindowMaximized | Qt::WindowFullScreen};
}

void Form1Test::largerStatesAreTakenBack() {
    QFETCH(std::vector<Qt::WindowStates>, requests);
    const QSize size = form_->size();
    const QString known = CompositorGeometry();
    if (qEnvironmentVariableIsSet("MORVANE_TEST_COMPOSITOR_GEOMETRY")) {
        // The run that asks the compositor: no pass without its answer.
        QVERIFY2(QRegularExpression("[0-9]+x[0-9]+").match(known).hasMatch(), qPrintable(known));
    }
    QWindow* window = form_->windowHandle();
    for (const Qt::WindowStates states : requests) window->setWindowStates(states);
    // Back in the normal state once the window system has answered every
    // request: the state the program asks for holds at once, and a
    // compositor's grant of an earlier request may still come after it, to
    // be taken back in turn (on Wayland a compositor also drops the
    // connection of a window that does not take the size it was given).
    const auto normal = [&] {
        return !(window->windowStates() & ~Qt::WindowActive) && !(form_->windowState() & ~Qt::WindowActive);
    };
    for (int answered = 0; answered < 2; ++answered) {
        QTRY_VERIFY_WITH_TIMEOUT(normal(), kPatience);
        QVERIFY(FramesShown(form_.get()));
    }
    QVERIFY(form_->isVisible());
    QVERIFY2(normal(), qPrintable(QString("in the states %1").arg(int(form_->windowState()))));
    QTRY_COMPARE_WITH_TIMEOUT(form_->size(), size, kPatience);
    QTRY_COMPARE_WITH_TIMEOUT(form_->maximumSize(), size, kPatience);
    // And no larger for a user to drag it to.
    form_->resize(size + QSize(50, 50));
    QVERIFY(FramesShown(form_.get()));
    QCOMPARE(form_->size(), size);
    // And the compositor places, snaps and frames it at that size again, its
    // title bar included.
    QTRY_COMPARE_WITH_TIMEOUT(CompositorGeometry(), known, kPatience);
}
