#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class TKrvReportDesigner;
namespace grid {
class GridColumn;
class GridPrintLink;
class GridTableView;
} // namespace grid
namespace report {
class Band;
class MemoView;
class Report;
class ReportPage;
} // namespace report

// The reporting tool's shared report objects: the report frx in which the
// default layout of a result grid is built (laser or dot matrix), the grid
// printer link whose page settings it follows, and the designer's save rule.
class TfReportToolDM : public QObject
{
    Q_OBJECT

public:
    explicit TfReportToolDM(QObject* Parent = nullptr);
    ~TfReportToolDM() override;

    // Builds the layout of DBG into frx; AFRReportType 0 laser, 1 dot matrix.
    // With AForDesign it becomes the definition's design and the designer opens.
    void ACreateFRDesingExecute(TKrvReportDesigner* ADesigner, int AFRReportType, bool AForDesign);
    void SetReportDesign(TKrvReportDesigner* ADesigner) { FDesigner = ADesigner; }
    // Empty text for "ReportFilterText" and "FirmaUnvanı"; nullopt for others.
    static std::optional<QVariant> frxGetValue(const QString& VarName);
    // The designer's save event: a definition's design takes the report.
    bool frxDesigner1SaveReport(report::Report& Report, bool SaveAs);
    // Pixels of a length in centimetres at 96 dpi (truncated).
    static int CmToPixels(double Cm);

    std::unique_ptr<report::Report> frx;
    grid::GridPrintLink* CompPrinterLink1;
    // The result grid view the layout is built from (the caller sets it).
    QPointer<grid::GridTableView> DBG;
    // Opens the designer on a report modally; replaceable (tests).
    std::function<void(report::Report& Report)> OpenDesigner;

private:
    struct TLayout;
    void MakeReportPage(TLayout& L);
    void MakeReportTitle(TLayout& L);
    void MakePageHeader(TLayout& L);
    void MakeGroupHeader(TLayout& L);
    void MakeColumnBands(TLayout& L);
    void MakeGroupFooter(TLayout& L);
    void MakeReportSummary(TLayout& L);
    void MakePageFooter(TLayout& L);
    void OpenDesignerModal(report::Report& Report);

    int FFRReportType = 0;
    TKrvReportDesigner* FDesigner = nullptr;
};

// The one instance, made on first use.
TfReportToolDM& fReportToolDM();
