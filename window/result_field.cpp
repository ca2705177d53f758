#include "result_field.h"

#include <QApplication>
#include <QPainter>
#include <QRegion>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "contrast.h"
#include "line_edit_layout.h"

namespace {

// The colour of an active window's border: the system's on Windows, and
// elsewhere, where there is no such colour, the value Windows has by default.
QColor ActiveBorderColor() {
#ifdef Q_OS_WIN
    const COLORREF color = GetSysColor(COLOR_ACTIVEBORDER);
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
#else
    return QColor(180, 180, 180);
#endif
}

// The palette a tooltip is drawn with: the tooltips' own, where it sets a
// colour, else the application's.
QPalette ToolTipPalette() { return QToolTip::palette().resolve(QApplication::palette()); }

// The colour a tooltip's panel is painted in. Styles that draw the
// system's own tooltip ignore the palette's, so it is read off the panel.
QColor ToolTipBackground(const QWidget* field, const QPalette& palette) {
    QImage panel(16, 16, QImage::Format_ARGB32_Premultiplied);
    panel.fill(palette.color(QPalette::Inactive, QPalette::ToolTipBase));
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = panel.rect();
    option.palette = palette;
    option.state = QStyle::State_None;
    QPainter painter(&panel);
    field->style()->drawPrimitive(QStyle::PE_PanelTipLabel, &option, &painter, nullptr);
    painter.end();
    return panel.pixelColor(panel.rect().center());
}

// A result's tooltip: the whole number, in a colour readable on the panel.
// A tooltip does not wrap a run of digits, so long ones are broken into lines.
QString ResultToolTip(const QString& number, const QWidget* field) {
    if (number.isEmpty()) return QString();
    const QPalette palette = ToolTipPalette();
    const QColor text = ReadableOn(ToolTipBackground(field, palette),
                                   palette.color(QPalette::Inactive, QPalette::ToolTipText));
    constexpr qsizetype kDigitsPerLine = 60;
    QStringList lines;
    for (qsizetype at = 0; at < number.size(); at += kDigitsPerLine) lines << number.mid(at, kDigitsPerLine);
    return QString("<p style=\"white-space:pre; color:%1\">%2</p>").arg(text.name(), lines.join("<br>"));
}

}  // namespace

ResultField::ResultField(QWidget* parent) : QLineEdit(parent) { setFrame(false); }

void ResultField::showResult(const QString& text) {
    setText(text);
    setCursorPosition(0);
    setToolTip(ResultToolTip(text.trimmed(), this));
}

// The field keeps the active-border colour whatever the theme, so its text
// cannot simply take the theme's: a dark theme's light text fades on it.
void ResultField::followTheme(const QPalette& theme) {
    QPalette palette = WithReadableSelection(this->palette(), theme);
    const QColor background = ActiveBorderColor();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, background);
        palette.setColor(group, QPalette::Text, ReadableOn(background, theme.color(group, QPalette::Text)));
    }
    palette.setColor(QPalette::Disabled, QPalette::Base, background);
    setPalette(palette);
    setToolTip(ResultToolTip(text().trimmed(), this));
}

void ResultField::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    paintHiddenDigitMarks();
}

// Where digits lie past an edge, the partly drawn one is covered and three
// dots stand in its place, in the colours of the text they follow.
void ResultField::paintHiddenDigitMarks() {
    const QString shown = text();
    qsizetype first = 0;  // results start with a blank where a sign may stand
    while (first < shown.size() && shown[first].isSpace()) ++first;
    if (first == shown.size()) return;

    // The text as QLineEdit lays it out and clips it.
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect clip = style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
    const LineEditLayout layout(this);
    const auto x = [&](qsizetype position) { return layout.x(position); };

    const bool hidden_before = x(first) < clip.left();
    const bool hidden_after = x(shown.size()) > clip.right() + 1;
    if (!hidden_before && !hidden_after) return;

    const QFontMetrics metrics = fontMetrics();
    const int text_height = std::max(metrics.boundingRect(shown).height(), metrics.height());
    // The line's box and baseline, as QLineEdit centres them; the baseline
    // as unrounded as the glyphs', which stand on it in device pixels.
    const int line_top = clip.y() + (clip.height() - text_height + 1) / 2;
    const qreal baseline = line_top + QFontMetricsF(font(), this).ascent();
    const int dot = std::max(2, qRound(QFontInfo(font()).pixelSize() / 8.0));
    const int mark_width = 5 * dot;  // three dots and the gaps between them
    const int cursor_width = style()->pixelMetric(QStyle::PM_TextCursorWidth, &option, this);

    QPainter painter(this);
    painter.setClipRect(clip);
    const QPalette& colors = palette();
    const auto selected = [&](qsizetype position) {
        return hasSelectedText() && position >= selectionStart() && position < selectionEnd();
    };
    // What the marks cover.
    QRegion covered;
    // Covers the line from left to right, as its selection shows, and draws
    // the dots from dots_left.
    const auto mark = [&](int left, int right, int dots_left, qsizetype beneath) {
        const bool highlighted = selected(beneath);
        const QRect cover(left, line_top, right - left, text_height);
        painter.fillRect(cover, colors.color(highlighted ? QPalette::Highlight : QPalette::Base));
        covered += cover;
        const QColor ink = colors.color(highlighted ? QPalette::HighlightedText : QPalette::Text);
        for (int at = 0; at < 3; ++at) painter.fillRect(QRectF(dots_left + 2 * dot * at, baseline - dot, dot, dot), ink);
    };
    if (hidden_after) {
        // The last digit that ends clear of the mark, and its end.
        qsizetype end = shown.size();
        while (end > first && x(end) + dot + mark_width > clip.right() + 1) --end;
        // From the pixel the next digit begins in.
        const int left = qFloor(x(end));
        mark(left, clip.right() + 1, qCeil(x(end)) + dot, end);
    }
    if (hidden_before) {
        qsizetype start = first;
        while (start < shown.size() && x(start) < clip.left() + mark_width + dot) ++start;
        // Up to the pixel the digit begins in, with whatever of the one
        // before it reaches there.
        const int right = qCeil(x(start));
        mark(clip.left(), right, right - dot - mark_width, start - 1);
    }

    // A caret under a mark is drawn again over it, as QLineEdit draws it,
    // where the mark covers it: steadily, since the cover hides it whether
    // it blinks on or off. (Where text is selected, the selection shows
    // the place.)
    const QRect caret(qFloor(x(cursorPosition())), line_top, cursor_width + 1, text_height);
    if (hasFocus() && !hasSelectedText() && covered.intersects(caret)) {
        painter.setClipRegion(covered & clip);
        painter.setPen(colors.color(QPalette::Text));
        layout.drawCursor(&painter, line_top, cursorPosition(), cursor_width);
    }
}
