/*
 * Catches exceptions that get as far as event delivery and ends the run from inside nested modal
 * loops. What notify catches goes to endEscapedException, which sorts it by type and hands
 * standard exceptions to showException. There the installed presenter is asked first and the
 * message service second. The termination functions share two flags and a hook at file level.
 */
#include "platform/ui/Application.h"

#include "platform/stop/SilentAbort.h"
#include "platform/stop/UserError.h"
#include "platform/ui/AccessibleComboBox.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/UiServices.h"

#include <QDialog>
#include <QPointer>

namespace ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    installAccessibleComboBoxes();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // Must stand outside the try block: the count of guarded handlers is then put back only after
    // the exception has been dealt with.
    EventDeliveryScope delivery;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        endEscapedException();
    }
    return false;
}

void endEscapedException()
{
    try {
        // Throws the current exception again to sort it by type. With none being handled this
        // would call std::terminate.
        throw;
    } catch (const stop::SilentAbort&) {
        // The action was stopped after its own message; nothing more to say.
    } catch (const std::exception& e) {
        Application::showException(e);
    } catch (...) {
        uiServices().message(MessageKind::Error, QStringLiteral("Beklenmeyen bir hata oluştu."));
    }
}

namespace {

std::function<bool(const std::exception&)>& exceptionPresenter()
{
    static std::function<bool(const std::exception&)> presenter;
    return presenter;
}

} // namespace

void Application::setExceptionPresenter(std::function<bool(const std::exception&)> presenter)
{
    exceptionPresenter() = std::move(presenter);
}

void Application::showException(const std::exception& e)
{
    if (exceptionPresenter() && exceptionPresenter()(e)) return;
    // A UserError brings its text as a QString; the what() of others is read as UTF-8.
    const auto* userError = dynamic_cast<const stop::UserError*>(&e);
    uiServices().message(MessageKind::Error, userError ? userError->text() : QString::fromUtf8(e.what()));
}

namespace {

bool terminated = false;
bool terminating = false;
std::function<void()> terminateHook;

// Ends the innermost modal loops one after the other.
void endModalLoops()
{
    // The limit of 64 rounds keeps windows that open again and again from holding the loop
    // forever.
    for (int guard = 0; guard < 64; ++guard) {
        // The QPointer turns null if closing deletes the window, which the check after the try
        // block relies on.
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (!modal) return;
        try {
            if (auto* dialog = qobject_cast<QDialog*>(modal.data()))
                dialog->reject();
            else
                modal->close();
        } catch (const std::exception&) {
            // a window that refuses to be cancelled is hidden below
        }
        // Hiding a QDialog also ends its exec loop.
        if (modal && modal->isVisible()) modal->hide();
    }
}

} // namespace

void terminateApplication()
{
    // Set before any window closes, so code that resumes after a modal loop already sees the run
    // as ended.
    terminated = true;
    if (terminating) return; // a window closed here may ask again
    terminating = true;
    endModalLoops();
    terminating = false;
    if (terminateHook)
        terminateHook();
    else
        QCoreApplication::exit(0);
}

bool applicationTerminated()
{
    return terminated;
}

void setTerminateHook(std::function<void()> hook)
{
    terminateHook = std::move(hook);
}

void resetTermination()
{
    terminated = false;
}

} // namespace ui
