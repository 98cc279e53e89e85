#include "core/windows/WaitForms.h"

#include "core/windows/FormClasses.h"
#include "core/windows/LoadingForm.h"
#include "core/messages/Translate.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

namespace {

const QString WaitFormName = QStringLiteral("FBekle");
const QString WaitFormClass = QStringLiteral("TFBekle");

void setScreenCursor(Qt::CursorShape shape)
{
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(shape);
    else
        QApplication::setOverrideCursor(shape);
}

void setWaitText(QWidget* form, const QString& text)
{
    if (auto* label = form->findChild<QLabel*>(QStringLiteral("Lmsg"))) {
        label->setText(text);
        label->repaint();
    }
}

} // namespace

void HourglassOn()
{
    setScreenCursor(Qt::WaitCursor);
}

void HourglassOff()
{
    setScreenCursor(Qt::ArrowCursor);
    TFLoadingForm::CloseWait();
}

void ShowWaitForm(const QString& Text)
{
    try {
        QWidget* form = FindApplicationWindow(WaitFormName);
        if (!form) {
            form = CreateFormOfClass(WaitFormClass);
            if (!form)
                return;
            form->setObjectName(WaitFormName);
        }
        form->show();
        setWaitText(form, Translate(Text, tkScreenText));
    } catch (...) {
        // A wait window never breaks its caller.
    }
}

void UpdateWaitForm(const QString& Text)
{
    try {
        if (QWidget* form = FindApplicationWindow(WaitFormName))
            setWaitText(form, Text);
    } catch (...) {
    }
}

void HideWaitForm()
{
    try {
        DestroyForm(FindApplicationWindow(WaitFormName));
        HourglassOff();
    } catch (...) {
    }
}
