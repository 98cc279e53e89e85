/*
 * Shows the five view slots of a report in a modal table and returns the one the user picks.
 * SelectView creates the form, has Fill load the captions and stored marks from the designer, and
 * after the modal loop reads the focused row through FocusedSlot. Slots count from 1 and rows from
 * 0, so each crossing shifts by one. ViewStreamPresent is the shared test for a filled slot, which
 * the preview uses as well.
 */
#include "reporting/tool/ui/ReportingViews.h"

#include "forms/base/FormFactory.h"
#include "reporting/tool/definition/Report.Designer.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int SlotCount = 5;

} // namespace

bool ViewStreamPresent(const QByteArray& Stream)
{
    // Ten bytes still count as empty, eleven as a stored view.
    return Stream.size() > 10;
}

TFReportingViews::TFReportingViews(QWidget* Owner) : TFSimple(Owner)
{
    setObjectName(QStringLiteral("FReportingViews"));
    setWindowTitle(QStringLiteral("Rapor Görünümleri"));
    resize(360, 260);
    BtnPost->setText(QStringLiteral("Tamam"));
    auto* Layout = new QVBoxLayout(Panel3);
    cxGrid1 = new QTableWidget(SlotCount, 2, Panel3);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setHorizontalHeaderLabels({QStringLiteral("Görünüm Adı"), QString()});
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->verticalHeader()->hide();
    cxGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    cxGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    Layout->addWidget(cxGrid1);
}

void TFReportingViews::Fill(TKrvReportDesigner* ADesigner, int ACurrent)
{
    for (int N = 1; N <= SlotCount; ++N) {
        const QString Caption = ADesigner->PreviewCaption(N);
        cxGrid1->setItem(
            N - 1, 0,
            new QTableWidgetItem(Caption.isEmpty() ? QStringLiteral("Görünüm %1").arg(N) : Caption));
        auto* Present = new QTableWidgetItem;
        // Without ItemIsUserCheckable the box is a mark that clicks cannot change.
        Present->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        Present->setCheckState(ViewStreamPresent(ADesigner->Preview(N)) ? Qt::Checked : Qt::Unchecked);
        cxGrid1->setItem(N - 1, 1, Present);
    }
    // The slot is clamped before it becomes a row: 0 focuses row 0, 9 focuses row 4.
    cxGrid1->setCurrentCell(qBound(1, ACurrent, SlotCount) - 1, 0);
}

int TFReportingViews::FocusedSlot() const
{
    // With no current row currentRow is -1, which becomes slot 1.
    return qBound(0, cxGrid1->currentRow(), SlotCount - 1) + 1;
}

int TFReportingViews::SelectView(TKrvReportDesigner* ADesigner, int ACurrent)
{
    std::unique_ptr<TFReportingViews> Form(CreateForm<TFReportingViews>());
    Form->Modal = true;
    Form->Fill(ADesigner, ACurrent);
    return Form->ShowModal() == mrOk ? Form->FocusedSlot() : 0;
}
