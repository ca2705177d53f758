/*
 * Shrinks the desktop's font until the text fits its widget. One search serves fields and buttons,
 * and each passes its own test, which measures the room the current style leaves.
 */
#include "fitting_font.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QtMath>

namespace {

template <class Widget>
QFont FittingFont(const Widget* widget, bool (*fits)(const Widget*, const QFont&)) {
    // Starts from the application's font, not the widget's, so a font shrunk by an earlier call
    // can grow back.
    QFont font = QApplication::font(widget);
    if (fits(widget, font)) return font;
    // Whole pixels below the desktop's size, which may lie between two.
    int pixels = font.pixelSize() > 0 ? font.pixelSize() : qCeil(font.pointSizeF() * widget->logicalDpiY() / 72);
    // At 96 DPI, 10 pt is 13.33 pixels, rounded up to 14, so 13 is tried first. If even 2 fails,
    // that size is returned.
    while (--pixels > 1) {
        font.setPixelSize(pixels);
        if (fits(widget, font)) break;
    }
    return font;
}

}  // namespace

bool LineFits(const QLineEdit* field, const QFont& font) {
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    option.state |= QStyle::State_Sunken;
    const QRect text = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field)
                           .marginsRemoved(field->textMargins());
    return QFontMetrics(font, field).height() <= text.height();
}

bool CaptionFits(const QPushButton* button, const QFont& font) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button) / 2;
    const QRect inside = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button)
                             .adjusted(margin, margin, -margin, -margin);
    // A caption too wide or too tall spills over the rectangle it is centred in, so one
    // containment test covers both.
    return inside.contains(QFontMetrics(font, button).boundingRect(inside, Qt::AlignCenter, button->text()));
}

QFont FittingDesktopFont(const QLineEdit* field) { return FittingFont(field, &LineFits); }

QFont FittingDesktopFont(const QPushButton* button) { return FittingFont(button, &CaptionFits); }
