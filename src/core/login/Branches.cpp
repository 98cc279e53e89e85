/*
 * Keeps the signed-in user's branch state in program globals and builds the SQL conditions that
 * narrow rows by branch. ApplyUserBranchState resets the state, copies the code lists from the
 * user row, resolves the user's own branch and then, for module 16, derives the filters from both.
 * BranchFilterSQL, LikeFilterSQL and BranchNames turn comma lists into SQL text, so values are
 * quoted and column names checked before they are joined in.
 */
#include "core/login/Branches.h"

#include "core/data/SDM.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "core/helpers/CheckListChoice.h"
#include "core/messages/MessageDialogs.h"
#include "core/schema/SchemaCatalog.h"
#include "core/state/ProgramGlobals.h"
#include "core/windows/StatusText.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/sql/SqlDialect.h"

#include <QRegularExpression>
#include <QStringList>
#include <stdexcept>

namespace {

// Takes at most one comma off each end, so ",A,C," becomes "A,C" and a lone "," becomes empty. A
// comma left at an edge would yield an empty code when the list is split.
QString withoutEdgeCommas(QString Codes)
{
    if (Codes.startsWith(QLatin1Char(','))) Codes.remove(0, 1);
    if (Codes.endsWith(QLatin1Char(','))) Codes.chop(1);
    return Codes;
}

// A column absent from the row reads as empty text instead of raising an error.
QString textOf(const db::Dataset& Row, const QString& Column)
{
    const db::Field* field = Row.findField(Column);
    return field ? field->asString() : QString();
}

// A branch id as digits only (it is written into statements).
QString branchIdOf(const db::Dataset& Row)
{
    // A missing or NULL id gives empty text, which callers treat as no branch.
    const db::Field* field = Row.findField(QStringLiteral("SUBEID"));
    return field && !field->isNull() ? QString::number(field->asLargeInt()) : QString();
}

void findOwnBranch(db::Dataset& UserRow)
{
    // Without a branch table the user's branch id is left as it is.
    if (!TableExists(QStringLiteral("SUBELER"))) return;
    const QString userBranch = branchIdOf(UserRow);
    db::Dataset branch;
    branch.setConnection(FSDM->DB);
    // The leading 0 keeps the statement valid without an id: branch 12 gives SUBEID=012, which is
    // 12, and an empty id gives SUBEID=0.
    branch.setSql(QStringLiteral("SELECT * FROM SUBELER WHERE  SUBEID=0") + userBranch);
    branch.open();
    if (!branch.isEmpty()) {
        UserBranchId = branchIdOf(branch);
        FSDM->DB->eSUBEID = UserBranchId;
        UserBranchCode = textOf(branch, QStringLiteral("SUBEKODU"));
        UserBranchName = textOf(branch, QStringLiteral("SUBEADI"));
    } else if (!userBranch.isEmpty()) {
        // The user row named a branch that SUBELER does not have, so the dangling id is removed.
        // An id that was already empty needs no update.
        FSDM->DB->execute(QStringLiteral("UPDATE [USER] SET SUBEID=NULL WHERE KODU=?"),
                          {textOf(UserRow, QStringLiteral("KODU"))});
    }
}

// The commercial module's branch warning and filters.
void applyModule16BranchFilters()
{
    // With a single branch or none there is nothing to choose, so the warning is left out.
    if (UserBranchId.isEmpty() && SQLLookupInteger(QStringLiteral("SELECT COUNT(*) FROM SUBELER")) > 1)
        ShowMsg(QStringLiteral("Kullanıcının Varsayılan Şubesi Tanımlı Değil\rLütfen Kullanıcı Tanımlarından "
                               "Kullanıcıya Varsayılan Şube Tanımı Yapınız"));
    // Rows with no branch or branch 0 stay visible beside the user's own: branch 3 gives
    // (SUBEID=03 OR SUBEID IS NULL OR SUBEID=0).
    BranchFilter = UserBranchId.isEmpty() ? QStringLiteral(" (1=1) ")
                                          : QStringLiteral(" (SUBEID=0") + UserBranchId +
                                                QStringLiteral(" OR SUBEID IS NULL OR SUBEID=0) ");
    TDDSet& branches = *FSDM->tSube;
    if (!UserBranchCodes.isEmpty()) branches.eFilterSube = BranchFilterSQL(UserBranchCodes);
    try {
        // The filter set above reaches the rows through this reopening. A failure goes to the
        // status text and does not stop the caller.
        branches.close();
        branches.open();
    } catch (const std::exception& e) {
        SetStatusText(QString::fromUtf8(e.what()), 0);
    }
    FSDM->DBEnt->close();
    FSDM->DBEnt->setConnectionString(QString());
}

const db::SqlDialect& mainDialect()
{
    // SQL Server's dialect stands in while there is no data module or main connection.
    return FSDM && FSDM->DB ? FSDM->DB->dialect() : db::SqlDialect::sqlServer();
}

} // namespace

void ClearBranchState()
{
    UserBranchId.clear();
    UserBranchCode.clear();
    UserBranchName.clear();
    UserBranchCodes.clear();
    UserCostCentres.clear();
    UserSpecialCodes.clear();
    UserDuty.clear();
    UserIdNumber = 0;
    // A condition that is true for every row, so a statement that appends the filter stays valid.
    BranchFilter = QStringLiteral("1=1");
}

void ApplyUserBranchState(db::Dataset& UserRow)
{
    // Clearing comes first so that nothing of a previous user survives a missing column or branch.
    // The module 16 step comes last because it reads UserBranchId and UserBranchCodes.
    ClearBranchState();
    FSDM->DB->eSUBEID.clear();
    UserBranchCodes = textOf(UserRow, QStringLiteral("SKODU"));
    UserCostCentres = textOf(UserRow, QStringLiteral("MASRAFMERKEZLERI"));
    UserSpecialCodes = textOf(UserRow, QStringLiteral("OZELKODLAR"));
    findOwnBranch(UserRow);
    if (ModuleId == 16) applyModule16BranchFilters();
}

void tSubeAfterOpen(db::Dataset& DataSet)
{
    // Rebuilt on each call, so reopening does not duplicate branches. The loop ends past the last
    // row, hence the return to the first.
    repSubeSec.clear();
    for (DataSet.first(); !DataSet.eof(); DataSet.next())
        repSubeSec.append({textOf(DataSet, QStringLiteral("SUBEADI")),
                           textOf(DataSet, QStringLiteral("SUBEKODU")),
                           DataSet.fieldByName(QStringLiteral("SUBEID")).asLargeInt()});
    DataSet.first();
}

QString BranchFilterSQL(const QString& BranchCodes)
{
    const QString codes = withoutEdgeCommas(BranchCodes.trimmed());
    if (codes.isEmpty()) return QStringLiteral(" 1=1 ");
    QStringList quoted = codes.split(QLatin1Char(','));
    // Quotes are doubled before the codes are joined into literals: ",A,C," ends up as IN
    // ('A','C').
    for (QString& code : quoted)
        code.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral(" (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('") +
           quoted.join(QStringLiteral("','")) + QStringLiteral("') )) ");
}

bool IsColumnName(const QString& Name)
{
    // Anchored at both ends, with at most one qualifier. Bracketed parts may hold blanks but no
    // further bracket; unbracketed ones take ASCII letters, digits and underscores and do not
    // start with a digit.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(?:(?:[A-Za-z_][A-Za-z0-9_]*|\[[^\[\]]+\])\.)?(?:[A-Za-z_][A-Za-z0-9_]*|\[[^\[\]]+\])$)"));
    return pattern.match(Name).hasMatch();
}

QString LikeFilterSQL(const QString& Values, const QString& FieldName)
{
    // The name is written into the statement unquoted, so it is checked before anything else, even
    // when there are no values.
    if (!IsColumnName(FieldName))
        throw std::invalid_argument("LikeFilterSQL: the field is not a column name");
    const QStringList items = Values.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (items.isEmpty()) return QString();
    QStringList conditions;
    for (const QString& item : items)
        conditions << QStringLiteral("(") + FieldName + QStringLiteral(" LIKE ") +
                          QuotedSQL(QLatin1Char('%') + item + QLatin1Char('%')) + QStringLiteral(")");
    // Rows with an empty field match as well: "X" on KOD gives (KOD LIKE '%X%') OR
    // ISNULL(KOD,'')=''. There are no outer brackets, so a caller adding an AND must supply them.
    return conditions.join(QStringLiteral(" OR ")) + QStringLiteral(" OR ") + QStringLiteral(" ISNULL(") +
           FieldName + QStringLiteral(",'')=''");
}

QString BranchNames(const QString& Caption)
{
    const db::SqlDialect& dialect = mainDialect();
    // Code, blank, name: the check list takes the text before the first blank as the code.
    const QString shown =
        dialect.concat({QStringLiteral("SUBEKODU"), QStringLiteral("' '"), QStringLiteral("SUBEADI")});
    QString sql = QStringLiteral("SELECT ") + shown + QStringLiteral(" FROM SUBELER ");
    if (!UserBranchCodes.isEmpty()) {
        const QString comma = QuotedSQL(QStringLiteral(","));
        // Searches for ",code," inside UserBranchCodes, so that list needs its leading and
        // trailing commas here, unlike in BranchFilterSQL.
        sql = QStringLiteral("SELECT ") + shown + QStringLiteral(" FROM SUBELER WHERE CHARINDEX(") +
              dialect.concat({comma, QStringLiteral("SUBEKODU"), comma}) + QLatin1Char(',') +
              QuotedSQL(UserBranchCodes) + QStringLiteral(")>0");
    }
    QString result;
    // Caption is passed as the current selection and comes back unchanged if the dialog is
    // cancelled.
    ChooseFromCheckList(sql, Caption, result);
    return result;
}
