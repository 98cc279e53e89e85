#include "platform/ui/FocusChain.h"

#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace ui {

namespace {

bool takesTabFocus(const QWidget* Candidate, const QWidget* Window)
{
    return !Candidate->focusProxy() && (Candidate->focusPolicy() & Qt::TabFocus) &&
           Candidate->isVisibleTo(Window) && Candidate->isEnabled() && Candidate->window() == Window;
}

} // namespace

bool focusNextOutside(QWidget* Container, bool Next)
{
    QWidget* window = Container->window();
    for (QWidget* candidate = Container;;) {
        candidate = Next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (!candidate || candidate == Container) return false;
        if (Container->isAncestorOf(candidate) || !takesTabFocus(candidate, window)) continue;
        candidate->setFocus(Next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
}

void hideTabBar(QTabWidget* Pages)
{
    Pages->tabBar()->hide();
    Pages->tabBar()->setFocusPolicy(Qt::NoFocus);
}

} // namespace ui
