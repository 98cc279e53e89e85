/*
 * Writes a timed, redacted line at the top of a memo that is looked up by object name in the main
 * window on each call. The current tab decides the memo, so a line whose tab is not in front is
 * dropped, not kept for later. Redaction comes after the visibility check, so its cost falls only
 * on lines that will be shown.
 */
#include "core/logs/SQLMonitor.h"

#include "core/logs/SecretRedaction.h"
#include "core/windows/FormClasses.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTime>

namespace {

constexpr int MaxMonitorLines = 5000;

// The memo of the main window that takes the line, or nullptr.
QWidget* MonitorMemo(bool IsError)
{
    QWidget* main = ApplicationMainForm();
    if (!main) return nullptr;
    const auto* pages = main->findChild<QTabWidget*>(QStringLiteral("PCMain"));
    // Without the page control, errors and statements share one memo.
    if (!pages) return main->findChild<QWidget*>(QStringLiteral("mmoSQL"));
    if (pages->currentIndex() == 0 && !IsError) return main->findChild<QWidget*>(QStringLiteral("mmoSQL"));
    if (pages->currentIndex() == 1 && IsError)
        return main->findChild<QWidget*>(QStringLiteral("mmoSQLError"));
    return nullptr;
}

template <class Memo> void InsertFirstLine(Memo* memo, const QString& Line)
{
    if (memo->document()->blockCount() > MaxMonitorLines) memo->clear();
    // A cursor of its own leaves the user's cursor and selection in the memo alone.
    QTextCursor cursor(memo->document());
    cursor.movePosition(QTextCursor::Start);
    cursor.insertText(memo->document()->isEmpty() ? Line : Line + QLatin1Char('\n'));
}

} // namespace

void SQLMonitorAdd(const QString& Text, bool IsError)
{
    if (!SQLMonitorActive) return;
    QWidget* memo = MonitorMemo(IsError);
    if (!memo || !memo->isVisible()) return;
    const QString line = QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")) +
                         QStringLiteral(" : ") + RedactSecrets(Text);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(memo))
        InsertFirstLine(plain, line);
    else if (auto* rich = qobject_cast<QTextEdit*>(memo))
        InsertFirstLine(rich, line);
}
