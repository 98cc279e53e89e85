/*
 * Decides which reports a user group may see by loading the report tree into a hash and passing
 * hidden marks down from parent to child. Load reads the rows with one query and feeds them to
 * AddRow; IsVisible then asks a set of hidden keys that HiddenKeys builds on first need and AddRow
 * discards. Rows, parents and questions go through KeyOf, so different spellings of one GUID meet
 * in the same key.
 */
#include "reporting/tool/definition/ReportTreeRights.h"

#include "platform/db/Connection.h"
#include "platform/db/GuidText.h"
#include "platform/db/backends/ResultSet.h"
#include "platform/db/sql/SqlDialect.h"
#include "reporting/tool/definition/Report.Designer.h"

#include <algorithm>

QString ReportToolTable(const db::Connection& Cnn, const QString& ADatabaseName, const QString& Table)
{
    // Two dots leave the schema out, so SQL Server uses the default one.
    if (Cnn.dialect().kind() == db::SqlDialect::Kind::SqlServer)
        return ADatabaseName + QStringLiteral("..") + Table;
    return Table;
}

TReportTreeRights TReportTreeRights::Load(db::Connection& Cnn, const QString& ADatabaseName,
                                          const QString& AUserG)
{
    const QString Reports = ReportToolTable(Cnn, ADatabaseName, QStringLiteral("RT_REPORTS"));
    const QString Rights = ReportToolTable(Cnn, ADatabaseName, QStringLiteral("RT_USERRIGHTS"));
    // The table names are joined into the text because SQL cannot bind identifiers; the group code
    // is bound. A report without a matching rights row gets 0 and is not hidden by itself.
    const db::ResultSet Result = Cnn.query(
        QStringLiteral("SELECT R.[GUID], R.MASTERGUID, CASE WHEN R.REPORTID IN (SELECT UR.REPORTID FROM ") +
            Rights +
            QStringLiteral(" UR WHERE UR.USERCODE = ? AND UR.RIGHTS < 1) THEN 1 ELSE 0 END AS HIDDEN FROM ") +
            Reports + QStringLiteral(" R"),
        {AUserG});
    TReportTreeRights TreeRights;
    TreeRights.FRows.reserve(Result.rows.size());
    for (const db::RowStore::RowRef Row : Result.rows)
        TreeRights.AddRow(Row[0].toString(), Row[1].toString(), Row[2].toInt() > 0);
    return TreeRights;
}

QString TReportTreeRights::GuidKey(const QString& Text)
{
    // The stored form (braced, upper case) is its own key: no parsing per row.
    const bool Stored = Text.size() == 38 && Text.front() == u'{' && Text.back() == u'}' &&
                        std::none_of(Text.cbegin(), Text.cend(), [](QChar C) { return C.isLower(); });
    if (Stored) return Text;
    const QUuid Guid = db::parseGuidText(Text);
    return Guid.isNull() ? Text.trimmed().toUpper() : db::guidText(Guid);
}

// The same equality as GuidKey's texts, without making the braced text of a GUID.
TReportTreeRights::TKey TReportTreeRights::KeyOf(const QString& Text)
{
    // An empty parent gives the default key, which ends the walk unless a row has an empty GUID
    // itself.
    if (Text.isEmpty()) return {};
    if (const QUuid Guid = db::parseGuidText(Text); !Guid.isNull()) return {Guid, {}};
    return {QUuid(), Text.trimmed().toUpper()};
}

void TReportTreeRights::AddRow(const QString& Guid, const QString& MasterGuid, bool Hidden)
{
    // A repeated GUID merges into one row: the last parent wins, while a hidden mark once set
    // stays.
    TRow& Row = FRows[KeyOf(Guid)];
    Row.Parent = KeyOf(MasterGuid);
    Row.Hidden = Row.Hidden || Hidden;
    FAnyHidden = FAnyHidden || Hidden;
    // The cached set no longer fits the rows, so the next question builds it again.
    FHiddenKeys.reset();
}

bool TReportTreeRights::IsVisible(const QString& Guid) const
{
    // With no hidden row in the table, nothing can be inherited and the walk is saved.
    return !FAnyHidden || !HiddenKeys().contains(KeyOf(Guid));
}

const QSet<TReportTreeRights::TKey>& TReportTreeRights::HiddenKeys() const
{
    if (FHiddenKeys) return *FHiddenKeys;
    FHiddenKeys.emplace();
    // Clears the answers of an earlier walk, which later rows may have changed.
    for (TRow& Row : FRows)
        Row.State = TState::Unknown;
    // Each row is walked once: a walk up the parents ends at a hidden row, at a
    // row already decided, at a missing parent (the top) or where a loop of
    // parents closes; every row it passed shares that answer.
    QList<QHash<TKey, TRow>::iterator> Path;
    // The iterators kept in Path stay valid because the walk changes states but inserts no rows.
    for (auto Start = FRows.begin(); Start != FRows.end(); ++Start) {
        if (Start->State != TState::Unknown) continue;
        Path.clear();
        TState Answer = TState::Shown;
        // Take C below B below A, with A hidden. Starting at C, the path collects C, B and A and
        // stops as hidden, so all three keys enter the set. Starting at B later ends at once.
        for (auto It = Start; It != FRows.end(); It = FRows.find(It->Parent)) {
            if (It->State == TState::Shown || It->State == TState::Hidden) {
                Answer = It->State;
                break;
            }
            // Meeting a row of the current path means the parents form a loop. None of its rows
            // was hidden, or the walk would have stopped there, so the answer stays Shown.
            if (It->State == TState::Walking) break;
            It->State = TState::Walking;
            Path << It;
            if (It->Hidden) {
                Answer = TState::Hidden;
                break;
            }
        }
        for (const auto& It : std::as_const(Path)) {
            It->State = Answer;
            if (Answer == TState::Hidden) FHiddenKeys->insert(It.key());
        }
    }
    return *FHiddenKeys;
}

bool ReportVisibleForGroup(db::Connection& Cnn, const QString& ADatabaseName, const QString& AUserG,
                           const QString& ReportGuid)
{
    // Reads the whole tree for a single answer; for many reports, load once and ask IsVisible
    // repeatedly.
    return TReportTreeRights::Load(Cnn, ADatabaseName, AUserG).IsVisible(ReportGuid);
}
