#pragma once

// Answers modal windows of the code under test from the event loop: the
// action runs on the next window that becomes the active modal widget.
//
// No step can hang a test: a step that meets no modal window within its
// timeout fails the test and stops waiting, a modal window its action leaves
// open is rejected after the timeout (and fails the test), and steps still
// waiting when a test ends fail that test (TestMain's listener).

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <functional>
#include <gtest/gtest.h>

namespace testsupport {

inline constexpr int ModalStepTimeoutMs = 10000;

namespace detail {

inline QSet<QTimer*>& pendingModalSteps()
{
    static QSet<QTimer*> steps;
    return steps;
}

inline void endModalStep(QTimer* timer)
{
    pendingModalSteps().remove(timer);
    timer->stop();
    timer->deleteLater();
}

// Rejects Modal when it is still showing after TimeoutMs.
inline void rejectWhenLeftOpen(QWidget* modal, int timeoutMs)
{
    QPointer<QWidget> shown(modal);
    QTimer::singleShot(timeoutMs, modal, [shown, timeoutMs] {
        if (!shown || !shown->isVisible()) return;
        ADD_FAILURE() << "modal window " << shown->metaObject()->className() << " \""
                      << shown->objectName().toStdString() << "\" still open " << timeoutMs
                      << " ms after its step; rejected";
        // The plain dialog's done: a window's own close handling may refuse.
        if (auto* dialog = qobject_cast<QDialog*>(shown.data()))
            dialog->QDialog::done(QDialog::Rejected);
        else
            shown->hide();
    });
}

} // namespace detail

inline void onNextModal(std::function<void(QWidget* Modal)> action, int timeoutMs = ModalStepTimeoutMs)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    detail::pendingModalSteps().insert(timer);
    QElapsedTimer waiting;
    waiting.start();
    QObject::connect(timer, &QTimer::timeout, [timer, action, waiting, timeoutMs] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            if (waiting.elapsed() < timeoutMs) return;
            detail::endModalStep(timer);
            ADD_FAILURE() << "no modal window showed within " << timeoutMs << " ms";
            return;
        }
        detail::endModalStep(timer);
        QPointer<QWidget> shown(modal);
        try {
            action(modal);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "modal step threw: " << e.what();
        } catch (...) {
            ADD_FAILURE() << "modal step threw";
        }
        if (shown && shown->isVisible()) detail::rejectWhenLeftOpen(shown, timeoutMs);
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

// While alive, a modal window that shows fails the test and is rejected: for
// steps that must not open one.
class NoModalExpected
{
public:
    NoModalExpected()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) return;
            ADD_FAILURE() << "unexpected modal window " << modal->metaObject()->className();
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->QDialog::done(QDialog::Rejected);
            else
                modal->hide();
        });
        m_timer.start();
    }
    NoModalExpected(const NoModalExpected&) = delete;
    NoModalExpected& operator=(const NoModalExpected&) = delete;

private:
    QTimer m_timer;
};

// Stops the steps that are still waiting; their number.
inline int cancelPendingModalSteps()
{
    const QSet<QTimer*> steps = detail::pendingModalSteps();
    for (QTimer* timer : steps)
        detail::endModalStep(timer);
    return int(steps.size());
}

// Deletes the windows whose deletion was deferred (DestroyForm, free-on-close).
inline void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace testsupport
