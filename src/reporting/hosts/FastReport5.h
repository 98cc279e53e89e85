#pragma once

#include "reporting/hosts/ReportHost.h"

#include <QDate>
#include <QStringList>

// The second-generation report host: made per use by PrepareForm for the
// per-form designs of the database report chooser, with the ids of the
// chosen records and the date range of the calling list.
class TFFastReport5 : public TReportHost
{
    Q_OBJECT

public:
    explicit TFFastReport5(QWidget* Parent = nullptr);

    // A new host owned by the application: frDB, frDB2 and frDB3 bound to the
    // data sets that are given, the dates and the ids (same order) stored.
    static TFFastReport5* PrepareForm(const QStringList& ARecordIds, const QDate& SDTP1, const QDate& SDTP2,
                                      report::DataSet* FtFR1 = nullptr, report::DataSet* FtFR2 = nullptr,
                                      report::DataSet* FtFR3 = nullptr);

    const QStringList& CurrentRecordIds() const { return FCurrentRecordIds; }
    QDate FilterDate1() const { return FFilterDate1; }
    QDate FilterDate2() const { return FFilterDate2; }

    // After the preview closed: a report without a description frees its host.
    void frClosePreview();

protected:
    void RegisterScriptFunctions() override;
    TTemplateDesignTexts LayoutTexts() const override;
    TTemplateLayoutState& LayoutState() const override;

private:
    QVariant GetRecordId(int Index) const;

    QStringList FCurrentRecordIds;
    QDate FFilterDate1;
    QDate FFilterDate2;
};
