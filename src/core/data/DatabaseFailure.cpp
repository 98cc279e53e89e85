/*
 * Turns a db::DbError into the text an operator reads and decides where that text appears. The
 * text is built from the error's kind and file path, and a kind without an explanation falls back
 * to the engine's own words. The reporting functions share one set of causes already seen, which
 * sends a repeated failure to the status bar instead of another dialog. Their boolean result tells
 * the caller whether the error has been dealt with or is still its own to report.
 */
#include "core/data/DatabaseFailure.h"

#include "core/messages/MessageDialogs.h"
#include "core/util/TextUtils.h"
#include "core/windows/StatusText.h"
#include "platform/db/DbError.h"

#include <QDir>
#include <QSet>

namespace {

QString shownPath(const db::DbError& error)
{
    return ShortenedForMessage(QDir::toNativeSeparators(error.filePath()));
}

// "Veritabanı dosyası" with the file's name, or "Veritabanı" when it is not known.
QString databaseNamed(const db::DbError& error)
{
    if (error.filePath().isEmpty()) return QStringLiteral("Veritabanı");
    return QStringLiteral("Veritabanı dosyası (%1)").arg(shownPath(error));
}

QString checkCommand(const db::DbError& error)
{
    const QString file = error.filePath().isEmpty() ? QStringLiteral("DB/KORVANA.db") : shownPath(error);
    return QStringLiteral("sqlite3 -readonly \"%1\" -cmd '.load ./korvana_sqlite' 'PRAGMA integrity_check'")
        .arg(file);
}

// " bozuk.", or what the file is when it is no database at all.
QString damage(const db::DbError& error)
{
    if (!db::isNotADatabase(error)) return QStringLiteral(" bozuk.");
    return QStringLiteral(
        " bir SQLite veritabanı değil (başı bozulmuş ya da eski bir Access dosyası olabilir).");
}

// An empty result is the signal DatabaseFailureText uses to fall back to the engine's text, so a
// new kind needs a case here to be explained.
QString explanation(const db::DbError& error)
{
    switch (error.kind()) {
    case db::DbErrorKind::Busy:
        return databaseNamed(error) + QStringLiteral(" başka bir program tarafından kullanılıyor.");
    case db::DbErrorKind::ReadOnly:
        return databaseNamed(error) + QStringLiteral(" salt okunur; yazılamıyor.");
    case db::DbErrorKind::DiskFull:
        return QStringLiteral("Diskte yer kalmadı; ") + databaseNamed(error) +
               QStringLiteral(" büyüyemiyor.");
    case db::DbErrorKind::Damaged:
        return databaseNamed(error) + damage(error) +
               QStringLiteral(" Program bu çalışmada dosyaya bir şey yazmayacak; dosya olduğu gibi "
                              "bırakıldı. Denetlemek için program klasöründe: ") +
               checkCommand(error);
    default:
        return {};
    }
}

QSet<QString>& reportedCauses()
{
    static QSet<QString> causes;
    return causes;
}

} // namespace

// With an explanation the order is reason, Outcome on its own line, then the engine's text in
// parentheses. Without one, Outcome comes first and the engine's text stands below it without
// parentheses, or alone when Outcome is empty.
QString DatabaseFailureText(const db::DbError& Error, const QString& Outcome)
{
    const QString detail = ShortenedForMessage(Error.text(), 300);
    const QString reason = explanation(Error);
    if (reason.isEmpty()) return Outcome.isEmpty() ? detail : Outcome + u'\n' + detail;
    QString text = reason;
    if (!Outcome.isEmpty()) text += u'\n' + Outcome;
    return text + QStringLiteral("\n(") + detail + u')';
}

void ShowDatabaseFailure(const db::DbError& Error, const QString& Outcome)
{
    ShowMsg(DatabaseFailureText(Error, Outcome));
}

bool ReportDatabaseFailure(const db::DbError& Error)
{
    if (!db::isFileStateKind(Error.kind())) return false;
    // Kind and path together form the key, so the same kind on a second file, or a second kind on
    // the same file, still gets its own dialog.
    const QString cause = QString::number(int(Error.kind())) + u'|' + Error.filePath();
    const QString text = DatabaseFailureText(Error);
    if (reportedCauses().contains(cause)) {
        SetStatusText(text, 0);
        return true;
    }
    // The cause is recorded before the dialog opens, so a repeat that arrives while the message is
    // still up goes to the status bar and does not stack a second dialog.
    reportedCauses().insert(cause);
    ShowMsg(text);
    return true;
}

bool ReportDatabaseException(const std::exception& Error)
{
    // The pointer form of dynamic_cast gives null for an exception of another type, which makes
    // the result false without throwing.
    const auto* dbError = dynamic_cast<const db::DbError*>(&Error);
    return dbError && ReportDatabaseFailure(*dbError);
}

void ForgetReportedDatabaseFailures()
{
    reportedCauses().clear();
}
