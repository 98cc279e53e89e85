#include "core/data/Config.h"

#include "core/data/DatabaseFailure.h"
#include "core/data/SDM.h"
#include "core/data/SQLLiterals.h"
#include "core/logs/SQLMonitor.h"
#include "core/messages/MessageDialogs.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/KrvUtils.h"
#include "core/windows/StatusText.h"
#include "platform/db/DbError.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/stop/SilentAbort.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QThread>

namespace {

QString programWord(const QString& progName)
{
    return progName.isEmpty() ? ProgramName : progName;
}

QString rowCondition(const QString& word, const QString& section, const QString& key)
{
    return QStringLiteral(" WHERE PROGNAME=") + QuotedSQL(word) + QStringLiteral(" AND SECTIONSTR=") +
           QuotedSQL(section) + QStringLiteral(" AND KEYNAME=") + QuotedSQL(key);
}

QString insertValues(const QString& word, const QString& section, const QString& key, const QString& value)
{
    return QStringLiteral(" (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES (") + QuotedSQL(word) + u',' +
           QuotedSQL(section) + u',' + QuotedSQL(key) + u',' + QuotedSQL(value) + u')';
}

QString errorText(const std::exception& error)
{
    if (const auto* dbError = dynamic_cast<const db::DbError*>(&error)) return DatabaseFailureText(*dbError);
    return QString::fromUtf8(error.what());
}

// A write error of a single WriteConfig: a cause of the file's state once, any other error as it is.
void showWriteError(const std::exception& error)
{
    if (const auto* dbError = dynamic_cast<const db::DbError*>(&error);
        dbError && ReportDatabaseFailure(*dbError))
        return;
    ShowMsg(errorText(error));
}

TConfigWriteGroup* activeGroup = nullptr;

// Between two attempts on a database held by another program: the windows repaint, the input waits.
void waitForBusyDatabase()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    QThread::msleep(50);
}

// The embedded engine reads every row through one kept statement, its values
// bound; SQL Server is sent the row's own text.
const QString BoundRowRead = QStringLiteral(
    "SELECT SECTIONSTR,KEYNAME,VALUESTR FROM CONFIG WHERE PROGNAME=? AND SECTIONSTR=? AND KEYNAME=?");

db::ResultSet selectRow(const QString& word, const QString& section, const QString& key)
{
    db::Connection& connection = *FSDM->DB;
    if (connection.dialect().kind() == db::SqlDialect::Kind::Sqlite)
        return connection.query(BoundRowRead, {word, section, key});
    return connection.query(QStringLiteral("SELECT SECTIONSTR,KEYNAME,VALUESTR FROM CONFIG") +
                            rowCondition(word, section, key));
}

// The stored value, or nullopt when the row is missing. Throws on a database error.
std::optional<QString> selectStoredValue(const QString& word, const QString& section, const QString& key)
{
    const db::ResultSet found = selectRow(word, section, key);
    if (found.rows.empty()) return std::nullopt;
    return found.rows[0][2].toString();
}

// The default of a missing row, inserted only while the row is still missing
// (another program may read the same key at the same time).
QString insertDefaultSql(const QString& word, const QString& section, const QString& key,
                         const QString& value)
{
    return QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) SELECT ") +
           QuotedSQL(word) + u',' + QuotedSQL(section) + u',' + QuotedSQL(key) + u',' + QuotedSQL(value) +
           QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM CONFIG") + rowCondition(word, section, key) +
           u')';
}

// Inserts the default of a missing row; false (and the error in the status bar) on failure.
// A database another program holds is not waited for: the read goes on with the default.
bool insertDefaultRow(const QString& word, const QString& section, const QString& key, const QString& value)
{
    try {
        if (FSDM->DB->executeUnlessBusy(insertDefaultSql(word, section, key, value))) return true;
        SetStatusText(QStringLiteral("Config tablosuna yazilamadi: veritabani baska bir programda"), 0);
        return false;
    } catch (const std::exception& error) {
        SetStatusText(QStringLiteral("Config tablosuna yazilamadi: ") + errorText(error), 0);
        return false;
    }
}

// DELETE and INSERT as one unit: a failed insert leaves the old row in place.
void replaceRow(const QString& word, const QString& section, const QString& key, const QString& value)
{
    db::Connection& connection = *FSDM->DB;
    const bool ownTransaction = !connection.inTransaction();
    if (ownTransaction) connection.beginTransaction();
    try {
        connection.execute(QStringLiteral("DELETE FROM [CONFIG]") + rowCondition(word, section, key));
        connection.execute(QStringLiteral("INSERT INTO [CONFIG]") + insertValues(word, section, key, value));
        if (ownTransaction) connection.commit();
    } catch (...) {
        if (ownTransaction && connection.inTransaction()) {
            try {
                connection.rollback();
            } catch (const std::exception&) {
                // The original error is the one to show.
            }
        }
        throw;
    }
}

} // namespace

QString ReadConfigEx(const QString& Section, const QString& Key, const QString& Default,
                     const QString& ProgName)
{
    if (!FSDM) return Default;
    QString value;
    if (FindCachedConfig(Section, Key, value)) return value;
    CreateConfigCache();

    const QString word = programWord(ProgName);
    try {
        const std::optional<QString> stored = selectStoredValue(word, Section, Key);
        if (stored) {
            value = *stored;
        } else {
            // Not cached when the row could not be stored: the next read tries again.
            if (!insertDefaultRow(word, Section, Key, Default)) return Default;
            value = Default;
        }
    } catch (const stop::SilentAbort&) {
        throw; // the connection's dialog ended the action (or the run): nothing after it runs
    } catch (const std::exception&) {
        // A passing database fault must not stick for the run: the default, uncached.
        return Default;
    }
    if (ShowConfigReads && SQLMonitorActive) {
        // Passwords kept in CONFIG (the mail account's) never reach the monitor.
        const bool secret = Key.contains(QLatin1String("Password"), Qt::CaseInsensitive) ||
                            Key.contains(QLatin1String("Şifre"), Qt::CaseInsensitive);
        SQLMonitorAdd(Section + QStringLiteral(" : ") + Key + QStringLiteral(" : ") +
                          (secret ? QStringLiteral("***") : value),
                      false);
    }
    CacheConfigValue(Section, Key, value);
    return value;
}

QString ReadConfig(const QString& Section, const QString& Key, const QString& Default,
                   const QString& ProgName)
{
    return ReadConfigEx(Section, Key, Default, ProgName);
}

void WriteConfigEx(const QString& Section, const QString& Key, const QString& Value, const QString& ProgName)
{
    RemoveCachedConfig(Section, Key);
    if (TConfigWriteGroup* group = TConfigWriteGroup::Active()) {
        replaceRow(programWord(ProgName), Section, Key, Value);
        group->AddWritten(Section, Key, Value);
        return;
    }
    try {
        if (!FSDM) throw std::logic_error("Veri modülü oluşturulmadı; ayar yazılamadı.");
        replaceRow(programWord(ProgName), Section, Key, Value);
    } catch (const stop::SilentAbort&) {
        throw; // the connection's own dialog has spoken
    } catch (const std::exception& error) {
        showWriteError(error);
        return;
    }
    CacheConfigValue(Section, Key, Value);
}

TConfigWriteGroup::TConfigWriteGroup()
{
    if (!FSDM) throw std::logic_error("Veri modülü oluşturulmadı; ayar yazılamadı.");
    if (activeGroup) throw std::logic_error("a configuration write group is already open");
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (gui) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto reset = qScopeGuard([gui] {
        if (gui) QGuiApplication::restoreOverrideCursor();
    });
    FSDM->DB->beginWriteTransaction(BusyWaitMs, waitForBusyDatabase);
    activeGroup = this;
}

TConfigWriteGroup::~TConfigWriteGroup()
{
    activeGroup = nullptr;
    if (FDone || !FSDM->DB->inTransaction()) return;
    try {
        FSDM->DB->rollback();
    } catch (const std::exception&) {
        // The error that ended the group is the one its owner reports.
    }
}

void TConfigWriteGroup::Commit()
{
    FSDM->DB->commit();
    FDone = true;
    activeGroup = nullptr;
    for (const TWritten& written : FWritten)
        CacheConfigValue(written.Section, written.Key, written.Value);
}

TConfigWriteGroup* TConfigWriteGroup::Active()
{
    return activeGroup;
}

void TConfigWriteGroup::AddWritten(const QString& Section, const QString& Key, const QString& Value)
{
    FWritten.append({Section, Key, Value});
}

void WriteConfig(const QString& Section, const QString& Key, const QString& Value)
{
    WriteConfigEx(Section, Key, Value, ProgramName);
}

QString ComputerSection(const QString& Section)
{
    return GetComputerNameStr() + u'-' + Section;
}

QString ReadComputerConfig(const QString& Section, const QString& Key, const QString& Default)
{
    return ReadConfig(ComputerSection(Section), Key, Default);
}

void WriteComputerConfig(const QString& Section, const QString& Key, const QString& Value)
{
    const QString section = ComputerSection(Section);
    WriteConfig(section, Key, Value);
    RemoveCachedConfig(section, Key);
}
