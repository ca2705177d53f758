// The focus, by Tab and by click; the keys each field and button takes;
// and the program's end, by Exit and by closing the window.
#include <QApplication>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QWindow>
#include <QtTest>

#include "fixture.h"

void Form1Test::buttonsAreNeitherDefaultNorKeyed() {
    for (const char* name : {"cmdConvert", "cmdExit"}) {
        QPushButton* button = object<QPushButton>(name);
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
        QVERIFY(!button->text().contains('&'));
    }
}

namespace {

// A style whose buttons take the focus by Tab alone, as a style may have
// them.
class TabFocusButtonsStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_Button_FocusPolicy) return Qt::TabFocus;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

}  // namespace

void Form1Test::clickingConvertFocusesIt_data() {
    QTest::addColumn<bool>("tab_focus_style");
    QTest::newRow("the run's style") << false;
    QTest::newRow("a style whose buttons take the focus by Tab alone") << true;
}

void Form1Test::clickingConvertFocusesIt() {
    QFETCH(bool, tab_focus_style);
    const QString original_style = QApplication::style()->name();
    const auto restore = qScopeGuard([&] {
        if (tab_focus_style) QApplication::setStyle(original_style);
    });
    if (tab_focus_style) {
        form_.reset();
        QApplication::setStyle(new TabFocusButtonsStyle(QStyleFactory::create(original_style)));
        init();
    }
    // As from a Windows command button, whatever the style: the focus
    // leaves the field for the button clicked.
    QTest::mouseClick(object<QLineEdit>("txtAccuracy"), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("txtAccuracy"));
    QTest::mouseClick(object<QPushButton>("cmdConvert"), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("cmdConvert"));
}

void Form1Test::tabVisitsFieldsAndButtonsInOrder() {
    const char* order[] = {"txtAccuracy", "txtNumerator", "txtDenominator", "cmdConvert", "cmdExit", "txtDecimal"};
    for (const char* name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString(name));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("cmdExit"));
}

void Form1Test::keysActOnTheFocusedWidgetAlone_data() {
    QTest::addColumn<QString>("widget");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("repeats");  // auto-repeated presses after the first
    QTest::addColumn<int>("convert_clicks");
    QTest::addColumn<int>("exit_clicks");
    QTest::addColumn<QString>("result");  // the numerator and the denominator after it
    QTest::addColumn<int>("loop_end");    // how the running program's loop ends
    const Qt::KeyboardModifiers none, keypad(Qt::KeypadModifier);
    const QString converted(" 3/ 4"), untouched("0/0");
    // Enter presses the button it is on, once however long it is held.
    QTest::newRow("cmdConvert, Enter") << "cmdConvert" << int(Qt::Key_Return) << none << 0 << 1 << 0 << converted << kStillRunning;
    QTest::newRow("cmdConvert, keypad Enter")
        << "cmdConvert" << int(Qt::Key_Enter) << keypad << 0 << 1 << 0 << converted << kStillRunning;
    QTest::newRow("cmdConvert, Enter held down")
        << "cmdConvert" << int(Qt::Key_Return) << none << 5 << 1 << 0 << converted << kStillRunning;
    // Space, as on any push button.
    QTest::newRow("cmdConvert, Space") << "cmdConvert" << int(Qt::Key_Space) << none << 0 << 1 << 0 << converted << kStillRunning;
    QTest::newRow("cmdConvert, Space held down")
        << "cmdConvert" << int(Qt::Key_Space) << none << 5 << 1 << 0 << converted << kStillRunning;
    QTest::newRow("cmdExit, Enter") << "cmdExit" << int(Qt::Key_Return) << none << 0 << 0 << 1 << untouched << 0;
    QTest::newRow("cmdExit, keypad Enter") << "cmdExit" << int(Qt::Key_Enter) << keypad << 0 << 0 << 1 << untouched << 0;
    QTest::newRow("cmdExit, Space") << "cmdExit" << int(Qt::Key_Space) << none << 0 << 0 << 1 << untouched << 0;
    // With Shift or Ctrl, Enter presses nothing.
    for (const char* button : {"cmdConvert", "cmdExit"}) {
        for (const auto modifier : {Qt::ShiftModifier, Qt::ControlModifier}) {
            QTest::addRow("%s, %s+Enter", button, modifier == Qt::ShiftModifier ? "Shift" : "Ctrl")
                << button << int(Qt::Key_Return) << Qt::KeyboardModifiers(modifier) << 0 << 0 << 0 << untouched
                << kStillRunning;
        }
    }
    // In a field, Enter and Escape neither convert nor end the program: there
    // is no default button and no cancel button.
    for (const char* field : {"txtDecimal", "txtAccuracy", "txtNumerator", "txtDenominator"}) {
        QTest::addRow("%s, Enter", field) << field << int(Qt::Key_Return) << none << 0 << 0 << 0 << untouched << kStillRunning;
        QTest::addRow("%s, keypad Enter", field)
            << field << int(Qt::Key_Enter) << keypad << 0 << 0 << 0 << untouched << kStillRunning;
        QTest::addRow("%s, Escape", field) << field << int(Qt::Key_Escape) << none << 0 << 0 << 0 << untouched << kStillRunning;
    }
}

void Form1Test::keysActOnTheFocusedWidgetAlone() {
    QFETCH(QString, widget);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, repeats);
    type("txtDecimal", "0.75");
    tabTo(qPrintable(widget));
    if (QTest::currentTestFailed()) return;
    QSignalSpy convert_clicks(object<QPushButton>("cmdConvert"), &QPushButton::clicked);
    QSignalSpy exit_clicks(object<QPushButton>("cmdExit"), &QPushButton::clicked);
    // Pressed and released while the program runs, as a user presses it.
    const QString text = key == Qt::Key_Space ? " " : key == Qt::Key_Escape ? "\x1b" : "\r";
    const int loop_end = loopEndAfter([&] {
        QWidget* focused = QApplication::focusWidget();
        QTest::simulateEvent(focused, true, key, modifiers, text, false);
        for (int repeat = 0; repeat < repeats; ++repeat) QTest::simulateEvent(focused, true, key, modifiers, text, true);
        QTest::simulateEvent(focused, false, key, modifiers, text, false);
    });
    QTEST(loop_end, "loop_end");
    if (loop_end == kStillRunning) QVERIFY(form_->isVisible());
    QTEST(int(convert_clicks.count()), "convert_clicks");
    QTEST(int(exit_clicks.count()), "exit_clicks");
    QTEST(object<QLineEdit>("txtNumerator")->text() + '/' + object<QLineEdit>("txtDenominator")->text(), "result");
    for (const char* name : {"cmdConvert", "cmdExit"}) QVERIFY(!object<QPushButton>(name)->isDefault());
}

void Form1Test::closingEndsTheProgram() {
    QCOMPARE(loopEndAfter([&] { form_->windowHandle()->close(); }), 0);
    QVERIFY(!form_->isVisible());
}

void Form1Test::exitEndsTheProgram() {
    QCOMPARE(loopEndAfter([&] { QTest::mouseClick(object<QPushButton>("cmdExit"), Qt::LeftButton); }), 0);
}
