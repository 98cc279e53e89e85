/*
 * Turns mouse wheel events into arrow key presses through one event filter on the application
 * object. Attach and Detach count their callers: the first call installs the filter and the last
 * one deletes it. The filter remembers the last wheel event it saw, so that one turn passing from
 * a widget up to its parents gives one key press.
 */
#include "forms/list/WheelKeys_p.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

namespace {

class WheelToKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() != QEvent::Wheel || !Watched->isWidgetType()) return false;
        auto* wheel = static_cast<QWheelEvent*>(Event);
        // A wheel event the widget ignores travels on to its parents: translate it once.
        auto* widget = static_cast<QWidget*>(Watched);
        // The address alone could be reused by a later event, so the timestamp must match too, and
        // the widget must be an ancestor of the last receiver. FLast is only compared, never
        // dereferenced.
        const bool travelling = wheel == FLast && wheel->timestamp() == FLastTimestamp && FLastReceiver &&
                                widget != FLastReceiver && widget->isAncestorOf(FLastReceiver);
        FLast = wheel;
        FLastTimestamp = wheel->timestamp();
        FLastReceiver = widget;
        if (travelling) return false;
        const int delta = wheel->angleDelta().y();
        // A purely horizontal turn has no vertical part and gives no key.
        if (delta == 0) return false;
        const Qt::Key key = delta < 0 ? Qt::Key_Down : Qt::Key_Up;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(Watched, &press);
        // False lets the wheel event itself carry on to the widget.
        return false;
    }

private:
    const QEvent* FLast = nullptr;
    quint64 FLastTimestamp = 0;
    QPointer<QWidget> FLastReceiver;
};

int attached = 0;
QPointer<WheelToKeys> filter;

} // namespace

namespace WheelKeys {

void Attach()
{
    // The count rises even without an application object, which keeps later Detach calls balanced.
    if (attached++ == 0 && qApp) {
        filter = new WheelToKeys(qApp);
        qApp->installEventFilter(filter);
    }
}

void Detach()
{
    if (attached == 0 || --attached > 0) return;
    // The filter is a child of qApp; if that has already deleted it, the QPointer is null and the
    // delete does nothing.
    delete filter.data();
}

} // namespace WheelKeys
