/*
 * Gives long jobs their waiting signs: the override cursor and a wait window that is looked up by
 * object name on each call, so no pointer to it is kept. HideWaitForm ends in HourglassOff, which
 * also releases one caller of TFLoadingForm.
 */
#include "core/windows/WaitForms.h"

#include "core/messages/Translate.h"
#include "core/windows/FormClasses.h"
#include "core/windows/LoadingForm.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

namespace {

const QString WaitFormName = QStringLiteral("FBekle");
const QString WaitFormClass = QStringLiteral("TFBekle");

void setScreenCursor(Qt::CursorShape shape)
{
    // Replacing the current override keeps the cursor stack from growing, so repeated HourglassOn
    // calls need no matching number of restores.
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

SqlWaitCursor::SqlWaitCursor()
    : m_active(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
{
    // This one pushes a cursor and the destructor pops it, so nested scopes bring back the cursor
    // that was there before. m_active keeps the two calls paired.
    if (m_active) QGuiApplication::setOverrideCursor(Qt::BusyCursor);
}

SqlWaitCursor::~SqlWaitCursor()
{
    if (m_active) QGuiApplication::restoreOverrideCursor();
}

void ShowWaitForm(const QString& Text)
{
    try {
        QWidget* form = FindApplicationWindow(WaitFormName);
        if (!form) {
            form = CreateFormOfClass(WaitFormClass);
            if (!form) return;
            // Later calls find the window by this name; without it each call could create another
            // one.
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
        if (QWidget* form = FindApplicationWindow(WaitFormName)) setWaitText(form, Text);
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
