// The tool's entry routines and the download of the central server's reports.
#include "core/data/Config.h"
#include "core/data/SDM.h"
#include "core/data/SQLLiterals.h"
#include "core/messages/MessageDialogs.h"
#include "core/state/ProgramGlobals.h"
#include "platform/db/Connection.h"
#include "platform/db/GuidText.h"
#include "platform/db/backends/ResultSet.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/stop/UserError.h"
#include "platform/text/DelphiFormat.h"
#include "reporting/tool/definition/Report.Designer.h"
#include "reporting/tool/definition/ReportTreeRights.h"
#include "reporting/tool/ui/FrameFilter.h"
#include "reporting/tool/ui/ReportingToolFilter.h"
#include "reporting/tool/ui/ReportingToolMain.h"
#include "reporting/tool/ui/ReportingToolPreview.h"

#include <QHash>

#include <stdexcept>

namespace {

// Moves reports between the central server's table and the local one, and runs a single report
// outside the tool's window. The download reads both tables for one module, matches rows by GUID
// key and then writes to the local side. Running by id goes through a fixed chain: connections,
// group visibility, loading, the filter window, then the preview. Lookup by name tries the local
// table first and can fall back to the central one, saving what it finds there locally. The two
// database names here decide which table each query addresses, so a connection and its name have
// to be changed together.
const QString LocalDatabase = QStringLiteral("DIVEROVIVI");
const QString CentralDatabase = QStringLiteral("STD_REPORTS");

// The number at the start of a text, as StrToIntDef(.., 0) reads it.
int LevelValue(const QString& Text)
{
    // The whole trimmed text must be an integer: " 4 " gives 4, while "4a" and an empty text give
    // 0.
    bool Ok = false;
    const int Value = Text.trimmed().toInt(&Ok);
    return Ok ? Value : 0;
}

// Both sides of the download use this one select, so their rows cover the same module. Module is
// an int, so joining it into the text needs no quoting.
QString ReportsSelect(const db::Connection& Cnn, const QString& Database, int Module)
{
    return QStringLiteral("SELECT * FROM ") + ReportToolTable(Cnn, Database, QStringLiteral("RT_REPORTS")) +
           QStringLiteral(" WHERE MODULEID = ") + QString::number(Module);
}

// Column names are compared without case because the two databases may spell them differently. The
// result is -1 when the column is absent, which callers must test before indexing a row.
int ColumnIndex(const db::ResultSet& Result, const QString& Name)
{
    for (int N = 0; N < Result.columns.size(); ++N)
        if (Result.columns[N].name.compare(Name, Qt::CaseInsensitive) == 0) return N;
    return -1;
}

bool IsEmptyValue(const QVariant& Value)
{
    // Null, a zero-length byte array and an empty text count as empty. Byte arrays are tested on
    // their own so that binary content isn't converted to text.
    if (Value.isNull()) return true;
    if (Value.typeId() == QMetaType::QByteArray) return Value.toByteArray().isEmpty();
    return Value.toString().isEmpty();
}

// GUID columns take the one stored form on SQLite.
QVariant StoredValue(const db::Connection& Local, const QString& Column, const QVariant& Value)
{
    // SQL Server compares GUIDs by value, so the text may stay as it came. Elsewhere the stored
    // spelling matters to a comparison, hence the rewriting below.
    if (Local.dialect().kind() == db::SqlDialect::Kind::SqlServer || Value.isNull()) return Value;
    if (Column.compare(QLatin1String("GUID"), Qt::CaseInsensitive) != 0 &&
        Column.compare(QLatin1String("MASTERGUID"), Qt::CaseInsensitive) != 0)
        return Value;
    // Text that doesn't parse as a GUID is kept unchanged instead of being replaced by a null
    // GUID.
    const QUuid Guid = db::parseGuidText(Value.toString());
    return Guid.isNull() ? Value : QVariant(db::guidText(Guid));
}

// One server row as a new local row: the local columns the server also has,
// without the identity; memo and blob values only when not empty.
void InsertServerRow(db::Connection& Local, const QString& Table, const db::ResultSet& LocalShape,
                     const db::ResultSet& Server, const db::RowStore::RowRef& Row)
{
    // The three lists grow together, so the n-th mark always belongs to the n-th column and value.
    QStringList Columns, Marks;
    QVariantList Values;
    for (const db::ColumnInfo& Column : LocalShape.columns) {
        // The identity is left to the local database. REPORTID is also matched by name, which
        // covers a result set that doesn't flag it as auto-increment.
        const bool ReadOnly = Column.autoIncrement || Column.kind == db::FieldKind::AutoInc ||
                              Column.name.compare(QLatin1String("REPORTID"), Qt::CaseInsensitive) == 0;
        const int At = ColumnIndex(Server, Column.name);
        if (ReadOnly || At < 0) continue;
        const QVariant& Value = Row[At];
        const bool Stream = Column.kind == db::FieldKind::Memo || Value.typeId() == QMetaType::QByteArray;
        // A skipped column isn't named in the INSERT at all, so the local table's default applies
        // to it.
        if (Stream && IsEmptyValue(Value)) continue;
        Columns << QLatin1Char('[') + Column.name + QLatin1Char(']');
        Marks << QStringLiteral("?");
        Values << StoredValue(Local, Column.name, Value);
    }
    Local.execute(QStringLiteral("INSERT INTO ") + Table + QStringLiteral(" (") +
                      Columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                      Marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                  Values);
}

} // namespace

bool TFReportingToolMain::ReportDesignAllowed()
{
    const QString Level =
        ReadConfig(QStringLiteral("Sistem"), QStringLiteral("Yetki Seviyesinin Altında Kurulusu Gosterme"),
                   QStringLiteral("4"));
    // The comparison is strict: with the default "4", a user of level 5 may design and one of
    // level 4 may not.
    return LevelValue(Level) < UserLevel;
}

void TFReportingToolMain::DownloadReportsFromServer(db::Connection* ServerCnn, db::Connection* LocalCnn,
                                                    int Aktif_Modul)
{
    if (!Confirm(QStringLiteral("Tüm raporlar sunucudan güncellenecek. Emin misiniz ?"))) return;
    const db::ResultSet Server = ServerCnn->query(ReportsSelect(*ServerCnn, CentralDatabase, Aktif_Modul));
    const db::ResultSet Local = LocalCnn->query(ReportsSelect(*LocalCnn, LocalDatabase, Aktif_Modul));
    const QString Table = ReportToolTable(*LocalCnn, LocalDatabase, QStringLiteral("RT_REPORTS"));
    // The positions are looked up once, since they hold for all rows of a result. The MASTERGUID
    // ones may be -1 and are tested at each use.
    const int LocalGuid = ColumnIndex(Local, QStringLiteral("GUID"));
    const int LocalMaster = ColumnIndex(Local, QStringLiteral("MASTERGUID"));
    const int ServerGuid = ColumnIndex(Server, QStringLiteral("GUID"));
    const int ServerMaster = ColumnIndex(Server, QStringLiteral("MASTERGUID"));
    // Without GUID on both sides no row can be matched, so this stops before anything is written.
    if (LocalGuid < 0 || ServerGuid < 0)
        throw stop::UserError(QStringLiteral("RT_REPORTS tablosunda GUID alanı yok (%1).")
                                  .arg(LocalGuid < 0 ? QStringLiteral("yerel") : QStringLiteral("sunucu")));

    struct TLocalRow
    {
        QString Guid;
        QString MasterKey;
    };
    // Keyed by the normalised GUID, while the value keeps the GUID text as the local row holds it,
    // for use in the UPDATE's WHERE.
    QHash<QString, TLocalRow> LocalRows;
    for (const db::RowStore::RowRef Row : Local.rows)
        LocalRows.insert(
            TReportTreeRights::GuidKey(Row[LocalGuid].toString()),
            {Row[LocalGuid].toString(),
             LocalMaster < 0 ? QString() : TReportTreeRights::GuidKey(Row[LocalMaster].toString())});

    for (const db::RowStore::RowRef Row : Server.rows) {
        const QString Key = TReportTreeRights::GuidKey(Row[ServerGuid].toString());
        const QVariant Master = ServerMaster < 0 ? QVariant() : Row[ServerMaster];
        const auto Found = LocalRows.find(Key);
        if (Found == LocalRows.end()) {
            InsertServerRow(*LocalCnn, Table, Local, Server, Row);
            // The new row joins the map, so a second server row with the same GUID takes the
            // update path instead of being inserted again.
            LocalRows.insert(Key,
                             {Row[ServerGuid].toString(), TReportTreeRights::GuidKey(Master.toString())});
            continue;
        }
        // Rows whose master already matches cost no UPDATE. If the local table lacks MASTERGUID,
        // existing rows are left as they are.
        if (LocalMaster < 0 || Found->MasterKey == TReportTreeRights::GuidKey(Master.toString())) continue;
        LocalCnn->execute(QStringLiteral("UPDATE ") + Table +
                              QStringLiteral(" SET MASTERGUID = ? WHERE [GUID] = ?"),
                          {StoredValue(*LocalCnn, QStringLiteral("MASTERGUID"), Master), Found->Guid});
        // Keeps the map in step with the table for a later server row with the same key.
        Found->MasterKey = TReportTreeRights::GuidKey(Master.toString());
    }
}

QString DateToSqlStr(const QDate& Date)
{
    // An invalid date becomes an empty quoted text, because QDate::toString returns an empty
    // string for it.
    return QuotedSQL(Date.toString(QStringLiteral("yyyy-MM-dd")));
}

QString DateTimeToSqlStr(const QDateTime& Value, const QString& AFormat)
{
    return QuotedSQL(text::formatDateTime(AFormat, Value, text::FormatSettings::turkish()));
}

void ShowReportingTool()
{
    TFReportingToolMain::ShowReports(FSDM->DB, ModuleId, CentralDatabase, FSDM->dbKORVANA, FSDM->UserG);
}

void ShowReportById(const QString& AReportId, db::Connection* Cnn, db::Connection* CnnList)
{
    const QString ReportId = TReportTreeRights::GuidKey(AReportId);
    auto Designer = std::make_unique<TKrvReportDesigner>();
    Designer->SetCnn(Cnn ? Cnn : FSDM->DB);
    Designer->SetCnnList(CnnList ? CnnList : FSDM->DB);
    // Connections are compared by their strings, so two objects opened on the same database count
    // as one. FDBName must be set before the visibility check, which reads it.
    if (CnnList && CnnList->connectionString() != Designer->Cnn()->connectionString())
        Designer->FDBName = CentralDatabase;
    if (!ReportVisibleForGroup(*Designer->CnnList(), Designer->FDBName, FSDM->UserG, ReportId)) {
        ShowMsg(QStringLiteral("Bu raporu görme yetkiniz yok."));
        return;
    }
    Designer->LoadReport(ReportId, true);
    if (Designer->GetSql().isEmpty()) {
        ShowMsg(QStringLiteral("Raporun Sql i yok!"));
        return;
    }
    TfrmFilter* Frame = new TfrmFilter();
    Designer->SetFrameFilter(Frame);
    Frame->PrepareFilter(Designer.get());
    // The filter window's "&Raporla" runs copies; "Tamam" runs the definition itself.
    if (!TFReportingToolFilter::ShowFilterForm(Frame, true)) return;
    // The pointer is released so that the definition outlives this function. From here on it is
    // reached through Run, as Designer is null.
    TKrvReportDesigner* Run = Designer.release();
    TFReportingToolPreview::ShowReport(Run, Frame, Run->SelectedReportType, false);
}

std::unique_ptr<TKrvReportDesigner> GetReportByRprName(const QString& ARprName, bool ATryServer)
{
    std::unique_ptr<TKrvReportDesigner> Report =
        TKrvReportDesigner::GetByRprName(ModuleId, FSDM->DB, true, LocalDatabase, ARprName);
    if (Report || !ATryServer) return Report;
    // An empty connection string means no central server is configured, so the result is null
    // without a query.
    if (FSDM->dbKORVANA->connectionString().isEmpty()) return nullptr;
    Report = TKrvReportDesigner::GetByRprName(ModuleId, FSDM->dbKORVANA, true, CentralDatabase, ARprName);
    if (!Report) return nullptr;
    // Stored locally under the server's GUID: both connections point at DB.
    Report->SetCnn(FSDM->DB);
    Report->SetCnnList(FSDM->DB);
    // The database name has to follow the connections before SaveReport, and SetNew marks the
    // definition as not yet stored.
    Report->FDBName = LocalDatabase;
    Report->SetNew(true);
    Report->SaveReport();
    return Report;
}
