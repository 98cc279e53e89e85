#pragma once

#include "reporting/tool/definition/ReportGridParts.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <array>
#include <memory>
#include <vector>

namespace db {
class Connection;
class DataSource;
class Dataset;
} // namespace db
namespace report {
class Report;
class PreviewWidget;
} // namespace report
class MasterDataSet;
class TfrmFilter;

// Report kinds, stored as the integer of DEFAULTFORMAT.
enum class TKrvReportTypes
{
    tkrvRTGrid = 0,
    tkrvRTGridPre = 1,
    tkrvRTCustom = 2,
    tkrvRTDynLaser = 3,
    tkrvRTDynDotMatrix = 4,
    tkrvRTExcel = 5,
    tkrvRTPivot = 6
};
// A stored code as a kind; codes out of range give tkrvRTGrid.
TKrvReportTypes ReportTypeFromCode(int Code);

// A report of the reporting tool: one row of RT_REPORTS (setup database) with
// its SQL, grid design, report design, page setup, pivot design, five saved
// views, key field, place in the tree and module. Owns the query that runs
// the report, its report data set, the lookup data sets of the result grid,
// the preview report and its filter frame.
class TKrvReportDesigner
{
public:
    TKrvReportDesigner();
    ~TKrvReportDesigner();
    TKrvReportDesigner(const TKrvReportDesigner&) = delete;
    TKrvReportDesigner& operator=(const TKrvReportDesigner&) = delete;

    // ---- construction
    void CopyFrom(const TKrvReportDesigner& Source);
    static std::unique_ptr<TKrvReportDesigner> CreateNewReport(int AAktif_Modul, const QString& AReportTitle,
                                                               const QString& AMasterGuid);
    // An empty AFileName asks for the file ("*.rpr", folder "RPR"); null when
    // nothing was chosen, the file is not an .rpr file or cannot be imported
    // (the error is shown).
    static std::unique_ptr<TKrvReportDesigner>
    CreateNewReportFromRprFile(int AAktif_Modul, const QString& AFileName, const QString& AMasterGuid);
    // Creates RT_USERRIGHTS and RT_REPORTS; on SQL Server the script runs
    // unconditionally (the server's error reaches the caller).
    static void DBBakim(db::Connection& Cnn);
    // The T-SQL creation script of DBBakim.
    static QString DBBakimScript();
    // The report whose RPRNAME is ARprName, loaded from ADBName's table on ADB; null when none.
    static std::unique_ptr<TKrvReportDesigner> GetByRprName(int AAktif_Modul, db::Connection* ADB,
                                                            bool AForPreview, const QString& ADBName,
                                                            const QString& ARprName);

    // ---- loading and saving
    // Failures other than opening a connection are shown as a message; the
    // definition then keeps its previous content.
    void LoadReport(const QString& AReportId, bool AForPreview);
    void SaveReport();
    // Asks the upload access code, then saves into the central report server.
    void SaveReportToMerozServer();
    bool isThereServerCopy();
    // The central report server's connection string (installation setting).
    static QString ReportServerConnectionString();

    // ---- SQL and running
    QString GetSql() const;
    // The business-date macro of a SQL text expanded.
    static QString ExpandBusinessDateMacro(const QString& Sql);
    void SetReportSql(const QString& Value);
    void PrepareAdoQuery();
    // Binds FRDataSet and loads FastReportDesign into Report (report::DesignError when unreadable).
    void LoadFRDesign(report::Report& Report);
    // A design the engine can read; other programs' designs are kept, not opened.
    bool HasReadableFRDesign() const;
    void PreviewAsFastReport();
    void SetFrxPreviewObject(report::PreviewWidget* Preview);
    void CreateDataset(db::Dataset*& Q, db::DataSource*& DS, const QString& AName);
    db::Dataset* FindDataSetByName(const QString& AName) const;
    db::DataSource* FindDataSourceByName(const QString& AName) const;
    void FreeAllDatasets();
    bool isNew() const { return FNew; }
    bool isDesigned() const { return FDesigned; }
    void SetDesigned(bool Value) { FDesigned = Value; }
    void ADOFetchProgress() {}
    void ADOFetchComplete() {}

    // ---- properties
    bool New() const { return FNew; }
    void SetNew(bool Value) { FNew = Value; }
    QUuid ReportId() const { return FReportId; }
    void SetReportId(const QUuid& Value) { FReportId = Value; }
    QUuid MasterGuid() const { return FMasterGuid; }
    void SetMasterGuid(const QUuid& Value);
    QString ReportCaption() const { return FReportCaption; }
    void SetReportCaption(const QString& Value);
    QString ReportDescription() const { return FReportDescription; }
    void SetReportDescription(const QString& Value);
    TKrvReportTypes DefaultReportType() const { return FDefaultReportType; }
    void SetDefaultReportType(TKrvReportTypes Value);
    QString KeyFields() const { return FKeyFields; }
    void SetKeyFields(const QString& Value);
    const QStringList& ReportSql() const { return FReportSql; }
    QString ReportSqlText() const;
    QByteArray& GridDesign() { return FGridDesign; }
    const QByteArray& GridDesign() const { return FGridDesign; }
    QByteArray& PreviewDesign() { return FPreviewDesign; }
    QByteArray& FastReportDesign() { return FFastReportDesign; }
    const QByteArray& FastReportDesign() const { return FFastReportDesign; }
    QByteArray& PivotDesign() { return FPivotDesign; }
    QString GridStyleName() const { return FGridStyleName; }
    void SetGridStyleName(const QString& Value);
    QString RprName() const { return FRprName; }
    void SetRprName(const QString& Value) { FRprName = Value; }
    // Views 1 to 5.
    QByteArray& Preview(int N) { return FPreviews.at(N - 1); }
    void SetPreview(int N, const QByteArray& Value) { FPreviews.at(N - 1) = Value; }
    QString PreviewCaption(int N) const { return FPreviewCaptions.at(N - 1); }
    void SetPreviewCaption(int N, const QString& Value) { FPreviewCaptions.at(N - 1) = Value; }
    db::Connection* Cnn() const { return FCnn; }
    void SetCnn(db::Connection* Value) { FCnn = Value; }
    db::Connection* CnnList() const { return FCnnList; }
    void SetCnnList(db::Connection* Value) { FCnnList = Value; }
    // Made on first use on Cnn; when closed, its SQL is the current ReportSql.
    db::Dataset* AdoQuery();
    // Replaces the reference only (the definition keeps owning the one it made).
    void SetAdoQuery(db::Dataset* Value) { FAdoQuery = Value; }
    // "MasterDataSet", always on AdoQuery.
    MasterDataSet* FRDataSet();
    TfrmFilter* FrameFilter() const;
    // The definition frees the frame.
    void SetFrameFilter(TfrmFilter* Value);
    // The preview report, made on first use.
    report::Report* frxR();

    // ---- public fields
    TKrvDefaultValues FDefaultValues;
    TKrvDefaultValues FDefaultValues2;
    QList<TKrvGridSumItem> SummaryItems;
    bool FForPreview = false;
    TKrvReportTypes SelectedReportType = TKrvReportTypes::tkrvRTGrid;
    int Aktif_Modul = -1;
    QString FDBName = QStringLiteral("DIVEROVIVI");

private:
    struct TReportRow;
    // The table as the statements name it on Connection: "<db>..RT_REPORTS" on SQL Server.
    QString ReportsTable(const db::Connection& Connection) const;
    QString SelectColumns(bool WithViews) const;
    void LoadReportRow(const QString& AReportId, bool AForPreview);
    void TakeOverRow(TReportRow&& Row, bool AForPreview);
    void SaveReportRow(db::Connection& Connection);
    static QString RprToGridDesign(TKrvReportDesigner& Report, const QString& AFileName);

    bool FLoading = false;
    bool FDesigned = false;
    bool FNew = false;
    QUuid FReportId;
    QUuid FMasterGuid;
    QString FReportCaption;
    QString FReportDescription;
    TKrvReportTypes FDefaultReportType = TKrvReportTypes::tkrvRTGrid;
    QString FKeyFields;
    QStringList FReportSql;
    QByteArray FGridDesign;
    QByteArray FPreviewDesign;
    QByteArray FFastReportDesign;
    QByteArray FPivotDesign;
    QString FGridStyleName;
    QString FRprName;
    std::array<QByteArray, 5> FPreviews;
    std::array<QString, 5> FPreviewCaptions;
    db::Connection* FCnn = nullptr;
    db::Connection* FCnnList = nullptr;
    std::unique_ptr<db::Dataset> FOwnAdoQuery;
    db::Dataset* FAdoQuery = nullptr;
    std::unique_ptr<MasterDataSet> FFRDataSet;
    QPointer<QWidget> FFrameFilter; // a TfrmFilter
    std::unique_ptr<report::Report> FfrxR;
    QPointer<QWidget> FPreviewControl; // a report::PreviewWidget
    std::vector<std::unique_ptr<db::Dataset>> Datasets;
    std::vector<std::unique_ptr<db::DataSource>> Datasources;
};
