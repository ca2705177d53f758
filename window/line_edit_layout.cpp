/*
 * Lays the field's text out again as one line, once, then shifts it so its cursor meets the
 * field's own.
 */
#include "line_edit_layout.h"

#include <QLineEdit>
#include <QTextOption>

LineEditLayout::LineEditLayout(const QLineEdit* field) : layout_(field->displayText(), field->font(), field) {
    QTextOption option = layout_.textOption();
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout_.setTextOption(option);
    layout_.beginLayout();
    line_ = layout_.createLine();
    layout_.endLayout();
    // QLineEdit reports its cursor as a box that starts 5 pixels left of it.
    const QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // A box at 35 with the cursor 100 into the line gives -60: text scrolled 60 pixels left.
    origin_ = cursor.x() + 5 - qRound(line_.cursorToX(field->cursorPosition()));
}

// Negative for positions scrolled off the left edge.
qreal LineEditLayout::x(qsizetype position) const { return origin_ + line_.cursorToX(int(position)); }

void LineEditLayout::drawCursor(QPainter* painter, int top, qsizetype position, int width) const {
    layout_.drawCursor(painter, QPointF(origin_, top), int(position), width);
}
