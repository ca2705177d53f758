/*
 * Shifts a line from the parent's coordinates into a child widget just large enough to hold it,
 * and strokes it there.
 */
#include "diagonal_line.h"

#include <QPainter>
#include <QPen>

DiagonalLine::DiagonalLine(const QLineF& line, int device_pixel_width, QWidget* parent)
    : QWidget(parent), device_pixel_width_(device_pixel_width) {
    // Room around the ends for the pen's width.
    const int margin = device_pixel_width;
    // The form's slash runs leftwards from (256, 64) to (224, 96), a width of -32 until
    // normalized() swaps the sides.
    const QRect bounds = QRectF(line.p1(), line.p2()).normalized().toAlignedRect()
                             .adjusted(-margin, -margin, margin, margin);
    setGeometry(bounds);
    line_ = line.translated(-bounds.topLeft());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void DiagonalLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(palette().color(QPalette::WindowText));
    // Painter units are device-independent: 2 device pixels at a ratio of 2 give a pen 1 unit
    // wide.
    pen.setWidthF(device_pixel_width_ / devicePixelRatioF());
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(line_);
}
