#pragma once

#include <QTextLayout>

class QLineEdit;
class QPainter;

// The line of a field's text as the field shows it (its stars, in password
// mode), lays it out and has scrolled it: where each position of the text
// lies, in the field's own coordinates.
class LineEditLayout {
public:
    explicit LineEditLayout(const QLineEdit* field);

    // The x of the edge before a position of the text, 0 to its length.
    qreal x(qsizetype position) const;

    // Draws a cursor at a position as QLineEdit draws its own, with its line
    // at that top.
    void drawCursor(QPainter* painter, int top, qsizetype position, int width) const;

private:
    QTextLayout layout_;
    QTextLine line_;
    qreal origin_ = 0;
};
