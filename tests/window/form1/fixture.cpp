// What every test of the window shares: the window shown afresh for each,
// the steps a user takes with it, and the program's main.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOption>
#include <QToolTip>
#include <QtTest>

#include <clocale>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "accessible_field.h"
#include "fixture.h"

// Where a field draws its text, and clips it: inside its frame.
QRect TextRoom(const QLineEdit* field) {
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    return field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
}

// Where a field draws its line of text: inside its frame, in the rows
// where it places its cursor.
QRect TextLine(const QLineEdit* field) {
    const QRect inside = TextRoom(field);
    const QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    return QRect(inside.left(), cursor.top(), inside.width(), cursor.height()) & inside;
}

// What a screen reader reads as a widget's description.
QString AccessibleDescription(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
}

// A dark theme as GTK's Adwaita dark and qt6ct's "darker" have it: light
// text on dark bases.
QPalette DarkPalette() {
    QPalette palette;
    const QColor window(36, 36, 36), base(30, 30, 30), text(238, 238, 236), button(48, 48, 48);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::AlternateBase, window);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Button, button);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Highlight, QColor(21, 83, 158));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::ToolTipBase, QColor(20, 20, 20));
        palette.setColor(group, QPalette::ToolTipText, text);
    }
    return palette;
}

// The system's colour of an active window border.
QColor ActiveBorder() {
#ifdef Q_OS_WIN
    const COLORREF color = GetSysColor(COLOR_ACTIVEBORDER);
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
#else
    return QColor(180, 180, 180);  // what Windows has by default
#endif
}

void Form1Test::initTestCase() {
    // As the program does where it starts.
    QAccessible::installFactory(&AccessibleField::create);
    // A caret that does not blink: a grab shows it whenever it is taken.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    // What the run found, at the top of its log.
    const QFontInfo found(QApplication::font());
    const QString desktop_font =
        QString("%1 %2%3").arg(found.family()).arg(found.pointSize()).arg(found.bold() ? " bold" : "");
    qInfo("desktop font %s, style %s, platform %s", qPrintable(desktop_font),
          qPrintable(QApplication::style()->name()), qPrintable(QGuiApplication::platformName()));
    // A run meant for a desktop: no pass on another, nor with another style.
    if (qEnvironmentVariableIsSet("MORVANE_TEST_DESKTOP_FONT")) {
        QCOMPARE(desktop_font, qEnvironmentVariable("MORVANE_TEST_DESKTOP_FONT"));
    }
    if (qEnvironmentVariableIsSet("MORVANE_TEST_STYLE")) {
        QCOMPARE(QApplication::style()->name(), qEnvironmentVariable("MORVANE_TEST_STYLE"));
    }
    if (qEnvironmentVariableIsSet("MORVANE_TEST_LOCALE")) {
        const QString locale = qEnvironmentVariable("MORVANE_TEST_LOCALE");
        QCOMPARE(QString(std::setlocale(LC_ALL, nullptr)), locale);
        QCOMPARE(QLocale().name(), locale.section('.', 0, 0));
    }
}

void Form1Test::init() {
    form_ = std::make_unique<Form1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get(), kPatience));
}

void Form1Test::cleanup() {
    message_box_watch_.stop();
    QToolTip::hideText();
    form_.reset();
}

// The window again, in a dark theme until the guard ends.
QScopeGuard<std::function<void()>> Form1Test::inDarkTheme() {
    const QPalette original = QApplication::palette();
    form_.reset();
    QApplication::setPalette(DarkPalette());
    init();
    return qScopeGuard(std::function<void()>([original] { QApplication::setPalette(original); }));
}

// Replaces a field's text as a user would: select all, then type.
void Form1Test::type(const char* field, const QString& text) {
    QLineEdit* edit = object<QLineEdit>(field);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QCOMPARE(edit->text(), text);
}

// Types both inputs and clicks Convert.
void Form1Test::convert(const QString& decimal, const QString& accuracy) {
    type("txtDecimal", decimal);
    type("txtAccuracy", accuracy);
    QTest::mouseClick(object<QPushButton>("cmdConvert"), Qt::LeftButton);
}

// Runs the program's event loop, takes an action inside it, and tells how
// the loop ends: with the status the program ends with, or kStillRunning
// when it is still running a moment after the action.
int Form1Test::loopEndAfter(const std::function<void()>& action) {
    QTimer still_running;  // gone with this call, so it ends no later loop
    still_running.setSingleShot(true);
    connect(&still_running, &QTimer::timeout, this, [] { QCoreApplication::exit(kStillRunning); });
    QTimer::singleShot(0, this, [&] {
        action();
        still_running.start(300);
    });
    return QApplication::exec();
}

// Moves the focus with Tab, as a keyboard user would.
void Form1Test::tabTo(const char* name) {
    for (int presses = 0; presses <= 8; ++presses) {
        // None where another program's window has become the active one.
        QWidget* focused = QApplication::focusWidget();
        QVERIFY2(focused, qPrintable(QString("no focus to move to %1: the window is not active").arg(name)));
        if (focused->objectName() == name) return;
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    QFAIL(qPrintable(QString("Tab does not reach %1").arg(name)));
}

// A message box runs a loop of its own: watch for it from there, note what
// it says and press Enter on it.
void Form1Test::answerNextMessageBox(QString* title, QString* message) {
    message_box_watch_.disconnect();
    message_box_watch_.setInterval(10);
    connect(&message_box_watch_, &QTimer::timeout, this, [this, title, message] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        message_box_watch_.stop();
        *title = box->windowTitle();
        *message = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    message_box_watch_.start();
}

QTEST_MAIN(Form1Test)
