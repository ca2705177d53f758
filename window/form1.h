#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class DiagonalLine;
class ResultField;

// The converter window: a decimal value and an accuracy in, a numerator and
// a denominator out, set apart by a slash.
class Form1 : public QWidget {
    Q_OBJECT

public:
    explicit Form1(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdConvert_Click();
    void cmdExit_Click();
    void followTheme();
    void fitDesktopFonts();
    void takeBackLargerStates();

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
