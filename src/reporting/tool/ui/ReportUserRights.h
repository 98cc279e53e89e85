#pragma once

#include "forms/list/StdDev.h"

// Who sees which report of the reporting tool: the rows of RT_USERRIGHTS
// (setup database), one per user group and report, with the groups' names
// and the reports' titles shown beside them.
class TFReportUserRights : public TFStdDev
{
    Q_OBJECT

public:
    explicit TFReportUserRights(QWidget* Owner = nullptr);
    ~TFReportUserRights() override;

    // The inherited show; then the report id from a filter "REPORTID=<id>".
    void FormShow() override;
    // The group drop-down lists only user groups while it is open.
    void DBGUSERGNAMEPropertiesInitPopup();
    void DBGUSERGNAMEPropertiesCloseUp();
    // "Kullanıcı Gruplarını Ekle": a row with RIGHTS 1 for every group without one; refused for id 0.
    void dxBarButton1Click();

    // The id of "REPORTID=" in a filter text, up to the first non-digit; 0 when none.
    static int ReportIdFromFilter(const QString& Filter);
    static QString AddGroupsSql(int ReportId);
    int ReportId() const { return FReportId; }
    void SetReportId(int Id) { FReportId = Id; }

    std::unique_ptr<TDDSet> TRT_REPORTS;
    QAction* dxBarButton1;

private:
    void tDBGAfterOpen(db::Dataset& DataSet);
    void PrepareColumns();

    int FReportId = 0;
    db::DataSource* dsUsers;
};
