/*
 * Supplies a small sales data set, a report layout that prints it, and a reader for the printed
 * texts. The memo expressions address the fields of salesData by name through frDB, so a field
 * renamed in one place must be renamed in the other. Nothing here joins the two or prepares the
 * report: a caller does both before textsOf.
 */
#include "SampleReports.h"

#include "platform/report/engine/PreparedReport.h"
#include "platform/report/model/MemoView.h"

using namespace report;

namespace reporttest {

std::unique_ptr<MemoryDataSet> salesData()
{
    auto data = std::make_unique<MemoryDataSet>();
    data->addField(QStringLiteral("REGION"), FieldKind::String);
    data->addField(QStringLiteral("NAME"), FieldKind::String);
    data->addField(QStringLiteral("AMOUNT"), FieldKind::Float);
    // Values stand in the order of the addField calls. The two East rows stay adjacent because the
    // group band breaks where REGION changes.
    data->addRow({QStringLiteral("East"), QStringLiteral("Ali"), 10.5});
    data->addRow({QStringLiteral("East"), QStringLiteral("Veli"), 20.0});
    data->addRow({QStringLiteral("West"), QStringLiteral("Ayşe"), 30.25});
    return data;
}

namespace {

// Places the memo at the top edge of its band, 18 high; a caller that needs another position moves
// it through the returned pointer.
MemoView* addMemo(Band* band, const QString& name, const QString& text, double left, double width)
{
    auto* memo = band->addObject<MemoView>(name);
    memo->setText(text);
    memo->setGeometry(QRectF(left, 0, width, 18));
    memo->setWordWrap(false);
    return memo;
}

void numeric(MemoView* memo)
{
    memo->displayFormat()->setKind(DisplayKind::Numeric);
    memo->displayFormat()->setFormatString(QStringLiteral("%2.2n"));
}

} // namespace

void buildSalesReport(Report& report)
{
    ReportPage* page = report.addPage(QStringLiteral("Page1"));

    Band* title = page->addBand(BandType::ReportTitle, QStringLiteral("ReportTitle1"));
    title->setHeight(30);
    addMemo(title, QStringLiteral("Title"), QStringLiteral("Satış Raporu"), 0, 300);

    Band* header = page->addBand(BandType::PageHeader, QStringLiteral("PageHeader1"));
    header->setTop(40);
    addMemo(header, QStringLiteral("Columns"), QStringLiteral("Ad / Tutar"), 0, 300);

    Band* group = page->addBand(BandType::GroupHeader, QStringLiteral("GroupHeader1"));
    group->setTop(70);
    group->setCondition(QStringLiteral("frDB.\"REGION\""));
    group->setStartNewPage(true);
    addMemo(group, QStringLiteral("GroupName"), QStringLiteral("Bölge: [frDB.\"REGION\"]"), 0, 300);

    Band* master = page->addBand(BandType::MasterData, QStringLiteral("MasterData1"));
    master->setTop(100);
    master->setDataSetName(QStringLiteral("frDB"));
    MemoView* name =
        addMemo(master, QStringLiteral("RowName"), QStringLiteral("[<Line#>]. [<frDB.\"NAME\">]"), 0, 200);
    name->addHighlight(QStringLiteral("<Line#> mod 2"))->setFontColor(Qt::red);
    numeric(addMemo(master, QStringLiteral("RowAmount"), QStringLiteral("[<frDB.\"AMOUNT\">]"), 220, 120));

    Band* groupFooter = page->addBand(BandType::GroupFooter, QStringLiteral("GroupFooter1"));
    groupFooter->setTop(130);
    // SUM names the band whose rows it adds up, so renaming MasterData1 means changing the total
    // and count expressions too. East comes to 10.5 + 20 = 30.5.
    numeric(addMemo(groupFooter, QStringLiteral("GroupTotal"),
                    QStringLiteral("Grup toplamı: [SUM(<frDB.\"AMOUNT\">,MasterData1)]"), 0, 300));

    Band* summary = page->addBand(BandType::ReportSummary, QStringLiteral("ReportSummary1"));
    summary->setTop(160);
    numeric(addMemo(summary, QStringLiteral("GrandTotal"),
                    QStringLiteral("Genel toplam: [SUM(<frDB.\"AMOUNT\">,MasterData1)]"), 0, 300));
    // The second memo reaches from 20 to 38, so one memo's height is not enough; the band then
    // ends at 160 + 40 = 200, where the page footer starts.
    summary->setHeight(40);
    auto* count =
        addMemo(summary, QStringLiteral("Count"),
                QStringLiteral("Kayıt: [COUNT(MasterData1)] / [MasterData1.Dataset.RecordCount]"), 0, 300);
    count->setTop(20);

    Band* footer = page->addBand(BandType::PageFooter, QStringLiteral("PageFooter1"));
    footer->setTop(200);
    auto* pageNo =
        addMemo(footer, QStringLiteral("PageNo"), QStringLiteral("Sayfa [Page#]/[TotalPages#]"), 0, 200);
    pageNo->setHAlign(HAlign::Right);
    pageNo->setAlign(ObjectAlign::Right);
}

// Needs a report that has already been prepared. Names are compared exactly, a memo printed
// several times gives one text each time, and an unknown name gives an empty list.
QStringList textsOf(const Report& report, const QString& name)
{
    QStringList texts;
    for (const PreparedPage& page : report.preparedReport()->pages())
        for (const PreparedItem& item : page.items)
            if (item.objectName == name) texts.append(item.text);
    return texts;
}

} // namespace reporttest
