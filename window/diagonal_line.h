#pragma once

#include <QLineF>
#include <QWidget>

// A straight line between two points of its parent, drawn a given number of
// device pixels wide whatever the screen's scale. It takes neither focus
// nor mouse events, so whatever lies beneath it stays usable.
class DiagonalLine : public QWidget {
    Q_OBJECT

public:
    DiagonalLine(const QLineF& line, int device_pixel_width, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLineF line_;  // in this widget's coordinates
    int device_pixel_width_;
};
