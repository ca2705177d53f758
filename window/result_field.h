#pragma once

#include <QLineEdit>

// A result: a borderless, still editable field on the active-border colour,
// with digits readable on it in every theme. A number longer than the field
// is offered whole on hovering, as it is to screen readers with any field's
// text, and the field marks each edge past which digits are hidden.
class ResultField : public QLineEdit {
    Q_OBJECT

public:
    explicit ResultField(QWidget* parent);

    // Shows a result's text, from its leading digits.
    void showResult(const QString& text);

    // Takes its colours, and its tooltip's, afresh from the theme's palette.
    void followTheme(const QPalette& theme);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintHiddenDigitMarks();
};
