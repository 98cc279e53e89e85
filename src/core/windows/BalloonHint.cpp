/*
 * Shows one shared balloon label and hides it again after a while. ShowBalloonHint fills, places
 * and shows the label, then starts the shared timer, whose timeout runs HintTimerTimer. A new hint
 * replaces the one on display, as there is a single label and a single timer.
 */
#include "core/windows/BalloonHint.h"

#include "core/windows/FormClasses.h"
#include "platform/ui/GuardedHandler.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int DefaultHintInterval = 2000;

QString balloonText(const QString& caption, const QString& hint)
{
    // Both texts are escaped, so markup in them shows as plain text. Line breaks are replaced
    // after escaping, or the "<br>" would be escaped too.
    return QStringLiteral("<div style=\"font-size:13px\"><b>") + caption.toHtmlEscaped() +
           QStringLiteral("</b><br>") +
           hint.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) + QStringLiteral("</div>");
}

} // namespace

QLabel* BalloonHintWindow()
{
    // The pointer turns null when the label is deleted, and the next call then builds a new one.
    static QPointer<QLabel> balloon;
    if (!balloon) {
        balloon = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        balloon->setObjectName(QStringLiteral("cxHint"));
        balloon->setTextFormat(Qt::RichText);
        balloon->setWordWrap(true);
        balloon->setMargin(8);
        balloon->setStyleSheet(QStringLiteral(
            "QLabel { background: #ffffe1; border: 1px solid #767676; border-radius: 15px; }"));
    }
    return balloon;
}

QTimer* HintTimer()
{
    static QPointer<QTimer> timer;
    if (!timer) {
        // As a child of the label the timer is deleted with it, so both are created anew together.
        timer = new QTimer(BalloonHintWindow());
        timer->setObjectName(QStringLiteral("HintTimer"));
        timer->setInterval(DefaultHintInterval);
        QObject::connect(timer, &QTimer::timeout, timer, ui::guarded([] { HintTimerTimer(); }));
    }
    return timer;
}

void ShowBalloonHint(int X, int Y, const QString& Caption, int MaxWidth, int Seconds, const QString& Hint)
{
    const QWidget* mainForm = ApplicationMainForm();
    if (X == -1) X = (mainForm ? mainForm->width() : 0) - 220;
    if (Y == -1) Y = (mainForm ? mainForm->height() : 0) - 100;
    QLabel* balloon = BalloonHintWindow();
    balloon->setText(balloonText(Caption, Hint));
    balloon->setMaximumWidth(MaxWidth > 0 ? MaxWidth : QWIDGETSIZE_MAX);
    // The size depends on the text and the maximum width, so both must be set before this.
    balloon->adjustSize();
    balloon->move(X, Y);
    balloon->show();
    QTimer* timer = HintTimer();
    timer->setInterval(Seconds * 1000);
    // Starting a running timer begins its interval again, which gives a new hint its full time.
    timer->start();
}

void HintTimerTimer()
{
    BalloonHintWindow()->hide();
    // The timer is not single-shot and would keep firing without this.
    HintTimer()->stop();
}
