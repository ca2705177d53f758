// The least window of Morvane's kind: two line edits and two buttons in a
// window of Morvane's size, in the desktop's font. bench/window-start.sh
// times Morvane's start against it.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Minimal window");
    window.setFixedSize(402, 114);
    (new QLineEdit("0", &window))->setGeometry(120, 8, 177, 19);
    (new QLineEdit("0.001", &window))->setGeometry(120, 32, 177, 19);
    (new QPushButton("Convert", &window))->setGeometry(312, 16, 73, 33);
    (new QPushButton("Exit", &window))->setGeometry(312, 64, 73, 33);
    window.show();
    return app.exec();
}
