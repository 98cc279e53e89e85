#pragma once

#include <QDate>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

namespace report {
class DataSet;
class Report;
} // namespace report

// TODO: TFFastReport5 — the second-generation report host (script
// functions, document-start rules, mail export, built-in design) belongs to
// the report hosts; this holds only what the database report chooser calls.
class TFFastReport5 : public QWidget
{
    Q_OBJECT

public:
    explicit TFFastReport5(QWidget* Parent = nullptr);
    ~TFFastReport5() override;

    static TFFastReport5* PrepareForm(const QStringList& ARecordIds, const QDate& SDTP1, const QDate& SDTP2,
                                      report::DataSet* FtFR1 = nullptr, report::DataSet* FtFR2 = nullptr,
                                      report::DataSet* FtFR3 = nullptr);

    report::Report* fr;
    void BindDataSet(const QString& UserName, report::DataSet* DataSet);
    bool PrepareReport();
    bool ShowReport();
    bool PrintPrepared();
    // TODO: TFFastReport5 — the mail export; refuses with a message until the host is built.
    void ExportByMail();
    void DesignReport();
    using SaveHook = std::function<bool(report::Report& Report, bool SaveAs)>;
    void SetDesignerSaveHook(SaveHook Hook) { FDesignerSaveHook = std::move(Hook); }

private:
    QStringList FCurrentRecordIds;
    QDate FFilterDate1, FFilterDate2;
    SaveHook FDesignerSaveHook;
};
