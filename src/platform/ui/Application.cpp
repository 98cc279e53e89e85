#include "platform/ui/Application.h"

#include "platform/ui/SilentAbort.h"
#include "platform/ui/UiServices.h"

namespace ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const SilentAbort&) {
        // The action was stopped after its own message; nothing more to say.
    } catch (const std::exception& e) {
        showException(e);
    } catch (...) {
        uiServices().message(MessageKind::Error, QStringLiteral("Beklenmeyen bir hata oluştu."));
    }
    return false;
}

void Application::showException(const std::exception& e)
{
    uiServices().message(MessageKind::Error, QString::fromUtf8(e.what()));
}

} // namespace ui
