#pragma once

#include <QApplication>

namespace ui {

// The program's application object: notify swallows SilentAbort and shows any
// other exception through the UI services; the window that raised it stays open.
class Application : public QApplication
{
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Shows an exception that escaped an event handler (not SilentAbort).
    static void showException(const std::exception& e);
};

} // namespace ui
