/*
 * Writes a text into one panel of the status bar on whichever main windows exist, finding window,
 * bar and label by object name and position on each call.
 */
#include "core/windows/StatusText.h"

#include "core/state/ProgramGlobals.h"
#include "core/windows/FormClasses.h"

#include <QLabel>
#include <QWidget>

QLabel* StatusPanel(QWidget* StatusBar, int PanelIndex)
{
    if (!StatusBar || PanelIndex < 0) return nullptr;
    // Labels nested deeper in the bar are not counted as panels. With two panels, index 2 gives
    // nullptr.
    const QList<QLabel*> panels = StatusBar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    return PanelIndex < panels.size() ? panels.at(PanelIndex) : nullptr;
}

void SetStatusText(const QString& Text, int PanelIndex)
{
    try {
        const QString text = (PanelIndex == 0 && MultiLanguage) ? QString() : Text;
        for (const QString& name : {QStringLiteral("FMain"), QStringLiteral("FMainS")}) {
            QWidget* window = FindApplicationWindow(name);
            QWidget* bar = window ? window->findChild<QWidget*>(QStringLiteral("SB")) : nullptr;
            if (QLabel* panel = StatusPanel(bar, PanelIndex)) {
                panel->setText(text);
                // Paints at once, so the text appears even while the caller keeps the event loop
                // busy.
                panel->repaint();
            }
        }
    } catch (...) {
        // A missing window, bar or panel never breaks the caller.
    }
}
