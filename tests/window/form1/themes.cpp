// Results, selections and the tooltip readable in the platform's theme and
// in a dark one, however it comes.
#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolTip>
#include <QtTest>

#include "fixture.h"
#include "pictures.h"

namespace {

// The tooltip shown on hovering a widget of a window, or null where none
// shows within a minute. The pointer leaves the widget and comes back
// again until one shows: a move that is lost, or merged by the window
// system with one back to where the pointer already was, hovers nothing.
QWidget* HoveredToolTip(QWidget* window, QWidget* widget) {
    const auto shown_tip = [] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->inherits("QTipLabel") && top->isVisible()) return top;
        }
        return static_cast<QWidget*>(nullptr);
    };
    QDeadlineTimer deadline(kPatience);
    while (!deadline.hasExpired()) {
        QTest::mouseMove(window, QPoint(1, 1));
        QTest::mouseMove(widget, QPoint(10, 10));
        // Far longer than the tooltip's delay (700 ms).
        if (QTest::qWaitFor([&] { return shown_tip() != nullptr; }, 5000)) return shown_tip();
    }
    return nullptr;
}

// A style that paints tooltips as a system's own tooltip does, the same
// whatever the palette says: white.
class SystemTipStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_PanelTipLabel) {
            painter->fillRect(option->rect, Qt::white);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

enum class ThemeChange { None, BeforeStart, WhileOpen, WhileAResultIsShown };

}  // namespace

Q_DECLARE_METATYPE(ThemeChange)

void Form1Test::resultsAreReadableInEveryTheme_data() {
    QTest::addColumn<ThemeChange>("dark");
    QTest::addColumn<bool>("system_tip_panel");
    QTest::newRow("the platform's own theme") << ThemeChange::None << false;
    QTest::newRow("dark, from the start") << ThemeChange::BeforeStart << false;
    QTest::newRow("dark, changed while open") << ThemeChange::WhileOpen << false;
    QTest::newRow("dark, changed while a result is shown") << ThemeChange::WhileAResultIsShown << false;
    // The panel's colour must be read off the panel, not taken from the palette.
    QTest::newRow("dark, tooltips on the system's white panel") << ThemeChange::BeforeStart << true;
}

void Form1Test::resultsAreReadableInEveryTheme() {
    QFETCH(ThemeChange, dark);
    QFETCH(bool, system_tip_panel);
    constexpr double kAA = 4.5;  // WCAG 2's least contrast for text
    const QPalette original = QApplication::palette();
    const QPalette original_tips = QToolTip::palette();
    const QString original_style = QApplication::style()->name();
    const auto restore = qScopeGuard([&] {
        if (system_tip_panel) QApplication::setStyle(original_style);
        QToolTip::setPalette(original_tips);
        QApplication::setPalette(original);
    });
    if (dark == ThemeChange::None && qEnvironmentVariable("MORVANE_TEST_THEME") == "dark") {
        // The run in the system's dark mode: no pass without a dark window.
        QVERIFY2(form_->palette().color(QPalette::Window).lightness() < 128,
                 qPrintable(form_->palette().color(QPalette::Window).name()));
    }
    // A theme gives the tooltips their colours too.
    const auto go_dark = [&] {
        QToolTip::setPalette(DarkPalette());
        QApplication::setPalette(DarkPalette());
        // The change reaches open windows through the event loop.
        QTRY_COMPARE_WITH_TIMEOUT(form_->palette().color(QPalette::Window), DarkPalette().color(QPalette::Window), kPatience);
    };
    if (dark == ThemeChange::BeforeStart) {
        form_.reset();
        if (system_tip_panel) QApplication::setStyle(new SystemTipStyle(QStyleFactory::create(original_style)));
        QToolTip::setPalette(DarkPalette());
        QApplication::setPalette(DarkPalette());
        init();
    }
    if (dark == ThemeChange::WhileOpen) go_dark();

    // A result as long as a double gives: it fills the field, and has a tooltip.
    convert("1e-300", "0");
    if (dark == ThemeChange::WhileAResultIsShown) go_dark();

    // Selected digits, as a user selects them.
    const auto check_selection = [&](const char* name) {
        QLineEdit* field = object<QLineEdit>(name);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(field->hasSelectedText());
        const QImage selected = field->grab().toImage();
        const QColor highlight = field->palette().color(QPalette::Active, QPalette::Highlight);
        const QRect selection =
            AreaWhere(selected.rect(), [&](QPoint at) { return selected.pixel(at) == highlight.rgb(); });
        QVERIFY2(!selection.isEmpty(), name);
        const double selected_digits = TextContrast(selected, selection, highlight);
        QVERIFY2(selected_digits >= kAA,
                 qPrintable(QString("%1: selected digits at %2:1").arg(name).arg(selected_digits)));
    };
    for (const char* name : {"txtDecimal", "txtAccuracy"}) {
        check_selection(name);
        if (QTest::currentTestFailed()) return;
    }

    for (const char* name : {"txtNumerator", "txtDenominator"}) {
        QLineEdit* field = object<QLineEdit>(name);
        QTest::mouseMove(form_.get(), QPoint(1, 1));  // a hovered field may be drawn lighter
        field->clearFocus();
        const QImage shown = field->grab().toImage();
        const QColor background = CommonestColor(shown, shown.rect());
        QCOMPARE(background.rgb(), ActiveBorder().rgb());
        const double digits = TextContrast(shown, shown.rect(), background);
        QVERIFY2(digits >= kAA, qPrintable(QString("%1: digits at %2:1").arg(name).arg(digits)));

        check_selection(name);
        if (QTest::currentTestFailed()) return;
    }

    // The whole number on hovering the denominator.
    QWidget* denominator = object<QWidget>("txtDenominator");
    QWidget* tip = HoveredToolTip(form_.get(), denominator);
    const QPoint pointer = denominator->mapFromGlobal(QCursor::pos());
    QVERIFY2(tip, qPrintable(QString("no tooltip within a minute: the window %1 active, the pointer at (%2, %3) of the field")
                                 .arg(form_->isActiveWindow() ? "is" : "is not")
                                 .arg(pointer.x())
                                 .arg(pointer.y())));
    QCOMPARE(qobject_cast<QLabel*>(tip)->text(), denominator->toolTip());
    const QImage tip_shown = tip->grab().toImage();
    const qreal ratio = tip_shown.devicePixelRatio();
    // Inside the panel's border, which styles draw in the text's colour.
    const QRect inside = DevicePixels(tip->contentsRect().adjusted(2, 2, -2, -2), ratio);
    const QColor tip_background = CommonestColor(tip_shown, inside);
    const double tip_text = TextContrast(tip_shown, inside, tip_background);
    QVERIFY2(tip_text >= kAA, qPrintable(QString("tooltip text at %1:1 on %2")
                                                       .arg(tip_text).arg(tip_background.name())));
}
