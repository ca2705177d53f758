#include <QApplication>

#include "form1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Ties the window to its desktop entry (the Wayland app id).
    QGuiApplication::setDesktopFileName("org.morvane.Morvane");
    Form1 window;
    window.show();
    return app.exec();
}
