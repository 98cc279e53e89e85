#pragma once

// Answers modal windows of the code under test from the event loop: the
// action runs on the next window that becomes the active modal widget.

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace testsupport {

inline void onNextModal(std::function<void(QWidget* Modal)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start();
}

// Clicks the button named ButtonName of the next modal window.
inline void clickOnNextModal(const QString& buttonName)
{
    onNextModal([buttonName](QWidget* modal) {
        if (auto* button = modal->findChild<QAbstractButton*>(buttonName)) {
            button->click();
            return;
        }
        ADD_FAILURE() << "no button " << buttonName.toStdString() << " on the modal window";
        modal->close();
    });
}

// Deletes the windows whose deletion was deferred (DestroyForm, free-on-close).
inline void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace testsupport
