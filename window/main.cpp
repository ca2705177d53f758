#include <QAccessible>
#include <QApplication>

#include "accessible_field.h"
#include "form1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Screen readers read every field through the program's own interface.
    QAccessible::installFactory(&AccessibleField::create);
    // Ties the window to its desktop entry (the Wayland app id).
    QGuiApplication::setDesktopFileName("org.morvane.Morvane");
    Form1 window;
    window.show();
    return app.exec();
}
