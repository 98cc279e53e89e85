// The report preview's five saved views: the grid's layout (with filter and
// summaries) under "Görünüm <n>", followed by the grid printer's settings.
#include "reporting/tool/ui/ReportingToolPreview.h"

#include "core/messages/MessageDialogs.h"
#include "platform/grid/layout/GridLayout.h"
#include "platform/grid/print/GridPrintLink.h"
#include "platform/grid/view/GridTableView.h"
#include "reporting/tool/ui/ReportingViews.h"

#include <QAction>

namespace {

// The same options are used for saving and restoring, so both sides agree on which parts of the
// layout the stream holds.
const grid::GridLayoutOptions ViewOptions{true, true};
const QByteArray PrinterSection = QByteArrayLiteral("[CompPrinter]\r\n");

QString ViewName(int N)
{
    return QStringLiteral("Görünüm %1").arg(N);
}

} // namespace

// Text, as the definition stores its streams: the layout's INI text, then
// the printer's settings under their own section.
QByteArray TFReportingToolPreview::SaveViewStream(int N) const
{
    // The view bears the slot's name just while its layout is saved; its own name is put back
    // straight after.
    const QString Name = FGridView->objectName();
    FGridView->setObjectName(ViewName(N));
    QByteArray Stream = grid::GridLayout::saveToBytes(*FGridView, ViewOptions);
    FGridView->setObjectName(Name);
    // The section header has to start on a line of its own.
    if (!Stream.endsWith('\n')) Stream += "\r\n";
    return Stream + PrinterSection + CompPrinter->pageSettings().toBytes();
}

void TFReportingToolPreview::RestoreViewStream(int N, const QByteArray& Stream)
{
    // The printer section is appended last, so the last match is the one SaveViewStream wrote,
    // even if the layout text held the same words. With the 15-byte header at 200, bytes 0 to 199
    // are layout and the settings begin at 215. With no match the printer keeps its settings.
    const qsizetype At = Stream.lastIndexOf(PrinterSection);
    const QByteArray Layout = At < 0 ? Stream : Stream.left(At);
    try {
        // The layout goes first: if it throws, the printer settings stay untouched.
        grid::GridLayout::restoreFromBytes(*FGridView, Layout, ViewOptions);
        if (At >= 0)
            CompPrinter->setPageSettings(
                grid::PageSettings::fromBytes(Stream.mid(At + PrinterSection.size())));
    } catch (const std::exception& Error) {
        ShowMsg(ViewName(N) + QStringLiteral(" okunamadı: ") + QString::fromUtf8(Error.what()));
    }
}

void TFReportingToolPreview::GorunumExecute(int ATag)
{
    if (!FGridView || !FDesigner || ATag < 1 || ATag > 5) return;
    const QByteArray& Stream = FDesigner->Preview(ATag);
    // An empty slot leaves the grid and the current view alone.
    if (!ViewStreamPresent(Stream)) return;
    RestoreViewStream(ATag, Stream);
    FCurrentView = ATag;
    actGorunum[size_t(ATag - 1)]->setChecked(true);
}

void TFReportingToolPreview::GorunumKaydetExecute()
{
    if (!FGridView || !FDesigner) return;
    // With no current view the dialog starts on slot 1.
    const int N = TFReportingViews::SelectView(FDesigner, FCurrentView > 0 ? FCurrentView : 1);
    if (N == 0) return;
    // Built once before the loop, so both definitions get the same bytes.
    const QByteArray Stream = SaveViewStream(N);
    for (TKrvReportDesigner* Definition : {FDesigner, FOrgDesigner}) {
        if (!Definition) continue;
        Definition->SetPreview(N, Stream);
        Definition->SetPreviewCaption(N, ViewName(N));
    }
    FCurrentView = N;
    // The slot may have been empty until now, so its action is shown and enabled before it is
    // checked.
    UpdateViewActions();
    actGorunum[size_t(N - 1)]->setChecked(true);
    FDesigner->SaveReport();
}

void TFReportingToolPreview::UpdateViewActions()
{
    for (int N = 1; N <= 5; ++N) {
        // Without a designer all five actions are hidden.
        const bool Present = FDesigner && ViewStreamPresent(FDesigner->Preview(N));
        actGorunum[size_t(N - 1)]->setVisible(Present);
        actGorunum[size_t(N - 1)]->setEnabled(Present);
    }
}
