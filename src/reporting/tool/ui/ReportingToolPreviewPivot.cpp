// The preview's pivot page ("Çapraz").
#include "platform/ui/GuardedHandler.h"
#include "reporting/tool/ui/ReportingToolPreview.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/grid/pivot/PivotView.h"

#include <QAction>
#include <QStackedWidget>

// Shows the rows of QAdo in a pivot view whose layout belongs to the report definition.
// LoadPivotPage needs the view made here; each edit flows back into the definition through
// PivotDesignEdited.
QWidget* TFReportingToolPreview::CreatePivotPage()
{
    cxDBPivotGrid1 = new grid::PivotView(PC);
    cxDBPivotGrid1->setObjectName(QStringLiteral("cxDBPivotGrid1"));
    cxDBPivotGrid1->setExportShown(true);
    connect(cxDBPivotGrid1, &grid::PivotView::layoutEdited, this,
            ui::guarded(this, &TFReportingToolPreview::PivotDesignEdited));
    connect(cxDBPivotGrid1, &grid::PivotView::exportRequested, this,
            ui::guarded(this, &TFReportingToolPreview::PivotExcelExecute));
    return cxDBPivotGrid1;
}

void TFReportingToolPreview::LoadPivotPage()
{
    // The data set is bound first, and the stored layout is then applied over it.
    cxDBPivotGrid1->setDataset(QAdo);
    cxDBPivotGrid1->loadDesign(FDesigner->PivotDesign());
}

// Stored with the definition when it is saved next (a saved view saves it).
void TFReportingToolPreview::PivotDesignEdited()
{
    // Both definitions get the same bytes, so they do not differ in the pivot layout; either may
    // be null.
    const QByteArray Design = cxDBPivotGrid1->saveDesign();
    for (TKrvReportDesigner* Definition : {FDesigner, FOrgDesigner})
        if (Definition) Definition->PivotDesign() = Design;
}

void TFReportingToolPreview::PivotExcelExecute()
{
    if (!FDesigner) return;
    const QString Path = AskFile(actExcel->text(), ExcelFilter);
    if (Path.isEmpty()) return;
    // Opens the name the export returns, not the one asked for.
    OpenLater(cxDBPivotGrid1->exportToXlsx(Path, FDesigner->ReportCaption()));
}
