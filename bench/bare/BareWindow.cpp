// The bare reference of the process start benchmark: a Qt program that shows
// one window of the main window's size and, asked to, reports it shown and ends.
#include "platform/ui/StartProbe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(480, 231);
    window.show();
    startprobe::reportShownAndQuitWhenAsked();
    return app.exec();
}
