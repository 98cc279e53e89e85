/*
 * Turns a result grid view into a banded report held in frx, ready for preview or for the
 * designer. ACreateFRDesingExecute runs the builders in a fixed order over one TLayout, which
 * carries the page, the next band's top and the caption positions from one builder to the next.
 * Page distances and header texts come from the printer link's settings, columns, styles and
 * summaries from DBG. A design leaves as bytes stored in the report definition, first when it is
 * built and again when the designer saves. Without DBG the page still gets its title, data, footer
 * and summary bands, but no columns or groups.
 */
#include "reporting/tool/definition/ReportToolDM.h"

#include "core/data/SDM.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/grid/print/GridPrintLink.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/report/designer/ReportDesigner.h"
#include "platform/report/model/LineView.h"
#include "platform/report/model/MemoView.h"
#include "platform/report/model/PictureView.h"
#include "platform/report/model/Report.h"
#include "platform/ui/UiServices.h"
#include "reporting/hosts/MasterDataSet.h"
#include "reporting/tool/definition/Report.Designer.h"

#include <QFile>
#include <QImage>
#include <cmath>

namespace {

using report::HAlign;
using report::ObjectAlign;
using report::VAlign;

// The aggregate expressions name this band, so the band and the totals must share one constant.
const QString DataBandName = QStringLiteral("MasterData1");

// Thousandths of a millimetre, as the grid printer stores its distances.
int Thousandths(double Mm)
{
    // Rounds instead of truncating, because a product such as 6.35 * 1000 may fall just below 6350
    // in binary.
    return int(std::lround(Mm * 1000));
}

// Copies just the parts the style sets; an invalid colour or a missing font leaves the memo as it
// was. Only the font family is taken, so sizes and bold set by the caller survive.
void ApplyStyle(report::MemoView* Memo, const grid::GridStyle& Style, bool WithTextColor = true)
{
    if (Style.background.isValid()) Memo->setFillColor(Style.background);
    if (Style.font) Memo->setFontName(Style.font->family());
    if (WithTextColor && Style.textColor.isValid()) Memo->setFontColor(Style.textColor);
}

// An explicit column alignment wins. Default falls through to the field's alignment, where
// anything but right or centre becomes left.
HAlign FromColumnAlignment(grid::ColumnAlignment Alignment, db::FieldAlignment FieldAlignment)
{
    switch (Alignment) {
    case grid::ColumnAlignment::Left:
        return HAlign::Left;
    case grid::ColumnAlignment::Right:
        return HAlign::Right;
    case grid::ColumnAlignment::Center:
        return HAlign::Center;
    case grid::ColumnAlignment::Default:
        break;
    }
    switch (FieldAlignment) {
    case db::FieldAlignment::Right:
        return HAlign::Right;
    case db::FieldAlignment::Center:
        return HAlign::Center;
    default:
        return HAlign::Left;
    }
}

// Rewrites the short grid form for the report: ",0.00" becomes "#,##0.00". A format already
// written as "#,##0.00" does not contain the searched text and passes unchanged.
QString CurrencyFormat(const QString& Format)
{
    QString Result = Format;
    return Result.replace(QStringLiteral(",0.00"), QStringLiteral("#,##0.00"));
}

} // namespace

// The running state of one build.
struct TfReportToolDM::TLayout
{
    TKrvReportDesigner* Designer;
    bool DotMatrix;
    report::ReportPage* Page = nullptr;
    // Set by MakePageHeader and used by MakeColumnBands, which puts the column captions into this
    // band.
    report::Band* PageHeader = nullptr;
    // Top for the next band. A builder places its band here and then moves the value on, so the
    // order of the calls decides the order down the page.
    double P = 0;
    // Width of the memos that span the page, set by MakeReportPage.
    double W = 0;
    // Remembered caption positions of the columns, for the group footers.
    QHash<const grid::GridColumn*, int> CaptionLeft = {};

    double Step() const { return DotMatrix ? 53 : 105; }
    // Makes a memo of the kind that matches the page, with the shared defaults. Callers that need
    // another font size, such as the caption, set it afterwards.
    report::MemoView* Memo(report::Band* Band, const QString& Text) const
    {
        report::MemoView* Memo =
            DotMatrix ? Band->addObject<report::DotMatrixMemoView>() : Band->addObject<report::MemoView>();
        Memo->setText(Text);
        Memo->setFontSize(8);
        Memo->setWordWrap(false);
        return Memo;
    }
};

TfReportToolDM::TfReportToolDM(QObject* Parent)
    : QObject(Parent), frx(std::make_unique<report::Report>()),
      CompPrinterLink1(new grid::GridPrintLink(nullptr, this))
{
    setObjectName(QStringLiteral("fReportToolDM"));
    frx->setName(QStringLiteral("frx"));
    frx->setVariableCallback(&TfReportToolDM::frxGetValue);
    grid::PageSettings& Settings = CompPrinterLink1->pageSettings();
    Settings.landscape = true;
    Settings.paper = grid::PaperCode::A4;
    Settings.marginLeft = Settings.marginTop = Settings.marginRight = Settings.marginBottom = 8;
    Settings.headerDistance = Settings.footerDistance = 6.35;
    Settings.title.clear();
    // The default opener captures this, so a copy of the function must not outlive the object.
    OpenDesigner = [this](report::Report& Report) { OpenDesignerModal(Report); };
}

// Defined here, where report::Report is a complete type, as the unique_ptr member needs to delete
// it.
TfReportToolDM::~TfReportToolDM() = default;

TfReportToolDM& fReportToolDM()
{
    // FSDM is the parent and may delete the instance. The QPointer then turns null, and the next
    // call makes a new instance instead of returning a dangling one.
    static QPointer<TfReportToolDM> Instance;
    if (!Instance) Instance = new TfReportToolDM(FSDM);
    return *Instance;
}

int TfReportToolDM::CmToPixels(double Cm)
{
    // 96 pixels per inch over 2.54 cm per inch; 28.1 cm gives 1062.05, cut to 1062.
    return int(96.0 / 2.54 * Cm);
}

std::optional<QVariant> TfReportToolDM::frxGetValue(const QString& VarName)
{
    // The second name holds a letter outside ASCII, hence the decoding from UTF-8. An empty string
    // is a real answer here, distinct from the nullopt for names not in the list.
    for (const char* Name : {"ReportFilterText", "FirmaUnvanı"})
        if (VarName.compare(QString::fromUtf8(Name), Qt::CaseInsensitive) == 0) return QVariant(QString());
    return std::nullopt;
}

// ---- building ---------------------------------------------------------------------------

void TfReportToolDM::ACreateFRDesingExecute(TKrvReportDesigner* ADesigner, int AFRReportType, bool AForDesign)
{
    // The definition is remembered for the save hook, which runs later, while the designer is
    // open.
    FFRReportType = AFRReportType;
    FDesigner = ADesigner;
    // frx is shared by successive builds, so the pages and data set bindings of the previous one
    // are dropped before the new data set is bound.
    frx->clear();
    for (const QString& Name : frx->dataSetNames())
        frx->setDataSet(Name, nullptr);
    frx->setDataSet(MasterDataSet::masterDataSetName(), ADesigner->FRDataSet());
    // Only type 1 selects dot matrix; any other value builds the laser layout.
    TLayout L{ADesigner, AFRReportType == 1};
    // The order is binding: the page must exist before its bands, the page header before
    // MakeColumnBands adds captions to it, and the columns before MakeGroupFooter reads their
    // caption positions.
    MakeReportPage(L);
    MakeReportTitle(L);
    MakePageHeader(L);
    MakeGroupHeader(L);
    MakeColumnBands(L);
    MakeGroupFooter(L);
    MakeReportSummary(L);
    MakePageFooter(L);
    // For a plain build the result stays in frx and the definition's stored design is untouched.
    if (!AForDesign) return;
    // Stored before the designer opens, so the definition holds the default layout even when the
    // user closes the designer without saving.
    ADesigner->FastReportDesign() = frx->saveToBytes();
    ADesigner->SetDesigned(true);
    OpenDesigner(*frx);
}

void TfReportToolDM::MakeReportPage(TLayout& L)
{
    const grid::PageSettings& Settings = CompPrinterLink1->pageSettings();
    L.Page =
        L.DotMatrix ? frx->addDotMatrixPage(QStringLiteral("Page1")) : frx->addPage(QStringLiteral("Page1"));
    L.Page->setOrientation(Settings.landscape ? report::Orientation::Landscape
                                              : report::Orientation::Portrait);
    // The division is between integers, so margins end up in whole millimetres: 8 stays 8, while
    // 6.35 becomes 6350 / 1000 = 6.
    L.Page->setLeftMargin(Thousandths(Settings.marginLeft) / 1000);
    L.Page->setTopMargin(Thousandths(Settings.marginTop) / 1000);
    L.Page->setRightMargin(Thousandths(Settings.marginRight) / 1000);
    L.Page->setBottomMargin(Thousandths(Settings.marginBottom) / 1000);
    // Margins are in millimetres and are counted as 4 pixels each: 8 on both sides takes (8 + 8) *
    // 4 = 64 pixels off the page width.
    L.W = L.Page->pageSizePixels().width() - (L.Page->leftMargin() + L.Page->rightMargin()) * 4;
}

void TfReportToolDM::MakeReportTitle(TLayout& L)
{
    const grid::PageSettings& Settings = CompPrinterLink1->pageSettings();
    report::Band* Band = L.Page->addBand(report::BandType::ReportTitle, QStringLiteral("ReportTitle1"));
    // Base height; the logo or the company line adds its own height below. A logo 60 pixels high
    // gives 110 and puts the caption at 62, while the company line gives 70 and leaves the caption
    // at 0.
    Band->setHeight(50);
    Band->setStretch(true);
    double CaptionTop = 0;
    const QString Logo =
        FileInFolder(FileInFolder(ProgramFolder(), QStringLiteral("logo")), QStringLiteral("logo.jpg"));
    // A missing file and one that cannot be read as an image both give a null picture, which
    // selects the company line instead.
    const QImage Picture = QFile::exists(Logo) ? QImage(Logo) : QImage();
    if (!Picture.isNull()) {
        auto* View = Band->addObject<report::PictureView>(QStringLiteral("Logo"));
        View->setAutoSize(true);
        View->setFileName(Logo);
        View->setWidth(Picture.width());
        View->setHeight(Picture.height());
        Band->setHeight(Band->height() + Picture.height());
        CaptionTop = Picture.height() + 2;
    } else {
        // While the report runs from frx, frxGetValue answers this name with empty text, so the
        // line takes up space but shows nothing.
        report::MemoView* Company = L.Memo(Band, QStringLiteral("[FirmaUnvanı]"));
        Company->setTop(49);
        Company->setHeight(20);
        Company->setAlign(ObjectAlign::Center);
        Company->setStretch(true);
        Band->setHeight(Band->height() + Company->height());
    }
    // The third header text is printed here in the title; MakePageHeader prints just the first
    // two.
    const QString RightTitle =
        Settings.headerTexts[2].isEmpty() ? QStringLiteral("[Date] [Time]") : Settings.headerTexts[2];
    // Made after the branch above, because it takes the band's height once the logo or company
    // line has been added.
    report::MemoView* Right = L.Memo(Band, RightTitle);
    Right->setHeight(Band->height());
    Right->setWidth(L.W);
    Right->setHAlign(HAlign::Right);
    Right->setFontStyle(report::FontStyle::Bold);
    report::MemoView* Caption = L.Memo(Band, L.Designer->ReportCaption());
    Caption->setName(QStringLiteral("ReportCaption"));
    Caption->setTop(CaptionTop);
    Caption->setHeight(32);
    Caption->setAutoWidth(true);
    Caption->setAlign(ObjectAlign::Center);
    Caption->setHAlign(HAlign::Center);
    Caption->setVAlign(VAlign::Center);
    Caption->setFontStyle(report::FontStyle::Bold);
    Caption->setFontSize(16);
    report::MemoView* Filter = L.Memo(Band, QStringLiteral("[ReportFilterText]"));
    Filter->setTop(27);
    Filter->setHeight(20);
    Filter->setAlign(ObjectAlign::Width);
    Filter->setStretch(true);
    // The title band is given no top of its own. From a start of 0 this puts the page header at
    // 105, or at 53 for dot matrix.
    L.P += L.Step();
}

void TfReportToolDM::MakePageHeader(TLayout& L)
{
    grid::PageSettings& Settings = CompPrinterLink1->pageSettings();
    // Writes the default back into the printer link's settings, so it remains there for later
    // builds and other users of the link.
    if (Settings.headerTexts[2].isEmpty()) Settings.headerTexts[2] = QStringLiteral("[Date] [Time]");
    report::Band* Band = L.Page->addBand(report::BandType::PageHeader, QStringLiteral("PageHeader1"));
    Band->setTop(L.P);
    // The integer division comes first: 6.35 mm gives 6350 / 100 = 63, and half of that is a
    // height of 31.5.
    Band->setHeight((Thousandths(Settings.headerDistance) / 100) / 2.0);
    Band->setStretch(true);
    // Both memos cover the full width and lie over each other; the alignment alone keeps the left
    // and centre texts apart.
    for (int N = 0; N < 2; ++N) {
        report::MemoView* Memo = L.Memo(Band, Settings.headerTexts[size_t(N)]);
        Memo->setHeight(Band->height());
        Memo->setWidth(L.W);
        Memo->setHAlign(N == 0 ? HAlign::Left : HAlign::Center);
        Memo->setFontStyle(report::FontStyle::Bold);
    }
    L.PageHeader = Band;
    // Continuing the example, a laser page moves on by 31 + 105 = 136.
    L.P += std::floor(Band->height()) + L.Step();
}

void TfReportToolDM::MakeGroupHeader(TLayout& L)
{
    if (!DBG) return;
    const grid::GridViewStyles& Styles = DBG->styles();
    int Level = 0;
    // One header band per grouped column, numbered from 1 in the grid's grouping order.
    // MakeGroupFooter walks the same list, so equal numbers belong to the same column.
    for (grid::GridColumn* Column : DBG->columns().groupedColumns()) {
        report::Band* Band =
            L.Page->addBand(report::BandType::GroupHeader, QStringLiteral("GroupHeader%1").arg(++Level));
        Band->setTop(L.P);
        Band->setHeight(L.DotMatrix ? 40 : 30);
        // The band groups by the field's value, so rows should arrive sorted by the grouped fields
        // for each value to form a single group.
        Band->setCondition(QStringLiteral("MasterDataSet.\"%1\"").arg(Column->fieldName()));
        const QString Caption = Column->caption().isEmpty() ? Column->fieldName() : Column->caption();
        // The two-argument arg fills both places in one pass, so a caption that itself contains
        // "%2" is not expanded.
        report::MemoView* Memo =
            L.Memo(Band, QStringLiteral("%1 : [MasterDataSet.\"%2\"]").arg(Caption, Column->fieldName()));
        Memo->setLeft(0);
        Memo->setTop(2);
        Memo->setWidth(L.Page->pageSizePixels().width() / 2);
        Memo->setHeight(Band->height() - 8);
        Memo->setVAlign(VAlign::Center);
        Memo->setFontStyle(report::FontStyle::Bold);
        ApplyStyle(Memo, Styles.group);
        // Dot matrix bands are 40 high and leave a gap of 10; laser bands are 30 high and follow
        // each other directly.
        L.P += L.DotMatrix ? 50 : 30;
    }
}

namespace {

// A column's value memo text and its aggregate over the data band.
QString AggregateText(grid::SummaryKind Kind, const QString& FieldName, const QString& BandName)
{
    // Sum over a field AMOUNT on the band MasterData1 gives
    // [SUM(<MasterDataSet."AMOUNT">,MasterData1)]. The angle brackets mark the field inside an
    // expression, and the square brackets make the memo evaluate it.
    const char* Function = nullptr;
    switch (Kind) {
    case grid::SummaryKind::Sum:
        Function = "SUM";
        break;
    case grid::SummaryKind::Min:
        Function = "MIN";
        break;
    case grid::SummaryKind::Max:
        Function = "MAX";
        break;
    case grid::SummaryKind::Average:
        Function = "AVG";
        break;
    case grid::SummaryKind::Count:
        // Counts the rows of the band, so the field plays no part. None gives an empty text,
        // though both callers skip that kind beforehand.
        return QStringLiteral("[COUNT(%1)]").arg(BandName);
    case grid::SummaryKind::None:
        return {};
    }
    return QStringLiteral("[%1(<MasterDataSet.\"%2\">,%3)]")
        .arg(QLatin1String(Function), FieldName, BandName);
}

// Date and currency display of a column's value or total.
void ApplyDisplay(report::MemoView* Memo, const grid::GridColumn* Column, bool WithSeparators)
{
    // Columns with another kind of editor keep the memo's default display format.
    if (Column->editorKind() == grid::EditorKind::Date) {
        Memo->displayFormat()->setKind(report::DisplayKind::DateTime);
        Memo->displayFormat()->setFormatString(Column->displayFormat());
    } else if (Column->editorKind() == grid::EditorKind::Currency) {
        Memo->displayFormat()->setKind(report::DisplayKind::Numeric);
        Memo->displayFormat()->setFormatString(CurrencyFormat(Column->displayFormat()));
        // Data values get a decimal comma and a thousands dot explicitly; totals pass false and
        // keep the separators of their display format.
        if (WithSeparators) {
            Memo->displayFormat()->setDecimalSeparator(QStringLiteral(","));
            Memo->displayFormat()->setThousandSeparator(QStringLiteral("."));
        }
    }
}

db::FieldAlignment FieldAlignmentOf(const grid::GridTableView& View, const grid::GridColumn* Column)
{
    const db::Dataset* Data = View.dataset();
    // A view without a data set, or a field the data set does not know, counts as left aligned.
    const db::Field* Field = Data ? Data->findField(Column->fieldName()) : nullptr;
    return Field ? Field->effectiveAlignment() : db::FieldAlignment::Left;
}

} // namespace

void TfReportToolDM::MakeColumnBands(TLayout& L)
{
    // The data and footer bands are made before the checks on the grid, so the report has them
    // even when no column can be placed.
    report::Band* Data = L.Page->addBand(report::BandType::MasterData, DataBandName);
    Data->setTop(L.P);
    Data->setHeight(20);
    // Must be the name under which ACreateFRDesingExecute bound the data set, or the band would
    // find no rows.
    Data->setDataSetName(MasterDataSet::masterDataSetName());
    // A height of 20 plus a gap of 3.
    L.P += 23;
    report::Band* Footer = L.Page->addBand(report::BandType::Footer, QStringLiteral("Footer1"));
    Footer->setTop(L.P);
    Footer->setHeight(L.DotMatrix ? 40 : 20);
    Footer->addObject<report::LineView>(QStringLiteral("FooterLine"))->setAlign(ObjectAlign::Width);
    L.P += 23;
    if (!DBG) return;
    QList<grid::GridColumn*> Columns;
    int WidthSum = 0;
    // Columns without a field have nothing to print. They are left out of the sum too, so the
    // others share the whole width.
    for (grid::GridColumn* Column : DBG->columns().visibleColumns())
        if (!Column->fieldName().isEmpty()) {
            Columns << Column;
            WidthSum += Column->width();
        }
    // No visible width: no column memos.
    if (Columns.isEmpty() || WidthSum <= 0) return;
    const report::ReportPage& Page = *L.Page;
    // Stretches or shrinks the grid to the usable page width in proportion. With 281 mm usable,
    // 1062 pixels are shared: grid widths of 100, 200 and 300 give a scale of 1.77 and memos of
    // 177, 354 and 531.
    const double Scale =
        CmToPixels((Page.pageSizeMm().width() - Page.leftMargin() - Page.rightMargin()) / 10) /
        double(WidthSum);
    const grid::GridViewStyles& Styles = DBG->styles();
    double X = 0;
    for (int N = 0; N < Columns.size(); ++N) {
        grid::GridColumn* Column = Columns[N];
        const double Width = Column->width() * Scale;
        const QString Caption = Column->caption().isEmpty() ? Column->fieldName() : Column->caption();
        report::MemoView* Head = L.Memo(L.PageHeader, Caption);
        // Captions take the bottom 20 of the page header, below its texts: a height of 31.5 puts
        // them at 11.5. A lower header than 20 puts them at 0.
        Head->setTop(L.PageHeader->height() - 20 > 0 ? L.PageHeader->height() - 20 : 0);
        Head->setHeight(20);
        // The inset separates the bottom frame lines of neighbouring captions. With a first column
        // 177 wide, its caption ends at 175 and the next starts at 179.
        Head->setLeft(X + (N > 0 ? 2 : 0));
        Head->setWidth(Width - (N + 1 < Columns.size() ? 2 : 0));
        // Keeps the position without the inset, so group totals line up with the values. Being in
        // this map also tells MakeGroupFooter that the column was placed.
        L.CaptionLeft.insert(Column, int(std::floor(X)));
        Head->setVAlign(VAlign::Center);
        Head->setFontStyle(report::FontStyle::Bold);
        Head->setFrameSides(report::FrameSide::Bottom);
        ApplyStyle(Head, Styles.header);

        report::MemoView* Value =
            L.Memo(Data, QStringLiteral("[MasterDataSet.\"%1\"]").arg(Column->fieldName()));
        Value->setName(QStringLiteral("Memo_%1").arg(Column->fieldName()));
        Value->setHeight(20);
        Value->setLeft(X);
        Value->setWidth(Width);
        if (!Styles.even.isEmpty()) {
            // Even rows are shaded through a condition evaluated per line, since a single memo
            // serves the whole data band. The highlight has its own font, so the size of 8 is
            // repeated there.
            report::Highlight* Shade = Value->addHighlight(QStringLiteral("<Line> mod 2 = 0"));
            Shade->setApplyFont(true);
            Shade->setFontSize(8);
            if (Styles.even.textColor.isValid()) Shade->setFontColor(Styles.even.textColor);
            if (Styles.even.font) Shade->setFontName(Styles.even.font->family());
            if (Styles.even.background.isValid()) {
                Shade->setApplyFill(true);
                Shade->setFillColor(Styles.even.background);
            }
        }
        // The column's own alignment counts only when it has an editor; otherwise the field's
        // alignment decides.
        const bool Editor = Column->editorKind() != grid::EditorKind::None;
        Value->setHAlign(FromColumnAlignment(Editor ? Column->alignment() : grid::ColumnAlignment::Default,
                                             FieldAlignmentOf(*DBG, Column)));
        Value->setVAlign(VAlign::Center);
        ApplyDisplay(Value, Column, true);
        // The base style is that of the odd rows, or the general content style when none is set;
        // the highlight above overrides it on even rows.
        ApplyStyle(Value, Styles.odd.isEmpty() ? Styles.content : Styles.odd);

        const grid::SummaryKind Kind = Column->summary(grid::SummaryPosition::Footer).kind;
        if (Kind != grid::SummaryKind::None) {
            report::MemoView* Total = L.Memo(Footer, AggregateText(Kind, Column->fieldName(), DataBandName));
            Total->setName(QStringLiteral("Total_%1").arg(Column->fieldName()));
            Total->setHeight(20);
            Total->setWidth(Width);
            Total->setLeft(X);
            // The dot matrix footer is 40 high, so a total of 20 moves down to 20; in the laser
            // footer it already fills the band.
            if (L.DotMatrix) Total->setTop(Footer->height() - Total->height());
            Total->setHAlign(
                FromColumnAlignment(grid::ColumnAlignment::Default, FieldAlignmentOf(*DBG, Column)));
            ApplyDisplay(Total, Column, false);
            Total->setFontStyle(report::FontStyle::Bold);
            Total->setFrameSides(report::FrameSide::Top);
            ApplyStyle(Total, Styles.footer);
        }
        // X stays unrounded, so rounding errors do not add up across many columns.
        X += Width;
    }
}

void TfReportToolDM::MakeGroupFooter(TLayout& L)
{
    if (!DBG) return;
    const QList<grid::GridColumn*> Grouped = DBG->columns().groupedColumns();
    int WidthSum = 0;
    for (const grid::GridColumn* Column : DBG->columns().visibleColumns())
        WidthSum += Column->width();
    const report::ReportPage& Page = *L.Page;
    const double Usable =
        CmToPixels((Page.pageSizeMm().width() - Page.leftMargin() - Page.rightMargin()) / 10);
    for (int Level = 0; Level < Grouped.size(); ++Level) {
        report::Band* Band =
            L.Page->addBand(report::BandType::GroupFooter, QStringLiteral("GroupFooter%1").arg(Level + 1));
        Band->setTop(L.P);
        Band->setHeight(20);
        L.P += 23;
        // The band is kept even without any width to share, so each group level still has its
        // footer. The check also protects the division below.
        if (WidthSum <= 0) continue;
        for (grid::GridColumn* Column : DBG->columns().visibleColumns()) {
            const grid::SummaryKind Kind = Column->summary(grid::SummaryPosition::GroupFooter).kind;
            // A column absent from CaptionLeft got no caption or value from MakeColumnBands, so
            // there is no position to put its total under.
            if (Kind == grid::SummaryKind::None || !L.CaptionLeft.contains(Column)) continue;
            report::MemoView* Total = L.Memo(Band, AggregateText(Kind, Column->fieldName(), DataBandName));
            Total->setHeight(20);
            Total->setWidth(Usable / WidthSum * Column->width());
            // The position comes from the caption rather than from a running sum, because columns
            // without a group total are skipped here.
            Total->setLeft(L.CaptionLeft.value(Column));
            Total->setHAlign(
                FromColumnAlignment(grid::ColumnAlignment::Default, FieldAlignmentOf(*DBG, Column)));
            ApplyDisplay(Total, Column, false);
            Total->setFontStyle(report::FontStyle::Bold);
            Total->setFrameSides(report::FrameSide::Top);
            ApplyStyle(Total, DBG->styles().groupFooterSummary);
        }
    }
}

void TfReportToolDM::MakeReportSummary(TLayout& L)
{
    const grid::PageSettings& Settings = CompPrinterLink1->pageSettings();
    report::Band* Band = L.Page->addBand(report::BandType::ReportSummary, QStringLiteral("ReportSummary1"));
    Band->setTop(L.P);
    // Computed like the page header's height, but from the footer distance.
    Band->setHeight((Thousandths(Settings.footerDistance) / 100) / 2.0);
    Band->setStretch(true);
    // The record count is an expression of the data band, filled in when the report runs and not
    // while it is built.
    report::MemoView* Count = L.Memo(Band, QStringLiteral("Listelenen [MasterData1.Dataset.RecordCount]"));
    Count->setHeight(Band->height());
    Count->setWidth(L.W);
    Count->setFontStyle(report::FontStyle::Bold);
    L.P += std::floor(Band->height()) + L.Step();
}

void TfReportToolDM::MakePageFooter(TLayout& L)
{
    grid::PageSettings& Settings = CompPrinterLink1->pageSettings();
    const QString PageText = QStringLiteral("Sayfa : [Page#]/[TotalPages#]");
    // Like the header default, this is written back to the printer link's settings and stays
    // there. The bracketed page numbers are filled in when the report is run.
    if (Settings.footerTexts[2].isEmpty()) Settings.footerTexts[2] = PageText;
    report::Band* Band = L.Page->addBand(report::BandType::PageFooter, QStringLiteral("PageFooter1"));
    Band->setTop(L.P);
    Band->setHeight((Thousandths(Settings.footerDistance) / 100) / 2.0);
    Band->setStretch(true);
    const HAlign Alignments[] = {HAlign::Left, HAlign::Center, HAlign::Right};
    // Three memos of full width share one place, and their alignment puts the texts left, centre
    // and right.
    for (int N = 0; N < 3; ++N) {
        report::MemoView* Memo = L.Memo(Band, Settings.footerTexts[size_t(N)]);
        Memo->setHeight(Band->height());
        Memo->setWidth(L.W);
        Memo->setHAlign(Alignments[N]);
        Memo->setFontStyle(report::FontStyle::Bold);
    }
    L.P += std::floor(Band->height()) + L.Step();
}

// ---- designer ----------------------------------------------------------------------------

bool TfReportToolDM::frxDesigner1SaveReport(report::Report& Report, bool SaveAs)
{
    // Saving under another name writes a file and leaves the definition's design as it was.
    // Cancelling the dialog writes nothing and still reports true.
    if (SaveAs) {
        const std::optional<QString> Path =
            ui::uiServices().chooseSaveFile(QString(), ProgramFolder(), QStringLiteral("Rapor (*.fr3)"));
        if (Path && !Path->isEmpty()) Report.saveToFile(*Path);
        return true;
    }
    // FDesigner is a plain pointer, so the definition must outlive the designer session. When none
    // is set, the report is stored nowhere and the result is still true.
    if (FDesigner) {
        FDesigner->FastReportDesign() = Report.saveToBytes();
        FDesigner->SetDesigned(true);
    }
    return true;
}

void TfReportToolDM::OpenDesignerModal(report::Report& Report)
{
    report::ReportDesigner Designer(&Report);
    // The hook may capture this because exec blocks until the designer closes, and Designer is
    // destroyed on return.
    Designer.setSaveHook(
        [this](report::Report& Saved, bool SaveAs) { return frxDesigner1SaveReport(Saved, SaveAs); });
    Designer.exec();
}
