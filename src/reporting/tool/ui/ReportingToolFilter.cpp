/*
 * Shows a report's filter values in a modal window and, if asked, lets the user choose an output
 * kind and run the report from there. ShowFilterForm makes the window, Prepare copies the caller's
 * filter into the window's own frame, and only mrOk copies the settings back. Runs started by
 * btnRaporlaClick use the window's frame and leave it open. Designing ends the window with
 * mrCancel, and the noted report id makes ShowFilterForm run the report again once the window is
 * gone.
 */
#include "reporting/tool/ui/ReportingToolFilter.h"

#include "forms/base/FormFactory.h"
#include "platform/db/GuidText.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/NamedButton.h"
#include "reporting/tool/definition/Report.Designer.h"
#include "reporting/tool/ui/FrameFilter.h"
#include "reporting/tool/ui/ReportingToolMain.h"
#include "reporting/tool/ui/ReportingToolPreview.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// The output kinds in the order of the radio group (two rows, three columns).
struct TFormatItem
{
    // UTF-8 text, hence fromUtf8 where it is shown; the "&" marks the key that picks the item.
    const char* Caption;
    TKrvReportTypes Kind;
};
// Stored column by column: the top row reads 1, 2, 3 and the bottom row 4, 5, 6. A new entry has
// to keep this alternation.
const TFormatItem FormatItems[] = {
    {"&1- Liste (Grid)", TKrvReportTypes::tkrvRTGrid},
    {"&4- Dinamik (Lazer)", TKrvReportTypes::tkrvRTDynLaser},
    {"&2- Liste (Önizle)", TKrvReportTypes::tkrvRTGridPre},
    {"&5- Özel Tasarım", TKrvReportTypes::tkrvRTCustom},
    {"&3- Dinamik (Text)", TKrvReportTypes::tkrvRTDynDotMatrix},
    {"&6- Excel'e Gönder", TKrvReportTypes::tkrvRTExcel},
};

} // namespace

TFReportingToolFilter::TFReportingToolFilter(QWidget* Owner) : TFormML(Owner)
{
    setObjectName(QStringLiteral("FReportingToolFilter"));
    setWindowTitle(QStringLiteral("Raporu Yenile"));
    resize(760, 520);
    CreateComponents();
}

TFReportingToolFilter::~TFReportingToolFilter()
{
    // Runs while the frame still exists; as a child widget it is destroyed later, by the base
    // class.
    frmFilter1->FreeAll();
}

void TFReportingToolFilter::CreateComponents()
{
    auto* Layout = new QVBoxLayout(this);
    frmFilter1 = new TfrmFilter(this);
    frmFilter1->setObjectName(QStringLiteral("frmFilter1"));
    Layout->addWidget(frmFilter1, 1);
    pnlFormat = CreateFormatPanel();
    Layout->addWidget(pnlFormat);
    pnlOkCancel = CreateOkCancelPanel();
    Layout->addWidget(pnlOkCancel);
    // The panels have to be built before this point, because they create the buttons connected
    // here.
    connect(btnRaporla, &QPushButton::clicked, this,
            ui::guarded(this, &TFReportingToolFilter::btnRaporlaClick));
    connect(btnTasarla, &QPushButton::clicked, this,
            ui::guarded(this, &TFReportingToolFilter::btnTasarlaClick));
    // Closing this way counts as cancel, so values changed for runs in this window do not reach
    // the caller's filter.
    connect(btnKapat, &QPushButton::clicked, this, ui::guarded([this] { SetModalResult(mrCancel); }));
    connect(btnTamam, &QPushButton::clicked, this, ui::guarded([this] { SetModalResult(mrOk); }));
    connect(btnVazgec, &QPushButton::clicked, this, ui::guarded([this] { SetModalResult(mrCancel); }));
    SetCancelButton(btnVazgec);
}

QWidget* TFReportingToolFilter::CreateFormatPanel()
{
    auto* Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlFormat"));
    auto* Layout = new QHBoxLayout(Panel);
    rgFormat = new QGroupBox(QStringLiteral("Çıktı Şekli"), Panel);
    rgFormat->setObjectName(QStringLiteral("rgFormat"));
    FormatGroup = new QButtonGroup(rgFormat);
    auto* Items = new QGridLayout(rgFormat);
    int Index = 0;
    for (const TFormatItem& Item : FormatItems) {
        auto* Radio = new QRadioButton(QString::fromUtf8(Item.Caption), rgFormat);
        Radio->setObjectName(QStringLiteral("rgFormatItem%1").arg(int(Item.Kind)));
        // The kind itself is the button's id, so SelectedFormat and SelectFormat need no table to
        // translate between button and kind.
        FormatGroup->addButton(Radio, int(Item.Kind));
        // Index 0 goes to row 0, column 0; index 1 to row 1, column 0; index 2 to row 0, column 1.
        Items->addWidget(Radio, Index % 2, Index / 2);
        ++Index;
    }
    Layout->addWidget(rgFormat, 1);
    auto* Buttons = new QVBoxLayout;
    btnTasarla = ui::namedButton(Panel, "btnTasarla", QStringLiteral("&Tasarla"));
    btnRaporla = ui::namedButton(Panel, "btnRaporla", QStringLiteral("&Raporla"));
    btnKapat = ui::namedButton(Panel, "btnKapat", QStringLiteral("Kapat"));
    Buttons->addWidget(btnTasarla);
    Buttons->addWidget(btnRaporla);
    Buttons->addWidget(btnKapat);
    Layout->addLayout(Buttons);
    return Panel;
}

QWidget* TFReportingToolFilter::CreateOkCancelPanel()
{
    auto* Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlOkCancel"));
    auto* Layout = new QHBoxLayout(Panel);
    Layout->addStretch(1);
    btnTamam = ui::namedButton(Panel, "btnTamam", QStringLiteral("Tamam"));
    btnVazgec = ui::namedButton(Panel, "btnVazgec", QStringLiteral("Vazgeç"));
    Layout->addWidget(btnTamam);
    Layout->addWidget(btnVazgec);
    return Panel;
}

// Needs a filter that has a definition; ShowFilterForm checks this first. Exactly one of the two
// bottom panels is shown, so the window either runs reports or returns an answer.
void TFReportingToolFilter::Prepare(TfrmFilter* AFilter, bool AShowReportFormat)
{
    pnlFormat->setVisible(AShowReportFormat);
    pnlOkCancel->setVisible(!AShowReportFormat);
    // Designing is gated like the browsing window's "Tasarım" tab.
    btnTasarla->setVisible(TFReportingToolMain::ReportDesignAllowed());
    // The frame is first prepared for the definition and then takes the caller's settings, so the
    // user edits a copy. FFilter is set only afterwards; until then Designer() returns null and
    // the button handlers do nothing.
    frmFilter1->PrepareFilter(AFilter->Designer());
    frmFilter1->AssingSettings(AFilter);
    FFilter = frmFilter1;
    SelectFormat(int(AFilter->Designer()->DefaultReportType()));
}

TKrvReportDesigner* TFReportingToolFilter::Designer() const
{
    return FFilter ? FFilter->Designer() : nullptr;
}

int TFReportingToolFilter::SelectedFormat() const
{
    return FormatGroup->checkedId();
}

void TFReportingToolFilter::SelectFormat(int AKind)
{
    // button() returns null for an id that no radio button has, which leads to the unchecking
    // below.
    QAbstractButton* Button = FormatGroup->button(AKind);
    if (Button) {
        Button->setChecked(true);
        return;
    }
    // No kind (the pivot) checks nothing.
    FormatGroup->setExclusive(false);
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // for this one step and then restored.
    if (QAbstractButton* Checked = FormatGroup->checkedButton()) Checked->setChecked(false);
    FormatGroup->setExclusive(true);
}

void TFReportingToolFilter::btnRaporlaClick()
{
    TKrvReportDesigner* Definition = Designer();
    const int Kind = SelectedFormat();
    // Without a checked kind checkedId is -1 and no run starts, as for a report whose default kind
    // has no radio button.
    if (!Definition || Kind < 0) return;
    Definition->SelectedReportType = ReportTypeFromCode(Kind);
    TFReportingToolPreview::ShowReport(Definition, FFilter, Definition->SelectedReportType, true);
}

void TFReportingToolFilter::btnTasarlaClick()
{
    TKrvReportDesigner* Definition = Designer();
    // The right is tested again, because hiding the button does not stop a direct call of this
    // public method.
    if (!Definition || !TFReportingToolMain::ReportDesignAllowed()) return;
    TFReportingToolMain::DesignReport(Definition, QStringLiteral("DIVEROVIVI"));
    // DesignReport returns only when the design window is closed, so the id is read after
    // designing. It is noted whether or not anything was saved there.
    FRedesignedId = db::guidText(Definition->ReportId());
    hide();
    // With mrCancel the old filter settings are not copied back to the caller; the new run starts
    // from the report's id instead.
    SetModalResult(mrCancel);
}

bool TFReportingToolFilter::ShowFilterForm(TfrmFilter* AFilter, bool AShowReportFormat)
{
    // Prepare reads the definition without a check, so a filter without one is refused here.
    if (!AFilter || !AFilter->Designer()) return false;
    std::unique_ptr<TFReportingToolFilter> Form(CreateForm<TFReportingToolFilter>());
    Form->Prepare(AFilter, AShowReportFormat);
    const bool Ok = Form->ShowModal() == mrOk;
    // The settings have to be copied while the form still exists, since its frame holds them.
    if (Ok) AFilter->AssingSettings(Form->frmFilter1);
    // Copied out because the form is destroyed before the id is used; that way the old window is
    // gone when the new run opens.
    const QString Redesigned = Form->FRedesignedId;
    Form.reset();
    // The designed report runs anew from its stored row.
    if (!Redesigned.isEmpty()) ShowReportById(Redesigned);
    // False after designing too, so a caller sees a cancel although the report has been started
    // anew.
    return Ok;
}
