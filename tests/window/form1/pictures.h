// What a grab of a widget shows: its colours, where its ink lies, and how
// far it stands out.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <functional>
#include <vector>

// The colour most of an area's pixels have: the background behind text.
// Only the pixels that pass a test count, where one is given; no colour
// where none does.
QColor CommonestColor(const QImage& picture, const QRect& area,
                      const std::function<bool(QPoint)>& counts_pixel = nullptr);

// How far the text drawn on a background stands out: the contrast of the
// pixel of an area that differs most from it, a glyph's core.
double TextContrast(const QImage& picture, const QRect& area, QColor background);

// The smallest rectangle holding every pixel of an area that passes a test.
template <class PixelTest>
QRect AreaWhere(const QRect& area, PixelTest passes) {
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (passes(QPoint(x, y))) found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

// The runs of columns of an area with pixels that pass a test, left to
// right, each as the box of those pixels.
template <class PixelTest>
std::vector<QRect> ColumnRuns(const QRect& area, PixelTest passes) {
    std::vector<QRect> runs;
    QRect run;
    for (int x = area.left(); x <= area.right(); ++x) {
        const QRect column = AreaWhere(QRect(x, area.top(), 1, area.height()), passes);
        if (!column.isEmpty()) {
            run |= column;
        } else if (!run.isEmpty()) {
            runs.push_back(run);
            run = QRect();
        }
    }
    if (!run.isEmpty()) runs.push_back(run);
    return runs;
}

// The device pixels of a widget's rectangle in a grab of it.
QRect DevicePixels(const QRect& rect, qreal ratio);

// A glyph's pixel: a third or more of the way from the background to the
// text's colour, so that the smoothed edge of a thin stroke counts wherever
// it falls on the pixel grid.
bool IsInk(QColor pixel, QColor text, QColor background);
