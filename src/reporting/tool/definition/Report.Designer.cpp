/*
 * Holds one report definition in memory (SQL, design streams, captions, ids) and moves it between
 * the RT_REPORTS table, .rpr files and the central report server. Loading reads a row completely
 * into a TReportRow before TakeOverRow replaces the fields; saving, local or central, ends in
 * SaveReportRow. FNew chooses between insert and update, and FDesigned tells whether something
 * changed since the last load or save. The definition also makes the query, the named data sets
 * and the report object for the preview; these must be released in a fixed order, which
 * FreeAllDatasets keeps. FCnn serves the report's data, FCnnList the table of definitions.
 */
#include "reporting/tool/definition/Report.Designer.h"

#include "core/data/SDM.h"
#include "core/data/SQLLiterals.h"
#include "core/messages/MessageDialogs.h"
#include "core/schema/DMSetupTablo.h"
#include "core/schema/FrameworkTables.h"
#include "core/startup/ConnectionParams.h"
#include "core/state/ProgramGlobals.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/GuidText.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/report/ReportError.h"
#include "platform/report/model/Report.h"
#include "platform/report/preview/PreviewDialog.h"
#include "platform/report/preview/PreviewWidget.h"
#include "platform/stop/UserError.h"
#include "platform/ui/UiServices.h"
#include "reporting/hosts/MasterDataSet.h"
#include "reporting/hosts/ReportAccessCode.h"
#include "reporting/tool/ui/FrameFilter.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringDecoder>
#include <stdexcept>

namespace {

const QString NoReportText = QStringLiteral("Rapor yüklemedi. (Rapor Yok)");
// As FDBName this value makes SaveReport use a connection of its own and lets SaveReportRow insert
// a row that isn't there yet.
const QString CentralDatabase = QStringLiteral("STD_REPORTS");
// Streams shorter than this are stored as NULL and not copied.
constexpr int MinimumStreamSize = 10;

// The order is shared: LoadReportRow fills Streams by this index, TakeOverRow reads them by
// number, and SaveReportRow appends its four values in the same order. Change them together, or
// designs end up in the wrong columns.
const char* const StreamColumns[] = {"GRIDDESIGN", "FRDESIGN", "PAGEDESIGN", "PIVOTDESIGN"};

// A stream as the text of its memo column and back: the bytes are UTF-8 text,
// a byte-order mark at its start included.
QVariant StreamValue(const QByteArray& Stream)
{
    // A null that still has the string type, so the parameter is bound as text.
    if (Stream.size() < MinimumStreamSize) return QVariant(QMetaType(QMetaType::QString));
    // ConvertInitialBom keeps the mark as a character; the decoder would otherwise swallow it, and
    // StreamFromValue could not give back the same bytes.
    QStringDecoder Decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return QString(Decoder(Stream));
}

QByteArray StreamFromValue(const QVariant& Value)
{
    return Value.isNull() ? QByteArray() : Value.toString().toUtf8();
}

bool IsSqlServer(const db::Connection& Connection)
{
    return Connection.dialect().kind() == db::SqlDialect::Kind::SqlServer;
}

// A connection of its own to the central report server, which exists only on SQL Server.
void UseReportServer(db::Connection& Server, const QString& ConnectionString)
{
    Server.setConnectionString(ConnectionString);
    // The hook has to be in place before the connection opens, so callers run this right after
    // creating the connection.
    Server.setBeforeConnect(RefuseServerConnectionInFileMode);
}

} // namespace

TKrvReportTypes ReportTypeFromCode(int Code)
{
    // A code outside the enum falls back to the grid, so -1 or a number above tkrvRTPivot in the
    // table doesn't become an invalid enum value.
    if (Code < 0 || Code > int(TKrvReportTypes::tkrvRTPivot)) return TKrvReportTypes::tkrvRTGrid;
    return TKrvReportTypes(Code);
}

// ---- construction -------------------------------------------------------------

TKrvReportDesigner::TKrvReportDesigner() = default;

TKrvReportDesigner::~TKrvReportDesigner()
{
    // Data sets go first, while the report object that refers to them still exists; the members
    // would otherwise be destroyed in their order of declaration.
    FreeAllDatasets();
    delete FFrameFilter.data();
}

// Copies the definition with its id and FNew, so a save of the copy goes to the same row.
// Connections are shared as pointers and must outlive both objects. The query, the data sets, the
// report object and the filter frame are not copied.
void TKrvReportDesigner::CopyFrom(const TKrvReportDesigner& Source)
{
    FLoading = Source.FLoading;
    FReportSql = Source.FReportSql;
    FForPreview = Source.FForPreview;
    Aktif_Modul = Source.Aktif_Modul;
    FNew = Source.FNew;
    FRprName = Source.FRprName;
    FDesigned = Source.FDesigned;
    FMasterGuid = Source.FMasterGuid;
    FGridStyleName = Source.FGridStyleName;
    FReportDescription = Source.FReportDescription;
    FCnn = Source.FCnn;
    FCnnList = Source.FCnnList;
    FDBName = Source.FDBName;
    FDefaultReportType = Source.FDefaultReportType;
    FReportCaption = Source.FReportCaption;
    FReportId = Source.FReportId;
    FKeyFields = Source.FKeyFields;
    // A source stream too short to count leaves the target's own stream in place; it does not
    // clear it.
    const auto copyStream = [](QByteArray& Target, const QByteArray& From) {
        if (From.size() > MinimumStreamSize) Target = From;
    };
    copyStream(FFastReportDesign, Source.FFastReportDesign);
    for (int N = 0; N < 5; ++N)
        copyStream(FPreviews[N], Source.FPreviews[N]);
    copyStream(FPreviewDesign, Source.FPreviewDesign);
    copyStream(FPivotDesign, Source.FPivotDesign);
    copyStream(FGridDesign, Source.FGridDesign);
}

std::unique_ptr<TKrvReportDesigner>
TKrvReportDesigner::CreateNewReport(int AAktif_Modul, const QString& AReportTitle, const QString& AMasterGuid)
{
    auto Report = std::make_unique<TKrvReportDesigner>();
    // The fields are set directly, because the setters would mark the untouched new report as
    // changed.
    Report->FReportCaption = AReportTitle;
    Report->FReportId = QUuid::createUuid();
    // Without a master the id stays the null QUuid.
    if (!AMasterGuid.isEmpty()) Report->FMasterGuid = db::parseGuidText(AMasterGuid);
    Report->FNew = true;
    Report->FDesigned = false;
    Report->Aktif_Modul = AAktif_Modul;
    return Report;
}

// Builds a new definition from an .rpr file, asking for the file when AFileName is empty. The
// result is nullptr when the user cancels, the extension is another one or the conversion fails;
// just the last case shows a message.
std::unique_ptr<TKrvReportDesigner> TKrvReportDesigner::CreateNewReportFromRprFile(int AAktif_Modul,
                                                                                   const QString& AFileName,
                                                                                   const QString& AMasterGuid)
{
    QString FileName = AFileName;
    if (FileName.isEmpty()) {
        const std::optional<QString> Chosen = ui::uiServices().chooseOpenFile(
            QString(), ProgramFolder() + QStringLiteral("RPR"), QStringLiteral("*.rpr (*.rpr)"));
        if (!Chosen || Chosen->isEmpty()) return nullptr;
        FileName = *Chosen;
    }
    // Tested for a passed name as well as for a chosen one; upper case such as "LISTE.RPR" is
    // accepted.
    if (QFileInfo(FileName).suffix().toLower() != QLatin1String("rpr")) return nullptr;
    auto Report = std::make_unique<TKrvReportDesigner>();
    try {
        // Converts into a definition nobody else holds yet, so after an error the half-filled
        // object is simply dropped.
        RprToGridDesign(*Report, FileName);
    } catch (const std::runtime_error& Error) {
        ShowMsg(QString::fromUtf8(Error.what()));
        return nullptr;
    }
    Report->FReportId = QUuid::createUuid();
    if (!AMasterGuid.isEmpty()) Report->FMasterGuid = db::parseGuidText(AMasterGuid);
    Report->FNew = true;
    // Unlike in CreateNewReport: the converted design has content that is not stored yet.
    Report->FDesigned = true;
    Report->Aktif_Modul = AAktif_Modul;
    return Report;
}

TfrmFilter* TKrvReportDesigner::FrameFilter() const
{
    return static_cast<TfrmFilter*>(FFrameFilter.data());
}

void TKrvReportDesigner::SetFrameFilter(TfrmFilter* Value)
{
    // The destructor deletes the frame held at that time, so the caller must not delete it through
    // another owner.
    FFrameFilter = Value;
}

// ---- properties -----------------------------------------------------------------

void TKrvReportDesigner::SetMasterGuid(const QUuid& Value)
{
    // Here and in the setters below an equal value returns early, so writing back unchanged data
    // from a form doesn't mark the definition as changed.
    if (FMasterGuid == Value) return;
    FMasterGuid = Value;
    FDesigned = true;
}

void TKrvReportDesigner::SetReportCaption(const QString& Value)
{
    if (FReportCaption == Value) return;
    FReportCaption = Value;
    FDesigned = true;
}

void TKrvReportDesigner::SetReportDescription(const QString& Value)
{
    if (FReportDescription == Value) return;
    FReportDescription = Value;
    FDesigned = true;
}

void TKrvReportDesigner::SetDefaultReportType(TKrvReportTypes Value)
{
    if (FDefaultReportType == Value) return;
    FDefaultReportType = Value;
    FDesigned = true;
}

void TKrvReportDesigner::SetKeyFields(const QString& Value)
{
    if (FKeyFields == Value) return;
    FKeyFields = Value;
    FDesigned = true;
}

void TKrvReportDesigner::SetGridStyleName(const QString& Value)
{
    if (FGridStyleName == Value) return;
    FGridStyleName = Value;
    FDesigned = true;
}

QString TKrvReportDesigner::ReportSqlText() const
{
    // Lines are kept without their ends, so the text comes out with CR LF whatever ends it was set
    // with.
    return FReportSql.join(QStringLiteral("\r\n"));
}

void TKrvReportDesigner::SetReportSql(const QString& Value)
{
    if (ReportSqlText() == Value) return;
    // CR LF stands first in the pattern; otherwise a single Windows line end would count as two
    // breaks and add an empty line.
    FReportSql = Value.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    FDesigned = true;
}

// ---- SQL -----------------------------------------------------------------------------

QString TKrvReportDesigner::ExpandBusinessDateMacro(const QString& Sql)
{
    // BUGUN is replaced by a subquery for the latest TARIH in PTARIH. The word counts just
    // directly after one of the prefixes, before a closing bracket or in double quotes, so it
    // stays untouched elsewhere, as in a column list. "T>=BUGUN" becomes "T>=(SELECT MAX(P.TARIH)
    // FROM PTARIH AS P)". The match is case-sensitive, and the inserted text doesn't contain the
    // word, so later passes can't expand it again.
    const QString Date = QStringLiteral("(SELECT MAX(P.TARIH) FROM PTARIH AS P)");
    static const char* const Prefixes[] = {"=", ">", "<", "<=", ">=", "("};
    QString Result = Sql;
    for (const char* Prefix : Prefixes)
        Result.replace(QLatin1String(Prefix) + QLatin1String("BUGUN"), QLatin1String(Prefix) + Date);
    // Catches the word after a blank, as in "(T = BUGUN)", where no prefix touches it.
    Result.replace(QStringLiteral("BUGUN)"), Date + QLatin1Char(')'));
    Result.replace(QStringLiteral("\"BUGUN\""), Date);
    return Result;
}

QString TKrvReportDesigner::GetSql() const
{
    return ExpandBusinessDateMacro(ReportSqlText());
}

db::Dataset* TKrvReportDesigner::AdoQuery()
{
    // FAdoQuery is the query in use; FOwnAdoQuery merely owns the one made here.
    if (!FAdoQuery) {
        FOwnAdoQuery = std::make_unique<db::Dataset>(QStringLiteral("AdoQuery"));
        FAdoQuery = FOwnAdoQuery.get();
    }
    // A connection the query already has is kept, even if FCnn has changed since.
    if (!FAdoQuery->connection()) FAdoQuery->setConnection(FCnn);
    // An open query keeps its SQL and rows, so asking for the query never disturbs a running
    // preview. PrepareAdoQuery is the way to make a changed text take effect.
    if (!FAdoQuery->isActive()) FAdoQuery->setSql(ReportSqlText());
    return FAdoQuery;
}

MasterDataSet* TKrvReportDesigner::FRDataSet()
{
    if (!FFRDataSet) FFRDataSet = std::make_unique<MasterDataSet>();
    // Bound again on every call, since FreeAllDatasets may have dropped the wrapper and the query
    // behind it can differ.
    FFRDataSet->setDataSet(AdoQuery());
    return FFRDataSet.get();
}

report::Report* TKrvReportDesigner::frxR()
{
    if (!FfrxR) FfrxR = std::make_unique<report::Report>();
    return FfrxR.get();
}

void TKrvReportDesigner::PrepareAdoQuery()
{
    db::Dataset* Query = AdoQuery();
    // Closed first because AdoQuery leaves the SQL of an open query alone; the reopening then
    // reads fresh rows.
    Query->close();
    Query->setSql(ReportSqlText());
    Query->open();
}

void TKrvReportDesigner::LoadFRDesign(report::Report& Report)
{
    // Unbinds the names an earlier design left behind, so no old data set stays attached when the
    // new design is loaded with the master data set.
    for (const QString& Name : Report.dataSetNames())
        Report.setDataSet(Name, nullptr);
    Report.setDataSet(MasterDataSet::masterDataSetName(), FRDataSet());
    Report.loadFromBytes(FFastReportDesign);
}

bool TKrvReportDesigner::HasReadableFRDesign() const
{
    if (FFastReportDesign.size() < MinimumStreamSize) return false;
    try {
        // Loads into a report of its own, so a damaged design can't disturb the one in frxR().
        // Just a ReportError means unreadable; other exceptions pass through to the caller.
        report::Report Probe;
        Probe.loadFromBytes(FFastReportDesign);
        return true;
    } catch (const report::ReportError&) {
        return false;
    }
}

// Loads the design, prepares it and shows the pages in the widget given to SetFrxPreviewObject, or
// in a dialog of its own when there is none. A missing design or a failed prepare ends without a
// message.
void TKrvReportDesigner::PreviewAsFastReport()
{
    if (FFastReportDesign.size() < MinimumStreamSize) return;
    report::Report* Report = frxR();
    LoadFRDesign(*Report);
    if (!Report->prepare()) return;
    if (FPreviewControl) {
        // The cast relies on SetFrxPreviewObject, which accepts nothing but a PreviewWidget.
        static_cast<report::PreviewWidget*>(FPreviewControl.data())
            ->setPreparedReport(Report->preparedReport());
        return;
    }
    report::PreviewDialog Dialog(Report->preparedReport());
    Dialog.exec();
}

void TKrvReportDesigner::SetFrxPreviewObject(report::PreviewWidget* Preview)
{
    frxR();
    FPreviewControl = Preview;
}

// Gives back a data set and a data source for AName, made on first use and reused afterwards:
// "KASA" leads to "Q_KASA" and "DS_KASA". This object owns both; the pointers are valid until
// FreeAllDatasets, which also runs when another report is loaded.
void TKrvReportDesigner::CreateDataset(db::Dataset*& Q, db::DataSource*& DS, const QString& AName)
{
    Q = FindDataSetByName(QStringLiteral("Q_") + AName);
    if (!Q) {
        Datasets.push_back(std::make_unique<db::Dataset>(QStringLiteral("Q_") + AName));
        Q = Datasets.back().get();
    }
    // A reused data set loses its open rows here, so the caller has to set the SQL and open it
    // again.
    Q->close();
    Q->setConnection(FCnn);
    DS = FindDataSourceByName(QStringLiteral("DS_") + AName);
    // An existing source needs no new binding: it was made for the data set of the same AName, and
    // the two are freed together.
    if (!DS) {
        // Kept with the definition so it is freed with the data sets.
        Datasources.push_back(std::make_unique<db::DataSource>(Q));
        DS = Datasources.back().get();
        DS->setObjectName(QStringLiteral("DS_") + AName);
    }
}

db::Dataset* TKrvReportDesigner::FindDataSetByName(const QString& AName) const
{
    // The full name with its "Q_" prefix is expected, in the same case.
    for (const auto& Query : Datasets)
        if (Query->name() == AName) return Query.get();
    return nullptr;
}

db::DataSource* TKrvReportDesigner::FindDataSourceByName(const QString& AName) const
{
    for (const auto& Source : Datasources)
        if (Source->objectName() == AName) return Source.get();
    return nullptr;
}

void TKrvReportDesigner::FreeAllDatasets()
{
    // Sources go before the data sets they point to, so none is left with a dangling pointer.
    while (!Datasources.empty())
        Datasources.pop_back();
    while (!Datasets.empty()) {
        Datasets.back()->close();
        Datasets.pop_back();
    }
    // The report object holds a plain pointer to the master data set, so it is unbound before the
    // reset below destroys that object. The query of AdoQuery is not touched.
    if (FfrxR) FfrxR->setDataSet(MasterDataSet::masterDataSetName(), nullptr);
    FFRDataSet.reset();
}

// ---- statements -------------------------------------------------------------------------

QString TKrvReportDesigner::ReportsTable(const db::Connection& Connection) const
{
    // On SQLite the connection is the setup (or central) database itself.
    return IsSqlServer(Connection) ? FDBName + QStringLiteral("..RT_REPORTS") : QStringLiteral("RT_REPORTS");
}

QString TKrvReportDesigner::SelectColumns(bool WithViews) const
{
    QString Columns =
        QStringLiteral("TITLE, SQL, GRIDDESIGN, FRDESIGN, REPORTTYPE, PAGEDESIGN, STYLESNAME, "
                       "DEFAULTFORMAT, PIVOTDESIGN, [GUID], MASTERGUID, KEYFIELDS, MODULEID, RPRNAME");
    // The view columns are read just for a preview; LoadReportRow must ask for them under the same
    // condition, or its field lookups would find no such columns.
    if (WithViews)
        Columns +=
            QStringLiteral(", VIEW1, VIEW2, VIEW3, VIEW4, VIEW5, VIEW1_TITLE, VIEW2_TITLE, VIEW3_TITLE, "
                           "VIEW4_TITLE, VIEW5_TITLE");
    return Columns;
}

QString TKrvReportDesigner::ReportServerConnectionString()
{
    // Empty without FSDM. isThereServerCopy takes that as no copy, SaveReportToMerozServer as a
    // configuration error.
    return FSDM ? FSDM->dbKORVANA->connectionString() : QString();
}

// ---- load ---------------------------------------------------------------------------------

// A row read completely before the definition takes it over.
struct TKrvReportDesigner::TReportRow
{
    QUuid ReportId, MasterGuid;
    QString Caption, RprName, KeyFields, Sql, StyleName;
    // -1 means no module, also for NULL in the table; SaveReport refuses such a definition.
    int ModuleId = -1;
    TKrvReportTypes DefaultType = TKrvReportTypes::tkrvRTGrid;
    // Indexed like StreamColumns.
    QByteArray Streams[4];
    QByteArray Views[5];
    QString ViewTitles[5];
};

// Loads one definition by its GUID. Errors while reading the row are shown in a message and not
// passed on, so the caller can't tell from the call that it failed; a missing or unopenable
// connection does throw. FCnn may be null, FCnnList may not.
void TKrvReportDesigner::LoadReport(const QString& AReportId, bool AForPreview)
{
    if (!FCnnList) throw db::DbError(db::DbErrorKind::Connection, QStringLiteral("CnnList bağlantısı yok."));
    if (FCnn && !FCnn->isOpen()) FCnn->open();
    // The list connection is left as it was found, open for a caller who had it open.
    const bool ListWasOpen = FCnnList->isOpen();
    if (!ListWasOpen) FCnnList->open();
    try {
        LoadReportRow(AReportId, AForPreview);
    } catch (const db::DbError& Error) {
        ShowMsg(Error.text());
    } catch (const std::runtime_error& Error) {
        ShowMsg(QString::fromUtf8(Error.what()));
    }
    // Reached after a failed read too. The definition then still has its earlier contents, because
    // TakeOverRow didn't run.
    FDesigned = false;
    if (!ListWasOpen) FCnnList->close();
}

void TKrvReportDesigner::LoadReportRow(const QString& AReportId, bool AForPreview)
{
    // Remembered for SaveReportRow, which writes the view columns just when they were loaded.
    // Otherwise a plain load and save would overwrite stored views with NULL.
    FForPreview = AForPreview;
    db::Dataset Query(QStringLiteral("qLoad"));
    Query.setConnection(FCnnList);
    // The line break ends the SQL comment; without it the whole SELECT would be part of the
    // comment.
    Query.setSql(QStringLiteral("--- Rapor yükle toplam 1 kayıt \r\nSELECT ") + SelectColumns(AForPreview) +
                 QStringLiteral(" FROM ") + ReportsTable(*FCnnList) + QStringLiteral(" WHERE [GUID] = ") +
                 QuotedSQL(AReportId));
    Query.open();
    if (Query.isEmpty()) throw stop::UserError(NoReportText);
    const auto text = [&](const char* Name) { return Query.fieldByName(QLatin1String(Name)).asString(); };
    TReportRow Row;
    Row.ReportId = db::parseGuidText(text("GUID"));
    Row.MasterGuid = db::parseGuidText(text("MASTERGUID"));
    Row.Caption = text("TITLE");
    Row.RprName = text("RPRNAME");
    Row.KeyFields = text("KEYFIELDS");
    Row.ModuleId = Query.fieldByName(QStringLiteral("MODULEID")).isNull()
                       ? -1
                       : Query.fieldByName(QStringLiteral("MODULEID")).asInteger();
    Row.Sql = text("SQL");
    for (int N = 0; N < 4; ++N)
        Row.Streams[N] = StreamFromValue(Query.fieldByName(QLatin1String(StreamColumns[N])).value());
    Row.StyleName = text("STYLESNAME");
    Row.DefaultType = ReportTypeFromCode(Query.fieldByName(QStringLiteral("DEFAULTFORMAT")).asInteger());
    if (AForPreview)
        for (int N = 0; N < 5; ++N) {
            // N = 0 reads VIEW1 and VIEW1_TITLE.
            const QString View = QStringLiteral("VIEW%1").arg(N + 1);
            Row.Views[N] = StreamFromValue(Query.fieldByName(View).value());
            Row.ViewTitles[N] = Query.fieldByName(View + QStringLiteral("_TITLE")).asString();
        }
    // Nothing but FForPreview has changed up to here, so an exception above costs the loaded
    // definition nothing.
    TakeOverRow(std::move(Row), AForPreview);
}

void TKrvReportDesigner::TakeOverRow(TReportRow&& Row, bool AForPreview)
{
    // Direct assignments, not the setters; LoadReport settles FDesigned afterwards.
    FReportId = Row.ReportId;
    FMasterGuid = Row.MasterGuid;
    FReportCaption = Row.Caption;
    FRprName = Row.RprName;
    FKeyFields = Row.KeyFields;
    Aktif_Modul = Row.ModuleId;
    // Data sets and the loaded report belong to the former definition. They go before the new
    // designs arrive, so nothing of the old report can show up in a preview of the new one.
    FreeAllDatasets();
    if (FfrxR) FfrxR->clear();
    // Splitting an empty text would give a list with one empty line, hence the separate case.
    FReportSql =
        Row.Sql.isEmpty() ? QStringList() : Row.Sql.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    FGridDesign = std::move(Row.Streams[0]);
    FFastReportDesign = std::move(Row.Streams[1]);
    FPreviewDesign = std::move(Row.Streams[2]);
    FPivotDesign = std::move(Row.Streams[3]);
    FGridStyleName = Row.StyleName;
    FDefaultReportType = Row.DefaultType;
    // Without a preview the row holds no views, and the present ones are left alone.
    if (AForPreview)
        for (int N = 0; N < 5; ++N) {
            FPreviews[N] = std::move(Row.Views[N]);
            FPreviewCaptions[N] = Row.ViewTitles[N];
        }
}

// ---- save ---------------------------------------------------------------------------------

void TKrvReportDesigner::SaveReport()
{
    if (Aktif_Modul == -1) throw stop::UserError(QStringLiteral("Aktif modül atanmamış."));
    // The central server isn't reached through FCnnList; the connection made here lasts for this
    // one save.
    if (FDBName == CentralDatabase) {
        db::Connection Server(QStringLiteral("ReportServer"));
        UseReportServer(Server, ReportServerConnectionString());
        SaveReportRow(Server);
        return;
    }
    if (!FCnnList) throw db::DbError(db::DbErrorKind::Connection, QStringLiteral("CnnList bağlantısı yok."));
    SaveReportRow(*FCnnList);
}

// Writes the definition as one row, by INSERT or UPDATE. Columns and Values are built side by side
// and must stay parallel, with [GUID] first, because the UPDATE branch relies on that position.
void TKrvReportDesigner::SaveReportRow(db::Connection& Connection)
{
    const QString Table = ReportsTable(Connection);
    const QString Guid = db::guidText(FReportId);
    const bool Exists =
        Connection
            .query(QStringLiteral("SELECT [GUID] FROM ") + Table + QStringLiteral(" WHERE [GUID] = ?"),
                   {Guid})
            .rows.size() > 0;
    const bool Central = FDBName == CentralDatabase;
    // A definition that was loaded earlier but has since vanished from the table is refused, not
    // created again. The central database is exempt, since a first upload finds no row there.
    if (!FNew && !Exists && !Central) throw stop::UserError(NoReportText);

    // Cleared in memory as well, so the definition matches the NULL that StreamValue stores.
    for (QByteArray* Stream : {&FGridDesign, &FFastReportDesign, &FPreviewDesign, &FPivotDesign})
        if (Stream->size() < MinimumStreamSize) Stream->clear();
    QStringList Columns = {QStringLiteral("[GUID]"),     QStringLiteral("MASTERGUID"),
                           QStringLiteral("TITLE"),      QStringLiteral("KEYFIELDS"),
                           QStringLiteral("MODULEID"),   QStringLiteral("SQL"),
                           QStringLiteral("REPORTTYPE"), QStringLiteral("RPRNAME")};
    QVariantList Values = {
        Guid,    db::guidText(FMasterGuid), FReportCaption, FKeyFields, Aktif_Modul, ReportSqlText(), 1,
        FRprName};
    for (const char* Column : StreamColumns)
        Columns << QLatin1String(Column);
    Values << StreamValue(FGridDesign) << StreamValue(FFastReportDesign) << StreamValue(FPreviewDesign)
           << StreamValue(FPivotDesign);
    Columns << QStringLiteral("STYLESNAME") << QStringLiteral("DEFAULTFORMAT");
    Values << FGridStyleName << int(FDefaultReportType);
    if (FForPreview)
        for (int N = 0; N < 5; ++N) {
            // The same minimum size holds for the views.
            if (FPreviews[N].size() < MinimumStreamSize) FPreviews[N].clear();
            Columns << QStringLiteral("VIEW%1").arg(N + 1);
            Values << StreamValue(FPreviews[N]);
        }

    // A new definition always inserts: a GUID already stored fails on the key.
    if (FNew || !Exists) {
        // One mark per column: 14 without the views, 19 with them.
        QStringList Marks;
        for (qsizetype N = 0; N < Columns.size(); ++N)
            Marks << QStringLiteral("?");
        Connection.execute(QStringLiteral("INSERT INTO ") + Table + QStringLiteral(" (") +
                               Columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                               Marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                           Values);
    } else {
        QStringList Assignments;
        // Starts at 1 to leave out [GUID], so its value is removed from the front and added at the
        // end for the WHERE mark. Without views that makes 13 assignments and 14 values.
        for (qsizetype N = 1; N < Columns.size(); ++N)
            Assignments << Columns[N] + QStringLiteral(" = ?");
        Values.removeFirst();
        Values << Guid;
        Connection.execute(QStringLiteral("UPDATE ") + Table + QStringLiteral(" SET ") +
                               Assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE [GUID] = ?"),
                           Values);
    }
    // Reached just when the statement didn't throw; after a failed save the definition still
    // counts as new or changed and can be saved again.
    FNew = false;
    FDesigned = false;
}

// Sends the definition to the central server once the upload code matches. Cancelling the prompt
// ends quietly, a wrong code with a message, and no connection is opened in either case.
void TKrvReportDesigner::SaveReportToMerozServer()
{
    const std::optional<QString> Answer = ui::uiServices().inputText(
        QStringLiteral("Rapor Şifresi"), QStringLiteral("Lütfen sunucuya göndermek için şifreyi girin."),
        QString(), true);
    if (!Answer) return;
    if (!ReportUploadCodeMatches(*Answer)) {
        ShowMsg(QStringLiteral("Hatalı şifre girildi!"));
        return;
    }
    const QString ConnectionString = ReportServerConnectionString();
    if (ConnectionString.isEmpty())
        throw db::DbError(db::DbErrorKind::Configuration,
                          QStringLiteral("Merkezi rapor sunucusu tanımlı değil."));
    // Restores the local state on every way out, exceptions included. FCnn must not go on pointing
    // at the local Server object, and SaveReportRow clears FNew and FDesigned although the
    // definition may still need a local save.
    const auto Saved = qScopeGuard([this, Cnn = FCnn, DBName = FDBName, New = FNew, Designed = FDesigned] {
        FDBName = DBName;
        FCnn = Cnn;
        FNew = New;
        FDesigned = Designed;
    });
    db::Connection Server(QStringLiteral("ReportServer"));
    UseReportServer(Server, ConnectionString);
    Server.open();
    FCnn = &Server;
    // Must be set before SaveReportRow, which derives both the table name and the permission to
    // insert from it.
    FDBName = CentralDatabase;
    SaveReportRow(Server);
    Server.close();
}

bool TKrvReportDesigner::isThereServerCopy()
{
    const QString ConnectionString = ReportServerConnectionString();
    if (ConnectionString.isEmpty()) return false;
    db::Connection Server(QStringLiteral("ReportServer"));
    UseReportServer(Server, ConnectionString);
    // Named here and not through ReportsTable, which would use FDBName, the definition's own
    // database.
    const QString Table =
        IsSqlServer(Server) ? CentralDatabase + QStringLiteral("..RT_REPORTS") : QStringLiteral("RT_REPORTS");
    // Looks for the same GUID, as an upload keeps the report's id.
    return Server
               .query(QStringLiteral("SELECT [GUID] FROM ") + Table + QStringLiteral(" WHERE GUID = ") +
                      QuotedSQL(db::guidText(FReportId)))
               .rows.size() > 0;
}

// ---- tables and lookups by name ------------------------------------------------------------------

QString TKrvReportDesigner::DBBakimScript()
{
    // Shared by the three index constraints of the script.
    const QString Options = QStringLiteral(
        "WITH (PAD_INDEX = OFF, STATISTICS_NORECOMPUTE = OFF, IGNORE_DUP_KEY = OFF, ALLOW_ROW_LOCKS = ON, "
        "ALLOW_PAGE_LOCKS = ON) ON [PRIMARY]");
    QString Reports = QStringLiteral("CREATE TABLE DIVEROVIVI..[RT_REPORTS](\r\n");
    static const char* const ReportColumns[] = {"[KULLANICI_ID] [int] NULL",
                                                "[SOL] [int] NULL",
                                                "[UST] [int] NULL",
                                                "[GENISLIK] [int] NULL",
                                                "[YUKSEKLIK] [int] NULL",
                                                "[BASLIK] [nvarchar](50) NULL",
                                                "[MESAJ] [ntext] NULL",
                                                "[SILINDI] [bit] NULL",
                                                "[RENK] [int] NULL",
                                                "[GORUNURLUK] [int] NULL",
                                                "[YENI_MI] [int] NULL",
                                                "[TARIH] [datetime] NULL",
                                                "[FIRMAID] [int] NULL",
                                                "[STAKIPID] [int] NULL",
                                                "[REPORTID] [int] IDENTITY(1,1) NOT NULL",
                                                "[REPORTTYPE] [int] NULL",
                                                "[MODULEID] [int] NULL",
                                                "[TITLE] [nvarchar](100) NULL",
                                                "[SQL] [ntext] NULL",
                                                "[GRIDDESIGN] [ntext] NULL",
                                                "[FRDESIGN] [ntext] NULL",
                                                "[PAGEDESIGN] [ntext] NULL",
                                                "[STYLESNAME] [nvarchar](50) NULL",
                                                "[DEFAULTFORMAT] [int] NULL",
                                                "[PARENTID] [int] NULL",
                                                "[VIEW1] [ntext] NULL",
                                                "[VIEW2] [ntext] NULL",
                                                "[VIEW3] [ntext] NULL",
                                                "[VIEW4] [ntext] NULL",
                                                "[VIEW5] [ntext] NULL",
                                                "[ORDERNO] [int] NULL",
                                                "[VIEW1_TITLE] [nvarchar](50) NULL",
                                                "[VIEW2_TITLE] [nvarchar](50) NULL",
                                                "[VIEW3_TITLE] [nvarchar](50) NULL",
                                                "[VIEW4_TITLE] [nvarchar](50) NULL",
                                                "[VIEW5_TITLE] [nvarchar](50) NULL",
                                                "[PIVOTDESIGN] [ntext] NULL",
                                                "[PIVOT_VIEW1] [ntext] NULL",
                                                "[PIVOT_VIEW2] [ntext] NULL",
                                                "[PIVOT_VIEW3] [ntext] NULL",
                                                "[PIVOT_VIEW4] [ntext] NULL",
                                                "[PIVOT_VIEW5] [ntext] NULL",
                                                "[GUID] [nvarchar](50) NOT NULL",
                                                "[MASTERGUID] [nvarchar](50) NULL",
                                                "[KEYFIELDS] [nvarchar](50) NULL"};
    // A comma follows the last column too, because the constraints come next in the same list.
    for (const char* Column : ReportColumns)
        Reports += QStringLiteral("\t") + QLatin1String(Column) + QStringLiteral(",\r\n");
    // The primary key on GUID is what makes an INSERT of an already stored definition fail.
    Reports +=
        QStringLiteral(" CONSTRAINT [PK_RT_REPORTS] PRIMARY KEY CLUSTERED \r\n(\r\n\t[GUID] ASC\r\n)") +
        Options +
        QStringLiteral(",\r\n CONSTRAINT [IX_RT_REPORTS] UNIQUE NONCLUSTERED \r\n(\r\n\t[GUID] ASC\r\n)") +
        Options + QStringLiteral("\r\n) ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]\r\n");
    const QString Rights =
        QStringLiteral(
            "CREATE TABLE DIVEROVIVI..[RT_USERRIGHTS](\r\n"
            "\t[RT_USERRIGHTSID] [int] IDENTITY(1,1) NOT NULL,\r\n"
            "\t[USERCODE] [varchar](15) NOT NULL,\r\n"
            "\t[RIGHTS] [smallint] NOT NULL,\r\n"
            "\t[REPORTID] [int] NULL,\r\n"
            " CONSTRAINT [PK_RT_USERRIGHTS] PRIMARY KEY CLUSTERED \r\n(\r\n\t[RT_USERRIGHTSID] ASC\r\n)") +
        Options + QStringLiteral("\r\n) ON [PRIMARY]\r\n");
    return Rights + Reports;
}

void TKrvReportDesigner::DBBakim(db::Connection& Cnn)
{
    if (IsSqlServer(Cnn)) {
        // The script has plain CREATE TABLE statements, so this branch is for a database without
        // these tables; the branch below creates just what is missing.
        Cnn.execute(DBBakimScript());
        return;
    }
    for (const char* Table : {"RT_USERRIGHTS", "RT_REPORTS"})
        if (const db::TableDefinition* Definition =
                FindFrameworkTable(TFrameworkTableSet::Setup, QLatin1String(Table)))
            CreateTableIfMissing(*Definition, &Cnn);
}

// Finds a definition by its RPRNAME and loads it; nullptr when there is none. LoadReport shows its
// errors itself, so a returned object doesn't prove that the load succeeded. ADB must not be null
// and has to outlive the result, which keeps it for both data and definitions.
std::unique_ptr<TKrvReportDesigner> TKrvReportDesigner::GetByRprName(int AAktif_Modul, db::Connection* ADB,
                                                                     bool AForPreview, const QString& ADBName,
                                                                     const QString& ARprName)
{
    Q_UNUSED(AAktif_Modul);
    const QString Table =
        IsSqlServer(*ADB) ? ADBName + QStringLiteral("..RT_REPORTS") : QStringLiteral("RT_REPORTS");
    db::Dataset Query(QStringLiteral("qRprName"));
    Query.setConnection(ADB);
    Query.setSql(QStringLiteral("SELECT [GUID] FROM ") + Table + QStringLiteral(" WHERE RPRNAME = ") +
                 QuotedSQL(ARprName));
    Query.open();
    if (Query.isEmpty()) return nullptr;
    auto Report = std::make_unique<TKrvReportDesigner>();
    // Needed before LoadReport, which builds its table name from FDBName and throws without
    // FCnnList.
    Report->FDBName = ADBName;
    Report->FCnn = ADB;
    Report->FCnnList = ADB;
    // With several matches the first row returned is loaded.
    Report->LoadReport(Query.field(0).asString(), AForPreview);
    return Report;
}
