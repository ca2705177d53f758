// Every text whole in its box, in the desktop's face at the largest size
// that fits, read from what the window draws.
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QtTest>

#include "fixture.h"
#include "pictures.h"

namespace {

// A font at a pixel size of its own.
QFont AtPixels(QFont font, int pixels) {
    font.setPixelSize(pixels);
    return font;
}

// The ink of a text drawn freely, with no box to cut it, in a widget's font
// and at its scale.
QRect FreeInk(const QWidget* widget, const QString& text, QColor ink, QColor background, qreal ratio) {
    const QFontMetricsF metrics(widget->font(), widget);
    const QSizeF room(metrics.horizontalAdvance(text) + 2 * metrics.height(), 3 * metrics.height());
    QImage picture((room * ratio).toSize(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.setDotsPerMeterX(qRound(widget->logicalDpiX() / 0.0254));
    picture.setDotsPerMeterY(qRound(widget->logicalDpiY() / 0.0254));
    picture.fill(background);
    QPainter painter(&picture);
    painter.setFont(widget->font());
    painter.setPen(ink);
    painter.drawText(QPointF(metrics.height(), metrics.height() + metrics.ascent()), text);
    painter.end();
    return AreaWhere(picture.rect(), [&](QPoint at) { return IsInk(picture.pixelColor(at), ink, background); });
}

// Whether a text fits its box in a font: a field's line, a line high, in
// the rows where the field draws and clips its text; a button's caption,
// as a painter lays it out centred, inside the bevel with half the style's
// button margin clear all round.
bool TextFits(const QWidget* widget, const QFont& font) {
    const QFontMetrics metrics(font, widget);
    if (const auto* field = qobject_cast<const QLineEdit*>(widget)) return metrics.height() <= TextRoom(field).height();
    const auto* button = qobject_cast<const QPushButton*>(widget);
    QStyleOptionButton option;
    option.initFrom(button);
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button) / 2;
    const QRect bevel = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const QRect room = bevel.adjusted(margin, margin, -margin, -margin);
    return room.contains(metrics.boundingRect(room, Qt::AlignCenter, button->text()));
}

}  // namespace

void Form1Test::textsFitTheirBoxes_data() {
    QTest::addColumn<int>("desktop_points");  // 0: the platform's own font
    QTest::newRow("the desktop's font") << 0;
    QTest::newRow("a 16 pt desktop font") << 16;
}

void Form1Test::textsFitTheirBoxes() {
    QFETCH(int, desktop_points);
    const QFont original = QApplication::font();
    const auto restore = qScopeGuard([&] { QApplication::setFont(original); });
    if (desktop_points > 0) {
        form_.reset();
        QFont desktop = original;
        desktop.setPointSize(desktop_points);
        QApplication::setFont(desktop);
        init();
    }
    if (QFontDatabase::families().isEmpty()) {
        // Qt's offscreen platform on Windows has no fonts: it draws boxes.
        QSKIP("no fonts on this platform");
    }
    if (qEnvironmentVariableIsSet("MORVANE_TEST_FONT_DPI")) {
        // The run at another font DPI: no pass at the ordinary one.
        QCOMPARE(form_->logicalDpiY(), qEnvironmentVariableIntValue("MORVANE_TEST_FONT_DPI"));
        QCOMPARE(form_->devicePixelRatioF(), 1.0);
    }
    // Drawn with no focus anywhere, so that no cursor or focus frame joins the ink.
    QApplication::focusWidget()->clearFocus();
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::focusWidget(), kPatience);

    // Whole where it is drawn: as large as where nothing can cut it, and
    // inside what holds it.
    const auto check = [&](QWidget* widget, const QString& text, QPalette::ColorRole ink_role, const QRect& room,
                            int clearance) {
        // The text's ink: where the widget differs from itself with no text,
        // so that no frame, accent or gradient of the style counts.
        widget->setProperty("text", text);
        const QImage picture = widget->grab().toImage();
        widget->setProperty("text", QString());
        const QImage blank = widget->grab().toImage();
        widget->setProperty("text", text);
        const qreal ratio = picture.devicePixelRatio();
        const QColor ink_color = widget->palette().color(ink_role);
        const QRect inside = DevicePixels(room, ratio);
        const QRect ink = AreaWhere(inside, [&](QPoint at) {
            return IsInk(picture.pixelColor(at), ink_color, blank.pixelColor(at));
        });
        // On the ground the text stands on: in a gradient, its bold ink may
        // outnumber every one colour of the ground.
        const QRect whole = FreeInk(widget, text, ink_color, CommonestColor(blank, inside), ratio);
        const int slack = qCeil(ratio);
        const QString where = QString("%1: ink %2x%3 at (%4, %5) in %6x%7 at (%8, %9), drawn freely %10x%11")
                                  .arg(widget->objectName()).arg(ink.width()).arg(ink.height()).arg(ink.x())
                                  .arg(ink.y()).arg(inside.width()).arg(inside.height()).arg(inside.x())
                                  .arg(inside.y()).arg(whole.width()).arg(whole.height());
        QVERIFY2(!ink.isEmpty(), qPrintable(where));
        QVERIFY2(qAbs(ink.width() - whole.width()) <= slack && qAbs(ink.height() - whole.height()) <= slack,
                 qPrintable(where));
        QVERIFY2(inside.adjusted(clearance, clearance, -clearance, -clearance).contains(ink), qPrintable(where));
    };
    for (const char* name : {"Label1", "Label2"}) {
        QLabel* label = object<QLabel>(name);
        check(label, label->text(), QPalette::WindowText, label->rect(), 0);
    }
    for (const char* name : {"txtDecimal", "txtAccuracy", "txtNumerator", "txtDenominator"}) {
        QLineEdit* field = object<QLineEdit>(name);
        field->grab();  // places the line
        // Glyphs that reach above the digits and below the line.
        check(field, "(gj,5)", QPalette::Text, TextLine(field), 0);
    }
    for (const char* name : {"cmdConvert", "cmdExit"}) {
        QPushButton* button = object<QPushButton>(name);
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect bevel = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        check(button, button->text(), QPalette::ButtonText, bevel, 1);
    }

    // The desktop's face, at the desktop's size where that fits, else at the
    // largest size that fits: whatever the face's metrics.
    for (const char* name : {"txtDecimal", "txtAccuracy", "cmdConvert", "cmdExit"}) {
        QWidget* widget = object<QWidget>(name);
        const QFont desktop = QApplication::font(widget);
        QCOMPARE(widget->font().family(), desktop.family());
        if (TextFits(widget, desktop)) {
            QCOMPARE(widget->font(), desktop);
            continue;
        }
        const int pixels = widget->fontInfo().pixelSize();
        const QString sizes = QString("%1: %2 px, the desktop's %3 px").arg(name).arg(pixels).arg(QFontInfo(desktop).pixelSize());
        QVERIFY2(pixels < QFontInfo(desktop).pixelSize(), qPrintable(sizes));
        QVERIFY2(TextFits(widget, widget->font()), qPrintable(sizes));
        QVERIFY2(!TextFits(widget, AtPixels(widget->font(), pixels + 1)), qPrintable(sizes));
    }
    if (desktop_points > 0) {
        // Larger than the platform's font where the box leaves room for that.
        QWidget* exit = object<QWidget>("cmdExit");
        const int platform_pixels = QFontInfo(original).pixelSize();
        if (TextFits(exit, AtPixels(original, platform_pixels + 1))) {
            QVERIFY(exit->fontInfo().pixelSize() > platform_pixels);
        }
    }
}
