#pragma once

#include "core/data/DDSetLog.h"
#include "core/data/DDSetSelect.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/sql/TableDefinition.h"

#include <QFlags>
#include <QHash>
#include <QList>
#include <QStringList>
#include <optional>
#include <vector>

class TDDTransaction;
class TKorvanaDB;

// Kinds of change the user may start on a suite dataset.
enum TUpdateKind
{
    ukModify = 0x1,
    ukInsert = 0x2,
    ukDelete = 0x4,
};
Q_DECLARE_FLAGS(TUpdateKinds, TUpdateKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(TUpdateKinds)

// A designed field whose tag is this is a computed column: its expression is
// the field's default expression.
constexpr int ComputedFieldTag = 67;

// A field the dataset is designed with. Its column must exist in the table:
// opening fails while one is missing (AlterTable adds it), and ModifyTable
// widens a text column narrower than the field.
struct TDDFieldDef
{
    QString Name;
    db::ColumnType Type = db::ColumnType::String;
    int Size = 0; // characters of a text field
    int Tag = 0;
    QString DefaultExpression;

    bool IsComputed() const { return Tag == ComputedFieldTag; }
    db::ColumnDefinition Column() const;
};

// The Delphi name of a field kind ("ftInteger", "ftString") for diagnostics.
QString FieldTypeName(db::FieldKind Kind);

// The suite's dataset. Without a command text of its own it builds its SELECT
// from its properties at each open; after close the command text is cleared
// (unless eNotClrCT), so property changes take effect at the next open.
//
// Every post runs the suite's steps: new ids from the counter, the master
// link, user and date stamps, the branch, normalisation of empty values and
// an audit row in LOG for each edit and delete. A dataset of a unit of work
// (eTransaction) also tracks its changes for the unit.
class TDDSet : public db::Dataset, public TDDSetSelectProps
{
public:
    // Takes the data module's main connection when there is one.
    explicit TDDSet(const QString& Name = {});
    ~TDDSet() override;

    // Keep the built command text across close and open (no rebuild).
    bool eNotClrCT = false;
    // Rows are branch-bound: SUBEID is filled from the connection.
    bool eSubeZorunlu = false;
    // No null-to-zero and empty-text-to-null normalisation on post.
    bool eNotSetNumFZero = false;
    TUpdateKinds eAllowedUpdateKinds = ukModify | ukInsert | ukDelete;
    // Take field defaults from the table definition at the next open.
    bool eInitDefaultValues = false;
    // Empty texts are stored as NULL.
    bool eEmptyStringsToNull = true;
    // The designed fields (empty: the fields are the table's columns).
    QList<TDDFieldDef> FieldDefs;

    // The unit of work the dataset belongs to; setting it leaves the old one.
    TDDTransaction* eTransaction() const { return FTransaction; }
    void SeteTransaction(TDDTransaction* Transaction);

    // The connection as the suite's connection (null for a plain one).
    TKorvanaDB* KorvanaConnection() const;

    // eTableName when set; otherwise the word after the first "FROM " of the command text.
    QString TableNameFind() const;
    // Closes and opens again, rebuilding the SELECT; whether it is open.
    bool CloseOpen();
    // CloseOpen with the rows read a chunk at a time (Dataset::openInChunks).
    bool CloseOpenInChunks();
    // Opens (when closed) and widens narrow columns: true. When opening fails
    // the missing columns are added (AlterTable opens at its end): false.
    bool OpenFix();
    // Widens text columns narrower than their designed fields, then opens.
    bool ModifyTable();
    // Adds the columns of designed fields the table lacks, then opens.
    bool AlterTable();
    // Field defaults from the table definition (once per dataset; errors end it silently).
    void InitDefaultValues();
    // A copy of the current record as a new record, left in insert state.
    bool Clone();
    // Re-reads the current row from the database.
    void RefreshRecord();
    // Closes and opens without the bound controls following, and returns to the same row.
    void RefreshWithoutBlink();

    // The before- and after-scroll events fire only while the counter is 0.
    void DisableScrollEvents() { ++FDisableScrollEvents; }
    void EnableScrollEvents()
    {
        if (FDisableScrollEvents > 0) --FDisableScrollEvents;
    }
    bool ScrollEventsEnabled() const { return FDisableScrollEvents == 0; }

    // A key of the current record that stays the same for it during the run.
    qint64 GetBookmarkValue() const { return bookmark(); }

    // Changes tracked for the unit of work, or an edit or insert under way.
    bool HasChanges() const;
    // The same, with the current row's modified flag in place of the editing state.
    bool HasUncommittedChanges() const;

    // The next id of the dataset's table for its first field (the counter).
    int SayacBul();
    // Msg in the user's language (the connection's eUserLang) from LANGSENT/LANGSENTD.
    QString DDSetExcStr(const QString& Msg);
    // A diagnostic block about the current record's invalid values in the main window's memo "mmoSQL".
    void CheckForInvalidData();

    // Refused (with a message, nothing changed) while the dataset belongs to a unit of work.
    void setFilterText(const QString& expression) override;
    void setFiltered(bool filtered) override;

    QString updateTableName() const override;

protected:
    QString commandText() const override;

    void doBeforeOpen() override;
    void doAfterOpen() override;
    void doAfterClose() override;
    void doBeforeInsert() override;
    void doBeforeEdit() override;
    void doBeforePost() override;
    void doAfterPost() override;
    void doBeforeDelete() override;
    void doAfterDelete() override;
    void doBeforeScroll() override;
    void doAfterScroll() override;
    void doOnNewRecord() override;

private:
    friend class TDDTransaction;

    // Closes; a SELECT built from the properties is built again at the next open.
    void CloseForRebuild();

    // Posting steps.
    void UseMainConnectionWhenNone();
    void ApplyDefaultsOfUnitOfWork();
    void GiveNewId();
    void FillBranch(bool OnlyWhenNull);
    void LinkToMaster();
    void Stamp(bool Inserting);
    void Normalise();
    void CollectModifiedFields();
    void TrackPostedRow();
    void TrackDeletedRow();
    bool IsReadOnlyUnit() const;
    bool AuditActive() const;
    void WritePendingLog();
    void WriteLog(const TDDSetLogRow& Row);
    bool CountersFirstField() const;

    // What the posting steps read from the fields' names and kinds, found
    // once per open (the fields keep them while the dataset is open).
    struct TPostFields
    {
        bool CountersFirstField = false;
        // In field order: the text fields and the fields of zeroed kinds
        // without "ID" in the upper-cased name.
        std::vector<int> Normalised;
        db::Field* AddUser = nullptr;
        db::Field* AddDate = nullptr;
        db::Field* EditUser = nullptr;
        db::Field* EditDate = nullptr;
        db::Field* Branch = nullptr;
    };
    const TPostFields& PostFields() const;

    // Schema steps.
    void CheckDesignedFields();
    void ApplyFieldDefSettings();
    bool TableHasColumns(QHash<QString, db::ColumnInfo>& Columns);

    void ClearChangeLists();

    mutable QString FBuiltCommandText;
    mutable std::optional<TPostFields> FPostFields;
    int FDisableScrollEvents = 0;
    TDDTransaction* FTransaction = nullptr;

    // Change lists of the unit of work: ids of deleted rows, bookmarks of
    // inserted and changed rows; the second three after they were sent to
    // the server, kept until the commit.
    QVariantList FDeletedRecords;
    QList<db::Bookmark> FInsertedRecords;
    QList<db::Bookmark> FUpdatedRecords;
    QVariantList FDelRecords;
    QList<db::Bookmark> FInsRecords;
    QList<db::Bookmark> FUpdRecords;
    // Changed field names per row ("A,B"), by the row's bookmark key.
    QHash<qint64, QString> FModifiedFields;
    QStringList Fmdfields;
    db::Bookmark FLastPostBookmark = 0;
    QVariant FDeleteRecId;
    db::Bookmark FDeleteRecBM = 0;
    bool FNewRow = false;
    // Set while the unit of work writes rows back: the posting steps stay out.
    bool FWritingBack = false;
    // The audit row of the post or delete under way, written once it went through.
    std::optional<TDDSetLogRow> FPendingLog;
    // Audit rows of cached changes, written by the unit of work with the rows.
    QList<TDDSetLogRow> FCachedLogRows;
};
