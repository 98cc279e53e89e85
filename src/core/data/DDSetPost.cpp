// The posting steps of the suite's dataset: new records, the insert, edit and
// delete gates, stamps, normalisation, the audit rows and the change tracking
// of the unit of work.
#include "core/data/DDSet.h"
#include "core/data/DDTransaction.h"
#include "core/data/DatabaseFailure.h"
#include "core/data/KorvanaDB.h"
#include "core/messages/MessageDialogs.h"
#include "platform/db/DbError.h"
#include "platform/db/dataset/FieldKindSet.h"
#include "platform/stop/SilentAbort.h"
#include "platform/text/WallClock.h"

#include <QDateTime>
#include <exception>

namespace {

// LargeInt and AutoInc are left out, so a first field of those kinds gets no number from the
// counter, which hands out an int.
bool IsIntegerField(const db::Field& Field)
{
    constexpr db::FieldKindSet Kinds{db::FieldKind::SmallInt, db::FieldKind::Integer, db::FieldKind::Word};
    return Kinds.contains(Field.kind());
}

// Kinds whose NULL becomes 0 on post.
constexpr db::FieldKindSet ZeroedKinds =
    (db::NumericKinds | db::FieldKindSet{db::FieldKind::Boolean}) - db::FieldKindSet{db::FieldKind::AutoInc};

// Zero in the value type of a zeroed kind, as setAsInteger(0) converts it.
QVariant ZeroOf(db::FieldKind Kind)
{
    switch (Kind) {
    case db::FieldKind::Boolean:
        return false;
    case db::FieldKind::Float:
    case db::FieldKind::Currency:
    case db::FieldKind::BCD:
        return 0.0;
    case db::FieldKind::LargeInt:
        return qlonglong(0);
    default:
        return 0;
    }
}

// The first "ID" of the upper-cased name is its last two characters
// (SUBEID qualifies, IDNO and IDXID do not).
bool EndsInFirstId(const QString& Name)
{
    // SUBEID has its first "ID" at 4, which is 6 - 2; IDXID has it at 0, not at 3. The length test
    // is needed because a one-letter name would otherwise match: indexOf gives -1, and so does 1 -
    // 2.
    const QString upper = Name.toUpper();
    return upper.length() >= 2 && upper.indexOf(QLatin1String("ID")) == upper.length() - 2;
}

// Old and new as the unit of work compares them: two NULLs are equal, otherwise the texts.
bool ValueChanged(const db::Field& Field)
{
    // NULL and an empty text both read as "", so the null flags are compared as well; going from
    // one to the other counts as a change.
    if (Field.oldValue().isNull() && Field.isNull()) return false;
    return Field.oldValue().isNull() != Field.isNull() || LogValueText(Field, true) != LogValueText(Field);
}

QString ErrorText(const std::exception& Error)
{
    if (const auto* dbError = dynamic_cast<const db::DbError*>(&Error)) return dbError->text();
    return QString::fromUtf8(Error.what());
}

} // namespace

bool TDDSet::IsReadOnlyUnit() const
{
    return FTransaction && FTransaction->ReadOnly;
}

// True also means that KorvanaConnection() is not null; the callers rely on this and use it
// without a check of their own.
bool TDDSet::AuditActive() const
{
    const TKorvanaDB* korvana = KorvanaConnection();
    return korvana && !korvana->eUserCode.isEmpty();
}

bool TDDSet::CountersFirstField() const
{
    return PostFields().CountersFirstField;
}

const TDDSet::TPostFields& TDDSet::PostFields() const
{
    // The cache holds field indexes and pointers, so it is valid only as long as the dataset keeps
    // the same fields.
    if (FPostFields) return *FPostFields;
    TPostFields fields;
    if (fieldCount() > 0) {
        const db::Field& first = field(0);
        fields.CountersFirstField =
            !first.isAutoIncrement() && EndsInFirstId(first.name()) && IsIntegerField(first);
    }
    for (int i = 0; i < fieldCount(); ++i) {
        const db::Field& f = field(i);
        // Text fields are taken whatever their name. For the other kinds "ID" may stand anywhere
        // in the name, so an empty SUBEID or IDNO stays NULL and does not become 0.
        if (f.kind() == db::FieldKind::String ||
            (ZeroedKinds.contains(f.kind()) && !f.name().toUpper().contains(QLatin1String("ID"))))
            fields.Normalised.push_back(i);
    }
    fields.AddUser = findField(QStringLiteral("ADD_USERID"));
    fields.AddDate = findField(QStringLiteral("ADD_DATE"));
    fields.EditUser = findField(QStringLiteral("EDIT_USERID"));
    fields.EditDate = findField(QStringLiteral("EDIT_DATE"));
    fields.Branch = findField(QStringLiteral("SUBEID"));
    return FPostFields.emplace(std::move(fields));
}

// ---- new record
// ---------------------------------------------------------------------------------------------

void TDDSet::doOnNewRecord()
{
    db::Dataset::doOnNewRecord();
    if (FTransaction) ApplyDefaultsOfUnitOfWork();
    // Runs after the defaults, so the counter's number replaces a default of the first field. The
    // number is taken when the record is started, not when it is posted.
    if (CountersFirstField()) field(0).setValue(SayacBul());
    if (eSubeZorunlu) FillBranch(false);
}

void TDDSet::ApplyDefaultsOfUnitOfWork()
{
    for (int i = 0; i < fieldCount(); ++i) {
        db::Field& f = field(i);
        if (f.defaultExpression().isEmpty() ||
            f.defaultExpression().compare(QLatin1String("NEWID"), Qt::CaseInsensitive) == 0)
            continue;
        // Defaults may come wrapped in brackets: "((0))" becomes "0" and is set as text,
        // "(getdate())" becomes "getdate" and gives the current time, "(NULL)" leaves the field
        // alone. The stripped text is stored back in the field.
        QString expression = f.defaultExpression();
        expression.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
        f.setDefaultExpression(expression);
        try {
            if (expression.contains(QLatin1String("getdate"), Qt::CaseInsensitive))
                f.setAsDateTime(QDateTime::currentDateTime());
            else if (!expression.isEmpty() &&
                     expression.compare(QLatin1String("NULL"), Qt::CaseInsensitive) != 0)
                f.setAsString(expression);
        } catch (const std::exception& e) {
            // Caught per field, so a default that does not fit its field is reported and the
            // remaining fields still get theirs.
            ShowMsg(name() + f.name() + QStringLiteral(" : ") + ErrorText(e));
        }
    }
}

void TDDSet::FillBranch(bool OnlyWhenNull)
{
    const TKorvanaDB* korvana = KorvanaConnection();
    db::Field* branch = PostFields().Branch;
    if (!korvana || !branch || korvana->eSUBEID.isEmpty()) return;
    // A new record takes the connection's branch in any case (false); before a post only a missing
    // branch is filled (true), so one set in the meantime stays.
    if (OnlyWhenNull && !branch->isNull()) return;
    branch->setAsString(korvana->eSUBEID);
}

// ---- gates
// ----------------------------------------------------------------------------------------------------

void TDDSet::doBeforeInsert()
{
    if (IsReadOnlyUnit()) throw stop::SilentAbort();
    db::Dataset* master = masterSource();
    // A detail row needs a master row. Inserting into the empty master puts it in insert state,
    // which the check further down then posts.
    if (master && master->state() == db::DatasetState::Browse && master->isEmpty()) master->insert();
    if (!eAllowedUpdateKinds.testFlag(ukInsert)) throw stop::SilentAbort();
    // The new master row is posted before the detail insert goes on, so LinkToMaster can later
    // copy its key. An exception from the master's post stops this insert too.
    if (master && master->state() == db::DatasetState::Insert) master->post();
    db::Dataset::doBeforeInsert();
}

void TDDSet::doBeforeEdit()
{
    // Values the unit of work writes back (new ids, re-read rows) are no user edit.
    if (!FWritingBack && (!eAllowedUpdateKinds.testFlag(ukModify) || IsReadOnlyUnit()))
        throw stop::SilentAbort();
    // Reached only when the edit is allowed, so the base handler does not see a refused one.
    db::Dataset::doBeforeEdit();
}

// ---- post
// -----------------------------------------------------------------------------------------------------

void TDDSet::doBeforePost()
{
    // Rows written back by the unit of work keep their values as they are: no stamps, no audit
    // row, no tracking, and no base handler either.
    if (FWritingBack) return;
    // A post that failed before doAfterPost can leave its audit row here; it must not be written
    // with this one.
    FPendingLog.reset();
    const QString table = TableNameFind();
    // Link, stamps and normalisation come first, so that the change list and the audit row below
    // compare the values that are really posted.
    LinkToMaster();
    const bool inserting = state() == db::DatasetState::Insert;
    Stamp(inserting);
    // TrackPostedRow files the change under this key and so does not depend on which row is
    // current after the post.
    FLastPostBookmark = bookmark();
    if (!eNotSetNumFZero) Normalise();
    UseMainConnectionWhenNone();
    // Comes before the changes are collected, so values set by the base handler are included.
    db::Dataset::doBeforePost();
    FNewRow = inserting;
    if (FTransaction) CollectModifiedFields();
    // Built here because the old values belong to the open edit; doAfterPost writes it once the
    // post went through.
    if (!inserting && AuditActive() && EditChangedLoggedValue(*this))
        FPendingLog = BuildLogRow(*this, table, KorvanaConnection()->eUserCode, TDDSetLogKind::Edit);
}

void TDDSet::LinkToMaster()
{
    db::Dataset* master = masterSource();
    if (eMasterDetayFilter.isEmpty() || !master) return;
    QString link = eMasterDetayFilter;
    // "(ORDERID = :ORDERID)" becomes "ORDERID=:ORDERID". The equals sign is at 7, so the detail
    // field is the first 7 characters and the master field starts at 9, past the sign and the
    // one-character marker behind it.
    link.remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char(' '));
    const int equals = link.indexOf(QLatin1Char('='));
    if (equals < 0) return;
    db::Field* detailField = findField(link.left(equals));
    db::Field* masterField = master->findField(link.mid(equals + 2));
    // Done at each post, edits included. When either name is unknown the detail keeps its value.
    if (detailField && masterField) detailField->setValue(masterField->value());
}

void TDDSet::Stamp(bool Inserting)
{
    const TKorvanaDB* korvana = KorvanaConnection();
    if (!korvana) return;
    // Stands before the user check, so the branch is filled even when the user id is 0 and no
    // stamps are set.
    if (eSubeZorunlu) FillBranch(true);
    if (korvana->eUserID() == 0) return;
    // The clock as the field keeps it: no conversion when it is set.
    const QDateTime now = text::currentWallClock();
    const auto stamp = [korvana, &now](db::Field* User, db::Field* Date) {
        // A user id already in the field stays, while the date is overwritten by each stamp.
        if (User && User->isNull()) User->setAsInteger(korvana->eUserID());
        if (Date) Date->setAsDateTime(now);
    };
    const TPostFields& fields = PostFields();
    if (Inserting)
        stamp(fields.AddUser, fields.AddDate);
    else
        stamp(fields.EditUser, fields.EditDate);
}

void TDDSet::Normalise()
{
    try {
        for (int i : PostFields().Normalised) {
            db::Field& f = field(i);
            if (f.isReadOnly() || f.isCalculated() || f.isLookup()) continue;
            if (f.kind() == db::FieldKind::String) {
                // Only a text of length zero is cleared; one made of blanks is kept.
                if (eEmptyStringsToNull && !f.isNull() && f.asString().isEmpty()) f.clear();
            } else if (f.isNull()) {
                f.setValue(ZeroOf(f.kind()));
            }
        }
    } catch (const std::exception& e) {
        // The try encloses the whole loop: the first failure leaves the remaining fields as they
        // are, and the post still goes on after the message.
        ShowMsg(QStringLiteral("Null to Zero ") + ErrorText(e));
    }
}

void TDDSet::CollectModifiedFields()
{
    // Cleared before the lock type is checked, so names from an earlier post cannot be filed under
    // this row. Without cached updates the list stays empty.
    Fmdfields.clear();
    if (lockType() != db::LockType::BatchOptimistic) return;
    for (int i = 0; i < fieldCount(); ++i) {
        const db::Field& f = field(i);
        if (!f.isCalculated() && !f.isLookup() && ValueChanged(f) && !Fmdfields.contains(f.name()))
            Fmdfields.append(f.name());
    }
}

void TDDSet::doAfterPost()
{
    if (FWritingBack) return;
    if (FTransaction) TrackPostedRow();
    WritePendingLog();
    db::Dataset::doAfterPost();
}

void TDDSet::TrackPostedRow()
{
    const db::Bookmark row = FLastPostBookmark;
    if (!Fmdfields.isEmpty()) FModifiedFields.insert(row, Fmdfields.join(QLatin1Char(',')));
    Fmdfields.clear();
    // A row is kept in one of the two lists. When a row inserted in this unit is edited again,
    // FNewRow is false but its key is already among the inserted ones, so it stays an insert and
    // is not added to the updates.
    if (FNewRow) {
        if (!FInsertedRecords.contains(row)) FInsertedRecords.append(row);
    } else if (!FInsertedRecords.contains(row) && !FUpdatedRecords.contains(row)) {
        FUpdatedRecords.append(row);
    }
}

// The audit row is written once the change went through, so a failed write
// leaves no row that tells of it; under cached updates it waits for the unit
// of work, which writes it with the rows. Its failure never stops the change.
void TDDSet::WritePendingLog()
{
    if (!FPendingLog) return;
    // Copied and cleared before writing, so a failed write cannot leave the row behind for the
    // next change.
    const TDDSetLogRow row = *FPendingLog;
    FPendingLog.reset();
    if (lockType() == db::LockType::BatchOptimistic) {
        FCachedLogRows.append(row);
        return;
    }
    WriteLog(row);
}

void TDDSet::WriteLog(const TDDSetLogRow& Row)
{
    // Only database errors end here; other exceptions reach the caller. The message is shown when
    // ReportDatabaseFailure has not dealt with the error.
    try {
        WriteLogRow(*connection(), Row);
    } catch (const db::DbError& e) {
        if (!ReportDatabaseFailure(e)) ShowMsg(QStringLiteral("Log Kaydedilemedi; ") + e.text());
    }
}

// ---- delete
// ---------------------------------------------------------------------------------------------------

void TDDSet::doBeforeDelete()
{
    // Unlike the edit gate, this one makes no exception while the unit of work writes rows back.
    if (!eAllowedUpdateKinds.testFlag(ukDelete) || IsReadOnlyUnit()) throw stop::SilentAbort();
    db::Dataset::doBeforeDelete();
    FPendingLog.reset();
    // Id and bookmark are noted now because after the delete the record can no longer be asked for
    // them.
    FDeleteRecId = fieldCount() > 0 ? field(0).value() : QVariant();
    FDeleteRecBM = bookmark();
    UseMainConnectionWhenNone();
    // The field dump needs the record's values, so the row is built before the delete and written
    // by doAfterDelete.
    if (AuditActive())
        FPendingLog =
            BuildLogRow(*this, TableNameFind(), KorvanaConnection()->eUserCode, TDDSetLogKind::Delete);
}

void TDDSet::doAfterDelete()
{
    if (FTransaction) TrackDeletedRow();
    WritePendingLog();
    db::Dataset::doAfterDelete();
}

void TDDSet::TrackDeletedRow()
{
    // A deleted row must not be sent as an insert or update as well, so its key leaves both lists
    // and its changed field names go too.
    FInsertedRecords.removeAll(FDeleteRecBM);
    FUpdatedRecords.removeAll(FDeleteRecBM);
    FModifiedFields.remove(FDeleteRecBM);
    // Deleted rows are tracked by the value of their first field. A null or empty id could not
    // name a row and is not listed, and an id is listed once.
    if (!FDeleteRecId.isNull() && !FDeleteRecId.toString().isEmpty() &&
        !FDeletedRecords.contains(FDeleteRecId))
        FDeletedRecords.append(FDeleteRecId);
    FDeleteRecId = QVariant();
}
