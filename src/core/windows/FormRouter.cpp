/*
 * Opens a window by class name for one modal run. The window is built before the rights check
 * because the rights are looked up by its caption. A refused window, or one that is no dialog, is
 * freed without being shown.
 */
#include "core/windows/FormRouter.h"

#include "core/SDM.h"
#include "core/messages/MessageDialogs.h"
#include "core/security/Rights.h"
#include "core/windows/FormClasses.h"

#include <QDialog>
#include <QTabWidget>

namespace {

bool mayOpen(const QWidget& Form, int PageIndex)
{
    // With rights switched off every window may open.
    if (!RightsActive || Form.objectName().compare(QLatin1String("FLogin"), Qt::CaseInsensitive) == 0)
        return true;
    const QString caption = Form.windowTitle();
    const QString user = FSDM ? FSDM->UserG : QString();
    return PageIndex != 0 ? HasEditRight(user, caption) : HasListRight(user, caption);
}

} // namespace

int ShowFormWithRight(const QString& FormClass, QWidget*& Form, int PageIndex, QObject* Sender)
{
    Q_UNUSED(Sender);
    Form = CreateFormOfClass(FormClass);
    if (!Form) {
        ShowWarning(QStringLiteral("%1 is not registered").arg(FormClass));
        return 0;
    }
    if (auto* pages = Form->findChild<QTabWidget*>(QStringLiteral("PC"))) pages->setCurrentIndex(PageIndex);
    int result = 0;
    auto* dialog = qobject_cast<QDialog*>(Form);
    if (!mayOpen(*Form, PageIndex))
        ShowMsg(FormOpenRefusalMessage(Form->windowTitle(), true));
    else if (dialog)
        result = dialog->exec();
    DestroyForm(Form);
    // Clears the caller's pointer, since the window is deleted later from the event loop.
    Form = nullptr;
    return result;
}
