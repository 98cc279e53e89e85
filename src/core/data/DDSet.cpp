/*
 * Extends db::Dataset with a select text built from the set's own properties, lists of changed
 * records, a shared transaction and record cloning. SQL set by hand comes first; otherwise
 * DDSetSelectText supplies the text, kept in FBuiltCommandText. Closing drops both unless
 * eNotClrCT is set, so the next open builds anew. Opening looks for a connection beforehand and
 * prepares fields and defaults afterwards, and closing empties the lists that HasChanges reads.
 * While a transaction is attached, filter changes are refused.
 */
#include "core/data/DDSet.h"

#include "core/data/Connections.h"
#include "core/data/DDSetCounter.h"
#include "core/data/DDTransaction.h"
#include "core/data/KorvanaDB.h"
#include "core/messages/MessageDialogs.h"
#include "platform/db/DbError.h"
#include "platform/db/sql/SqlDialect.h"

#include <QScopeGuard>

namespace {

// The field values of a record, for Clone.
constexpr int MaxClonedFields = 256;

bool NameContains(const QString& Name, const char* Part)
{
    return Name.toUpper().contains(QLatin1String(Part));
}

} // namespace

db::ColumnDefinition TDDFieldDef::Column() const
{
    db::ColumnDefinition column;
    column.name = Name;
    column.type = Type;
    column.size = Size;
    return column;
}

QString FieldTypeName(db::FieldKind Kind)
{
    switch (Kind) {
    case db::FieldKind::Unknown:
        return QStringLiteral("ftUnknown");
    case db::FieldKind::SmallInt:
        return QStringLiteral("ftSmallint");
    case db::FieldKind::Integer:
        return QStringLiteral("ftInteger");
    case db::FieldKind::Word:
        return QStringLiteral("ftWord");
    case db::FieldKind::Boolean:
        return QStringLiteral("ftBoolean");
    case db::FieldKind::Float:
        return QStringLiteral("ftFloat");
    case db::FieldKind::Currency:
        return QStringLiteral("ftCurrency");
    case db::FieldKind::BCD:
        return QStringLiteral("ftBCD");
    case db::FieldKind::Date:
        return QStringLiteral("ftDate");
    case db::FieldKind::Time:
        return QStringLiteral("ftTime");
    case db::FieldKind::DateTime:
        return QStringLiteral("ftDateTime");
    case db::FieldKind::AutoInc:
        return QStringLiteral("ftAutoInc");
    case db::FieldKind::LargeInt:
        return QStringLiteral("ftLargeint");
    case db::FieldKind::String:
        return QStringLiteral("ftWideString");
    case db::FieldKind::Memo:
        return QStringLiteral("ftWideMemo");
    }
    // Reached only for a value outside the listed kinds. As the switch has no default branch, a
    // compiler that checks enum switches can report a kind added later.
    return QStringLiteral("ftUnknown");
}

// A set created before the data module stays without a connection here; doBeforeOpen tries again.
TDDSet::TDDSet(const QString& Name) : db::Dataset(Name)
{
    if (TKorvanaDB* main = MainConnection()) setConnection(main);
}

// Leaves the transaction, which would otherwise keep a pointer to a destroyed set.
TDDSet::~TDDSet()
{
    SeteTransaction(nullptr);
}

// A set belongs to at most one transaction: it leaves the old one before it joins the new. The
// early return keeps it from being removed and added again to the same one.
void TDDSet::SeteTransaction(TDDTransaction* Transaction)
{
    if (Transaction == FTransaction) return;
    if (FTransaction) FTransaction->RemoveDataSet(this);
    FTransaction = Transaction;
    if (FTransaction) FTransaction->AddDataSet(this);
}

TKorvanaDB* TDDSet::KorvanaConnection() const
{
    return dynamic_cast<TKorvanaDB*>(connection());
}

// Without eTableName the name is cut from the SQL, from after the first "FROM " up to the next
// blank. In "SELECT * FROM Rooms WHERE X=1" the match is at 9, the name starts at 14 and the blank
// is at 19, which gives "Rooms". With no further blank the rest of the text is taken.
QString TDDSet::TableNameFind() const
{
    if (!eTableName.isEmpty()) return eTableName;
    const QString from = QStringLiteral("FROM ");
    const int at = sql().indexOf(from, 0, Qt::CaseInsensitive);
    if (at < 0) return {};
    const int start = at + from.length();
    const int blank = sql().indexOf(' ', start);
    return sql().mid(start, blank < 0 ? -1 : blank - start);
}

QString TDDSet::updateTableName() const
{
    // A table expression (longer than a table name) is not written to.
    if (!eTableName.isEmpty() && eTableName.length() <= 30) return eTableName;
    // A name of 30 characters is still used above; from 31 on, or with no name, the base class
    // decides.
    return db::Dataset::updateTableName();
}

bool TDDSet::CloseOpen()
{
    CloseForRebuild();
    open();
    return isActive();
}

bool TDDSet::CloseOpenInChunks()
{
    CloseForRebuild();
    openInChunks();
    return isActive();
}

void TDDSet::CloseForRebuild()
{
    close();
    // A set with its own filter and table name gives up its old text, so that open() has to build
    // the select again.
    if (!eFilter.isEmpty() && !eTableName.isEmpty() && !eNotClrCT) {
        setSql({});
        FBuiltCommandText.clear();
    }
}

// With eNotClrCT the built text is reused until it is cleared; without it, each call builds the
// text again from the current properties. With no connection the SQL Server dialect is used.
QString TDDSet::commandText() const
{
    if (!sql().isEmpty()) return sql();
    if (eNotClrCT && !FBuiltCommandText.isEmpty()) return FBuiltCommandText;
    FBuiltCommandText =
        DDSetSelectText(*this, connection() ? connection()->dialect() : db::SqlDialect::sqlServer());
    return FBuiltCommandText;
}

// Without a main database this only shows a message and returns, so callers still have to expect a
// null connection.
void TDDSet::UseMainConnectionWhenNone()
{
    if (connection()) return;
    if (TKorvanaDB* main = MainConnection())
        setConnection(main);
    else
        ShowMsg(QStringLiteral("FSDM.DB bulunamadı; %1 bağlantısız açılamaz.").arg(name()));
}

void TDDSet::doBeforeOpen()
{
    FPostFields.reset();
    UseMainConnectionWhenNone();
    db::Dataset::doBeforeOpen();
}

void TDDSet::doAfterOpen()
{
    // The set's own preparation comes before the base class call, so whatever that call triggers
    // finds the fields checked and the defaults in place.
    CheckDesignedFields();
    ApplyFieldDefSettings();
    if (eInitDefaultValues) InitDefaultValues();
    db::Dataset::doAfterOpen();
}

void TDDSet::doAfterClose()
{
    FPostFields.reset();
    // SQL set by hand is cleared too, so a set that must reopen with the same statement needs
    // eNotClrCT.
    if (!eNotClrCT) {
        FBuiltCommandText.clear();
        if (!sql().isEmpty()) setSql({});
    }
    ClearChangeLists();
    db::Dataset::doAfterClose();
}

void TDDSet::ClearChangeLists()
{
    FDeletedRecords.clear();
    FInsertedRecords.clear();
    FUpdatedRecords.clear();
    FDelRecords.clear();
    FInsRecords.clear();
    FUpdRecords.clear();
    FModifiedFields.clear();
    Fmdfields.clear();
    FCachedLogRows.clear();
}

void TDDSet::setFilterText(const QString& expression)
{
    // Clearing the filter is refused as well, so a filter has to be removed before the transaction
    // is attached.
    if (FTransaction) {
        ShowMsg(QStringLiteral("Transaction kullanıldığında filtre kullanılamaz.!"));
        return;
    }
    db::Dataset::setFilterText(expression);
}

void TDDSet::setFiltered(bool filtered)
{
    if (FTransaction) {
        ShowMsg(QStringLiteral("Transaction kullanıldığında filtre kullanılamaz.!"));
        return;
    }
    db::Dataset::setFiltered(filtered);
}

void TDDSet::doBeforeScroll()
{
    if (ScrollEventsEnabled()) db::Dataset::doBeforeScroll();
}

void TDDSet::doAfterScroll()
{
    if (ScrollEventsEnabled()) db::Dataset::doAfterScroll();
}

// Differs from HasUncommittedChanges in the last test alone: here a record merely in edit state
// counts, there modified() decides.
bool TDDSet::HasChanges() const
{
    return !FInsertedRecords.isEmpty() || !FUpdatedRecords.isEmpty() || !FDeletedRecords.isEmpty() ||
           !FModifiedFields.isEmpty() || isEditing();
}

bool TDDSet::HasUncommittedChanges() const
{
    return !FInsertedRecords.isEmpty() || !FUpdatedRecords.isEmpty() || !FDeletedRecords.isEmpty() ||
           !FModifiedFields.isEmpty() || modified();
}

int TDDSet::SayacBul()
{
    UseMainConnectionWhenNone();
    if (!connection() || fieldCount() == 0)
        throw db::DbError(db::DbErrorKind::Other,
                          QStringLiteral("%1: yeni numara için tablo açık değil.").arg(name()));
    // The leading :: picks the free function; without it the name would resolve to this method.
    return ::SayacBul(*connection(), TableNameFind(), field(0).name());
}

void TDDSet::RefreshRecord()
{
    refreshRecord();
}

void TDDSet::RefreshWithoutBlink()
{
    // Bookmarks are record ids of one open: the row is found again by its key
    // values, or by its position when the rows have no single base table (a join).
    QStringList keys;
    // A failure to determine the keys leaves the list empty, and the position is used below.
    try {
        if (isActive()) keys = keyFields();
    } catch (const db::DbError&) {
    }
    QVariantList keyValues;
    for (const QString& key : keys)
        keyValues.append(fieldByName(key).value());
    // Key values and position have to be taken before close(), which gives up the current record.
    const int position = recNo();
    disableControls();
    // The guard enables the controls again even if open() throws.
    const auto enable = qScopeGuard([this] { enableControls(); });
    close();
    open();
    // A row that no longer exists is not located, so the old position is used for it too.
    if (keys.isEmpty() || !locate(keys.join(QLatin1Char(';')), keyValues)) setRecNo(position);
}

// Copies the current record into a new one and leaves that in insert state, without posting it.
// Fields past the first 256 are not copied.
bool TDDSet::Clone()
{
    struct SavedValue
    {
        QString Name;
        QVariant Value;
    };
    // The values are saved first because insert() moves to the new, empty record.
    QList<SavedValue> saved;
    for (int i = 0; i < fieldCount() && i < MaxClonedFields; ++i)
        saved.append({field(i).name(), field(i).value()});
    insert();
    // The new number is drawn only when the first field is still empty after insert().
    if (CountersFirstField() && field(0).isNull()) field(0).setValue(SayacBul());
    for (int i = 0; i < saved.size(); ++i) {
        const SavedValue& value = saved[i];
        db::Field* target = findField(value.Name);
        // Null values are skipped, so defaults the new record already has are kept.
        if (!target || value.Value.isNull() || target->isCalculated() || target->isLookup() ||
            target->isReadOnly() || target->isAutoIncrement())
            continue;
        if (value.Name == QLatin1String("ID") || NameContains(value.Name, "OTOID")) continue;
        // Only the first field is taken for a key by a name containing "ID": ROOMID is skipped in
        // first place but copied as, say, the third field.
        if (i == 0 && NameContains(value.Name, "ID")) continue;
        target->setValue(value.Value);
    }
    return true;
}
