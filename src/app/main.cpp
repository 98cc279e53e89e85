// Program block: brings up the application and its main window.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget mainWindow;
    mainWindow.setWindowTitle(QStringLiteral("Korvana Otel Yönetim Sistemi"));
    mainWindow.show();
    return app.exec();
}
