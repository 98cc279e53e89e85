/*
 * Collects timing lines in memory, each giving the time since the first entry and the time since
 * the one before. A clock kept for the whole run links the calls: every entry moves its previous
 * time forward. A change of active window is noted first, so its line stands above the entry that
 * noticed it.
 */
#include "core/logs/TimingTrace.h"

#include "platform/text/DelphiFormat.h"
#include "platform/text/FormatSettings.h"

#include <QApplication>
#include <QDateTime>
#include <QPointer>
#include <QWidget>

namespace {

constexpr int ActiveWindowKind = 3;
constexpr int TextWidth = 30;
constexpr double MillisecondsPerDay = 24.0 * 60 * 60 * 1000;

struct TraceClock
{
    bool started = false;
    QDateTime start;
    QDateTime previous;
    // Turns null when the window is destroyed, so a new window at the same address still counts as
    // a change.
    QPointer<QWidget> activeWindow;
};

TraceClock& traceClock()
{
    static TraceClock clock;
    return clock;
}

QString clockTime(const QString& format, const QDateTime& value)
{
    return text::formatDateTime(format, value, text::FormatSettings::turkish());
}

void noteActiveWindowChange(TraceClock& clock)
{
    QWidget* active = QApplication::activeWindow();
    if (active == clock.activeWindow) return;
    // Remembered even when no window is active, so coming back to the same window adds a line
    // again.
    clock.activeWindow = active;
    if (active)
        TraceLines().append(
            {active->objectName() + QStringLiteral(" - ") + active->windowTitle(), ActiveWindowKind});
}

} // namespace

QList<TTraceLine>& TraceLines()
{
    static QList<TTraceLine> lines;
    return lines;
}

void SureLogla(const QString& Text, int Kind)
{
    if (!TraceActive) return;
    TraceClock& clock = traceClock();
    noteActiveWindowChange(clock);
    const QDateTime now = QDateTime::currentDateTime();
    if (!clock.started) {
        clock.started = true;
        clock.start = now;
        clock.previous = now;
    }
    const qint64 sinceStartMs = clock.start.msecsTo(now);
    // Seconds do not roll over into minutes: 61005 ms reads "61 sn 5 sl".
    const qint64 seconds = sinceStartMs / 1000;
    const qint64 milliseconds = sinceStartMs - seconds * 1000;
    // As a fraction of a day, which the formatting below turns back into a time: 1500 ms shows as
    // 00:00:01.500.
    const double lostTime = clock.previous.msecsTo(now) / MillisecondsPerDay;

    const QString line =
        Text.leftJustified(TextWidth, u' ') + u'~' +
        clockTime(QStringLiteral("HH:MM:ss.zzz"), clock.previous) + u'/' +
        clockTime(QStringLiteral("HH:MM:ss.zzz"), now) + QStringLiteral(" ~ Süre: ") +
        QString::number(seconds) + QStringLiteral(" sn ") + QString::number(milliseconds) +
        QStringLiteral(" sl   Kayıp Süre : ") +
        text::formatDateTime(QStringLiteral("hh:nn:ss.zzz"), lostTime, text::FormatSettings::turkish());
    TraceLines().append({line, Kind});
    clock.previous = now;
}

void SureLoglaStd(const QString& Text)
{
    SureLogla(Text, 1);
}
