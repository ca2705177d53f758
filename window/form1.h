#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class DiagonalLine;
class ResultField;

// The converter window: a decimal value and an accuracy in, a numerator and
// a denominator out, set apart by a slash. Its widgets keep the names, and
// its layout the twips, the form was designed with; the tests find the
// widgets by those names.
class Form1 : public QWidget {
    Q_OBJECT

public:
    explicit Form1(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void cmdConvert_Click();
    void cmdExit_Click();
    void followTheme();
    void fitDesktopFonts();

    QLabel* Label1;
    QLineEdit* txtDecimal;
    QLabel* Label2;
    QLineEdit* txtAccuracy;
    ResultField* txtNumerator;
    DiagonalLine* Line1;
    ResultField* txtDenominator;
    QPushButton* cmdConvert;
    QPushButton* cmdExit;
};
