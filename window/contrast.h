#pragma once

#include <QColor>
#include <QPalette>

// The least contrast WCAG 2 asks of text at level AA.
inline constexpr double kTextContrast = 4.5;

// WCAG 2's contrast ratio of two opaque colours: 1 for the same colour, up
// to 21 for black against white, whichever order they come in.
double ContrastRatio(const QColor& a, const QColor& b);

// The preferred colour where it reaches kTextContrast against the
// background; otherwise black or white, whichever stands out more there.
QColor ReadableOn(const QColor& background, const QColor& preferred);

// The palette with its selected text, in the active and inactive groups,
// readable on the theme's highlight by ReadableOn.
QPalette WithReadableSelection(QPalette palette, const QPalette& theme);
