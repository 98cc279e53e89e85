// The GRIDDESIGN text and the page settings of a report definition on its grid views.

#include "reporting/tool/ui/ReportGridHelpers.h"

#include "core/messages/MessageDialogs.h"
#include "platform/grid/print/GridPrintLink.h"
#include "platform/grid/view/GridTableView.h"
#include "reporting/tool/definition/GridDesignText.h"
#include "reporting/tool/definition/Report.Designer.h"

#include <stdexcept>

void LoadGridDesign(grid::GridTableView* View, TKrvReportDesigner* Designer)
{
    // Without a stored design the view keeps its present columns and settings.
    if (!View || !Designer || Designer->GridDesign().isEmpty()) return;
    TKrvGridDesignParts Parts{Designer->FDefaultValues, Designer->FDefaultValues2, Designer->SummaryItems};
    QString Section;
    // Section comes back from the reader and tells the user which area of the design failed.
    if (!ReadGridDesign(Designer->GridDesign(), *View, Parts, Section))
        ShowMsg(QStringLiteral("Grid tasarım okunurken hata oluştu.") + QStringLiteral("\r   Alan : ") +
                Section);
}

void SaveGridDesign(grid::GridTableView* View, TKrvReportDesigner* Designer)
{
    // A view without columns must not overwrite the stored design.
    if (!View || !Designer || View->columns().isEmpty()) return;
    TKrvGridDesignParts Parts{Designer->FDefaultValues, Designer->FDefaultValues2, Designer->SummaryItems};
    // Changes only the definition in memory; nothing is written to the database here.
    Designer->GridDesign() = WriteGridDesign(*View, Parts);
}

void LoadPageDesign(grid::GridPrintLink* ComponentPrinter, TKrvReportDesigner* Designer)
{
    // Ten bytes or fewer count as no page setup; eleven are tried.
    if (!ComponentPrinter || !Designer || Designer->PreviewDesign().size() <= 10) return;
    try {
        // The bytes are decoded before the setter is called, so a decoding error leaves the
        // printer's current settings in place.
        ComponentPrinter->setPageSettings(grid::PageSettings::fromBytes(Designer->PreviewDesign()));
    } catch (const std::exception&) {
        // Page settings another program wrote stay unused.
    }
}

void ApplySummaryItems(grid::GridTableView* View, TKrvReportDesigner* Designer)
{
    if (!View || !Designer) return;
    for (const TKrvGridSumItem& Item : Designer->SummaryItems) {
        grid::GridColumn* Column = View->columns().byComponentName(Item.ColumnName);
        // The range check comes before the cast to the enum: positions 0 to 2 pass, 3 is skipped.
        // Items for columns the view lacks are passed over.
        if (!Column || Item.Kind == 0 || Item.Position < 0 || Item.Position > 2) continue;
        const auto Position = grid::SummaryPosition(Item.Position);
        const grid::SummaryKind Kind = grid::summaryKindFromCode(Item.Kind);
        // Only the kind is compared, so a summary already of that kind keeps its own format. With
        // two items of different kinds for one column and position, the later one wins.
        if (Column->summary(Position).kind != Kind)
            Column->setSummary(Position, grid::SummarySetting{Kind, Item.Format});
    }
}
