// Writes a picture of the window, as it looks after converting 0.75, to
// the file named on the command line.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "form1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2) return 2;
    Form1 window;
    window.findChild<QLineEdit*>("txtDecimal")->setText("0.75");
    window.findChild<QPushButton*>("cmdConvert")->click();
    window.show();
    return window.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
