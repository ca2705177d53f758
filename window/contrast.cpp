/*
 * Computes colour contrast from luminance and uses it to replace a theme's selected-text colour
 * with black or white where it falls short on the highlight.
 */
#include "contrast.h"

#include <algorithm>
#include <cmath>

namespace {

// WCAG 2's relative luminance of an sRGB colour.
double RelativeLuminance(const QColor& color) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // Lighter over darker, so the argument order does not matter: equal colours give 1, black and
    // white 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& background, const QColor& preferred) {
    if (ContrastRatio(preferred, background) >= kTextContrast) return preferred;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // The two ratios multiply to 21, so the larger is at least about 4.58; a tie gives black.
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

QPalette WithReadableSelection(QPalette palette, const QPalette& theme) {
    // The Disabled group keeps the colour that palette came with.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::HighlightedText,
                         ReadableOn(theme.color(group, QPalette::Highlight),
                                    theme.color(group, QPalette::HighlightedText)));
    }
    return palette;
}
