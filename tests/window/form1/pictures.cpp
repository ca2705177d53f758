/*
 * Measures colours and ink in grabbed pictures, whose areas are in device pixels, as DevicePixels
 * derives them from widget coordinates.
 */
#include "pictures.h"

#include <algorithm>
#include <map>

#include "contrast.h"

QColor CommonestColor(const QImage& picture, const QRect& area,
                      const std::function<bool(QPoint)>& counts_pixel) {
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // Alpha is forced opaque so that equal colours share one count.
            if (!counts_pixel || counts_pixel(QPoint(x, y))) ++counts[picture.pixel(x, y) | 0xff000000u];
        }
    }
    if (counts.empty()) return QColor();
    return QColor::fromRgb(std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                               return a.second < b.second;
                           })->first);
}

double TextContrast(const QImage& picture, const QRect& area, QColor background) {
    // 1 means no contrast, and is the answer for an empty area.
    double highest = 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            highest = std::max(highest, ContrastRatio(picture.pixelColor(x, y), background));
        }
    }
    return highest;
}

QRect DevicePixels(const QRect& rect, qreal ratio) {
    // Far edges scale as one past the end, so neighbours still touch: at ratio 1.5, columns 0-9
    // become 0-14 and column 10 starts at 15.
    return QRect((QPointF(rect.topLeft()) * ratio).toPoint(), (QPointF(rect.bottomRight() + QPoint(1, 1)) * ratio).toPoint() - QPoint(1, 1));
}

bool IsInk(QColor pixel, QColor text, QColor background) {
    const int span = qGray(background.rgb()) - qGray(text.rgb());
    // The sign lets light text on dark work too. For black on white, grey 170 is ink (3 * 85 =
    // 255), 171 is not.
    return span != 0 && 3 * (qGray(background.rgb()) - qGray(pixel.rgb())) * (span > 0 ? 1 : -1) >= qAbs(span);
}
