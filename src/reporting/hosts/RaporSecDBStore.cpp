// The REPORTS table of the database report chooser: upkeep, finding rows,
// names, copies, renames, soft deletes and the exchange with the web service.

#include "reporting/hosts/RaporSecDB.h"

#include "core/data/Config.h"
#include "core/data/Connections.h"
#include "core/data/DDSet.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "core/messages/MessageDialogs.h"
#include "core/schema/DMSetupTablo.h"
#include "core/security/Passwords.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/KrvUtils.h"
#include "core/windows/WaitForms.h"
#include "platform/db/Connection.h"
#include "platform/db/GuidText.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/ui/UiServices.h"
#include "reporting/hosts/ReportAccessCode.h"
#include "services/MerozServis.h"

#include <QDateTime>
#include <QScopeGuard>

namespace {

// Decides between Transact-SQL such as sp_rename and the sys views, and the wording taken from the
// connection's dialect. EnsureReportsTable also uses it to stop before the default constraints,
// which are written for SQL Server only.
bool isSqlServer(const db::Connection& Connection)
{
    return Connection.dialect().kind() == db::SqlDialect::Kind::SqlServer;
}

// Column list with the closing bracket and filegroup clause but no opening bracket, so it fits
// only after the start of a CREATE TABLE statement. There is no ID column here, and that is how
// HasOldLayout tells a new table from an old one. UUID is NOT NULL, so an insert must supply it
// unless its default constraint exists.
const QString ReportsColumns = QStringLiteral(
    "\t[MODULID] [int] NULL,\r\n\t[FORMCLASS] [nvarchar](50) NULL,\r\n\t[REPORTNAME] [nvarchar](100) "
    "NULL,\r\n"
    "\t[XML] [text] NULL,\r\n\t[UUID] [uniqueidentifier] ROWGUIDCOL  NOT NULL,\r\n\t[DELETED] [bit] NULL,\r\n"
    "\t[CREATED] [datetime] NULL\r\n) ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]");

// Renames an old-layout REPORTS (with column ID) and its constraints; the new name.
QString KeepOldReportsTable(db::Connection& Setup)
{
    // The stamp goes down to the second and ends both the table's and the constraints' new names,
    // so a table kept earlier does not clash with this one. At 14:07:09 it ends in 140709.
    const QString Stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    const QString OldName = QStringLiteral("REPORTS_OLD_") + Stamp;
    if (isSqlServer(Setup)) {
        // The table is renamed first because the next statement finds the constraints through
        // OBJECT_ID of the new name. That statement builds one sp_rename call per constraint and
        // runs them together: PK_REPORTS becomes PK_REPORTS_OLD_ plus the stamp.
        Setup.execute(QStringLiteral("EXEC sp_rename 'REPORTS', '") + OldName + QStringLiteral("'"));
        // Constraint names stay with the old table, so the new one can use its own.
        Setup.execute(QStringLiteral("DECLARE @s nvarchar(max) = N''; SELECT @s = @s + N'EXEC sp_rename ' + "
                                     "QUOTENAME(name, '''') + N', ' + QUOTENAME(name + N'_OLD_") +
                      Stamp +
                      QStringLiteral("', '''') + N', ''OBJECT'';' FROM sys.objects WHERE parent_object_id = "
                                     "OBJECT_ID('") +
                      OldName + QStringLiteral("') AND type IN ('PK','UQ','D','F','C'); EXEC (@s)"));
    } else {
        Setup.execute(QStringLiteral("ALTER TABLE REPORTS RENAME TO ") + OldName);
    }
    return OldName;
}

// Looks only for a column named ID. Without any REPORTS table the query finds nothing as well, so
// the answer is false and EnsureReportsTable goes straight on to creating it.
bool HasOldLayout(db::Connection& Setup)
{
    const QString Sql =
        isSqlServer(Setup)
            ? QStringLiteral(
                  "SELECT * FROM SYS.columns WHERE Name = 'ID' AND Object_ID = OBJECT_ID('REPORTS')")
            : Setup.dialect().columnExistsQuery(QStringLiteral("REPORTS"), QStringLiteral("ID"));
    return Setup.query(Sql).rows.size() > 0;
}

// The report service, under the hourglass while it connects.
std::unique_ptr<MerozServis::MerozServisSoap> ConnectedService()
{
    HourglassOn();
    // The guard puts the cursor back on return and also when connecting throws. It ends with this
    // function, so the service calls made later by the callers are not covered by it.
    const auto done = qScopeGuard([] { HourglassOff(); });
    return MerozServis::GetMerozServisSoap(false, QString());
}

} // namespace

// Works in a fixed order: an old-layout table is renamed out of the way, a new one is created,
// then the defaults are added. Creating first would meet the old table under the same name. The
// rename stands outside the try blocks, so its failure leaves the method before anything is
// created, while errors of the two later steps are swallowed. Once the new layout is there,
// further calls skip the rename.
void TFRaporSecDB::EnsureReportsTable(db::Connection& Setup)
{
    if (HasOldLayout(Setup))
        ShowMsgFmt(QStringLiteral("Eski düzendeki REPORTS tablosu %s adıyla saklandı."),
                   {KeepOldReportsTable(Setup)});
    try {
        CreateTableIfMissing(QStringLiteral("REPORTS"), QStringLiteral("UUID"), ReportsColumns, &Setup);
    } catch (const std::exception&) {
        // As the table's defaults below: an existing table is fine.
    }
    if (!isSqlServer(Setup)) return;
    try {
        Setup.execute(QStringLiteral(
            "ALTER TABLE [dbo].[REPORTS] ADD  CONSTRAINT [DF_REPORTS_UUID]  DEFAULT (newid()) FOR [UUID]\r\n"
            "ALTER TABLE [dbo].[REPORTS] ADD  CONSTRAINT [DF_REPORTS_DELETED]  DEFAULT ((0)) FOR "
            "[DELETED]\r\n"
            "ALTER TABLE [dbo].[REPORTS] ADD  CONSTRAINT [DF_REPORTS_CREATED]  DEFAULT (getdate()) FOR "
            "[CREATED]"));
    } catch (const std::exception&) {
        // The constraints exist.
    }
}

// Brings a GUID text to the one spelling used for storing and comparing. Text that gives a null
// GUID becomes an empty string, which callers such as FindReportRowSql test for as "no UUID".
QString TFRaporSecDB::NormalizedUuid(const QString& Text)
{
    const QUuid Id = db::parseGuidText(Text);
    return Id.isNull() ? QString() : db::guidText(Id);
}

// Matches by UUID, or by name, form class and module together. With no usable UUID the first arm
// becomes 1=0, so only the second can match; a plain empty comparison would be no valid GUID for
// the column. ISNULL counts rows whose DELETED is NULL as not deleted.
QString TFRaporSecDB::FindReportRowSql(const QString& UUID, const QString& Name, const QString& FormClass)
{
    const QString Uuid = NormalizedUuid(UUID);
    const QString UuidCondition =
        Uuid.isEmpty() ? QStringLiteral(" 1=0 ") : QStringLiteral("UUID = ") + QuotedSQL(Uuid);
    // The OR is bracketed: a deleted design never receives a save.
    return QStringLiteral("SELECT * FROM REPORTS R WHERE ISNULL([DELETED],0) = 0 AND ((") + UuidCondition +
           QStringLiteral(") OR (REPORTNAME = ") + QuotedSQL(Name) + QStringLiteral(" AND FORMCLASS = ") +
           QuotedSQL(FormClass) + QStringLiteral(" AND MODULID = ") + QString::number(ModuleId) +
           QStringLiteral("))");
}

std::unique_ptr<db::Dataset> TFRaporSecDB::FindReportRow(const QString& UUID, const QString& Name,
                                                         const QString& FormClass)
{
    std::unique_ptr<db::Dataset> Row = OpenQuery(FindReportRowSql(UUID, Name, FormClass), SetupConnection());
    const QString Uuid = NormalizedUuid(UUID);
    // The query can return the row with this UUID and another that merely shares name, class and
    // module. Moving to the UUID makes that row the current one, so it wins; without a UUID the
    // cursor stays where opening left it.
    if (!Uuid.isEmpty())
        Row->locate(QStringLiteral("UUID"), {Uuid}, db::LocateOptions(db::LocateOption::PartialKey));
    return Row;
}

bool TFRaporSecDB::ReportNameExists(const QString& Name, const QString& FormClass)
{
    // There is no DELETED condition, so the name of a soft-deleted report still counts as taken
    // within the same module and form class.
    const QString Sql = QStringLiteral("SELECT COUNT(REPORTNAME) FROM REPORTS R WHERE (REPORTNAME = ") +
                        QuotedSQL(Name) + QStringLiteral(" AND FORMCLASS = ") + QuotedSQL(FormClass) +
                        QStringLiteral(" AND MODULID = ") + QString::number(ModuleId) + QLatin1Char(')');
    return SQLLookupString(Sql, SetupConnection()).toInt() != 0;
}

// Asks until the name is free or the user cancels, which gives nullopt. The last answer is offered
// again in the next prompt, so a rejected name can be edited instead of retyped. Blank input is
// asked again without a message. Trimming serves the blank test only: the name is checked and
// returned with its outer spaces.
std::optional<QString> TFRaporSecDB::AskNewReportName(const QString& Title, const QString& Initial)
{
    QString Name = Initial;
    for (;;) {
        const std::optional<QString> Answer =
            ui::uiServices().inputText(Title, QStringLiteral("Lütfen rapor için bir isim girin."), Name);
        if (!Answer) return std::nullopt;
        Name = *Answer;
        if (Name.trimmed().isEmpty()) continue;
        if (!ReportNameExists(Name, FClassName)) return Name;
        ShowMsgFmt(QStringLiteral("\"%s\" ismide rapor zaten var. Lütfen farklı bir isim verin."), {Name});
    }
}

// ---- copy, rename, soft delete -------------------------------------------------------------

void TFRaporSecDB::KopyalaExecute()
{
    const QString Current = CurrentUUID();
    if (Current.isEmpty()) return;
    const std::optional<QString> Name = AskNewReportName(QStringLiteral("Rapor Kopyala"), QString());
    if (!Name) return;
    // The copy's UUID in the one stored form.
    const QString NewUuid = NormalizedUuid(NewGuidString());
    // Module, form class and design come from the source row inside the database, so the design
    // text does not travel through the program. CREATED and DELETED are left out and take the
    // column defaults where those exist; a NULL in DELETED still reads as not deleted in
    // FindReportRowSql.
    ExecQuery(QStringLiteral("INSERT INTO REPORTS ([UUID], [MODULID],[FORMCLASS],[REPORTNAME],[XML])\r\n") +
                  QStringLiteral("SELECT ") + QuotedSQL(NewUuid) +
                  QStringLiteral(", [MODULID],[FORMCLASS],") + QuotedSQL(*Name) +
                  QStringLiteral(",[XML] FROM REPORTS\r\n") + QStringLiteral("WHERE UUID = ") +
                  QuotedSQL(Current),
              SetupConnection());
    OpenReports();
    // The name identifies the copy here because AskNewReportName accepted it only while no row of
    // this class and module had it.
    LocateName(*Name);
}

void TFRaporSecDB::YenidenAdlandirExecute()
{
    const QString Current = CurrentUUID();
    if (Current.isEmpty()) return;
    const std::optional<QString> Name = AskNewReportName(QStringLiteral("Rapor İsmini Değiştir"), QString());
    if (!Name) return;
    // Both values are bound as parameters, so quotes in the name need no escaping. The UUID does
    // not change, which lets the list return to the same row after reloading.
    SetupConnection()->execute(QStringLiteral("UPDATE REPORTS SET REPORTNAME = ? WHERE UUID = ?"),
                               {*Name, Current});
    OpenReports();
    LocateUUID(Current);
}

void TFRaporSecDB::RaporSilExecute()
{
    const QString Current = CurrentUUID();
    if (Current.isEmpty()) return;
    if (!ConfirmFmt(QStringLiteral("\"%s\" isimli raporu silmek istediğinizden emin misiniz?"),
                    {CurrentReportName()}))
        return;
    // Read before the update, because OpenReports reloads the list and the old position would be
    // lost.
    const int RecNo = TReports->recNo();
    // The deleted row no longer carries the UUID it was made, downloaded or chosen under.
    SetupConnection()->execute(QStringLiteral("UPDATE REPORTS SET UUID = ?, DELETED = 1 WHERE UUID = ?"),
                               {NormalizedUuid(NewGuidString()), Current});
    OpenReports();
    // Restores the position only while it is below the new count. If 4 rows remain, position 2 is
    // set again, but 4 is not below 4 and the cursor stays where OpenReports left it.
    if (RecNo < TReports->recordCount()) TReports->setRecNo(RecNo);
}

// ---- the web service -----------------------------------------------------------------------------

void TFRaporSecDB::InsertDownloadedReport(const MerozServis::ModulRaporListesi& Item)
{
    const QString Uuid = NormalizedUuid(Item.UUID());
    if (SQLHasRows(QStringLiteral("SELECT UUID FROM DIVEROVIVI..REPORTS   WHERE REPORTNAME=") +
                       QuotedSQL(Item.REPORTNAME()) + QStringLiteral(" AND UUID =") + QuotedSQL(Uuid),
                   MainConnection()))
        return;
    RunSQL(QStringLiteral(
               "  INSERT INTO  DIVEROVIVI..REPORTS  (UUID,MODULID,FORMCLASS,REPORTNAME,XML,CREATED,DELETED)"
               "    SELECT ") +
               QuotedSQL(Uuid) + QLatin1Char(',') + QString::number(Item.MODULID) + QLatin1Char(',') +
               QuotedSQL(Item.FORMCLASS()) + QLatin1Char(',') + QuotedSQL(Item.REPORTNAME()) +
               QLatin1Char(',') + QuotedSQL(MerozServis::DecodeReportDesign(Item.XML())) +
               QStringLiteral(",GETDATE(),0"),
           MainConnection());
}

void TFRaporSecDB::btnguncelleClick()
{
    if (!AskSystemPassword(QStringLiteral("İnternetten Güncelleme Şifreniz"), QString()))
        ShowStopError(QStringLiteral("Dizin Indirme Yetkiniz Sistemde Bulunamadı."));
    const std::unique_ptr<MerozServis::MerozServisSoap> Service = ConnectedService();
    const MerozServis::ArrayOfModulRaporListesi Items =
        Service->StdReports_Get(QString::number(ModuleId), FClassName);
    // The service's array may hold null entries, which are skipped.
    for (const auto& Item : Items)
        if (Item) InsertDownloadedReport(*Item);
    TReports->close();
    // Narrows the list to this module and form class before it is reopened, so it covers the same
    // selection that was just asked of the service.
    SetListFilter(QStringLiteral(" MODULID   = ") + QString::number(ModuleId) +
                  QStringLiteral(" AND FORMCLASS = ") + QuotedSQL(FClassName));
    OpenReports();
    close();
}

void TFRaporSecDB::AUploadExecute()
{
    const std::optional<QString> Code = ui::uiServices().inputText(
        QStringLiteral("Upload Şifresi"), QStringLiteral("Şifreyi Girin"), QString(), true);
    // Cancelling and a wrong code both end here quietly, before any connection is made.
    if (!Code || !ReportUploadCodeMatches(*Code)) return;
    const std::unique_ptr<MerozServis::MerozServisSoap> Service = ConnectedService();
    // The name is passed empty, so the row is looked up by the selected UUID in practice. The
    // search leaves out soft-deleted rows, so a deleted design is not sent.
    std::unique_ptr<db::Dataset> Row = FindReportRow(CurrentUUID(), QString(), FClassName);
    if (Row->isEmpty()) return;
    const QString Xml = MerozServis::EncodeReportDesign(Row->fieldByName(QStringLiteral("XML")).asString());
    const bool Sent =
        Service->StdReports_Set(NormalizedUuid(Row->fieldByName(QStringLiteral("UUID")).asString()),
                                Row->fieldByName(QStringLiteral("MODULID")).asString(),
                                Row->fieldByName(QStringLiteral("FORMCLASS")).asString(),
                                Row->fieldByName(QStringLiteral("REPORTNAME")).asString(), Xml);
    // Releases the data set before the message box waits for the user.
    Row.reset();
    ui::uiServices().message(ui::MessageKind::Information,
                             Sent ? QStringLiteral("İşlem tamalandı.")
                                  : QStringLiteral("Dosya Karşı Tarafa Yüklenemedi"));
}
