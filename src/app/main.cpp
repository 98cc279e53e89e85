// Program block: brings up the application and its main window.
#include "platform/ui/Application.h"

#include <QWidget>

int main(int argc, char** argv)
{
    ui::Application app(argc, argv);
    // Placeholder until the main window lands.
    QWidget mainWindow;
    mainWindow.setWindowTitle(QStringLiteral("Korvana Otel Yönetim Sistemi"));
    mainWindow.show();
    return app.exec();
}
