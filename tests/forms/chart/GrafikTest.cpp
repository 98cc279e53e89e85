/*
 * Checks the chart window TFGrafik, which draws the rows of the data module's query q. SetUp makes
 * a small sales table, and openChart runs a query, connects it to dsGrafik and then creates the
 * window. Choosing fields in the two combo boxes redraws the chart: bars for a date category, a
 * pie for others. The summary tab switches dsGrafik to a grouped query, whose SQL is tested
 * separately through WithoutOrderBy and ChartSummarySQL. Printing goes to a PDF that an external
 * tool measures.
 */
#include "core/ConfigStoreFixture.h"

#include "forms/FormsRegistration.h"
#include "forms/base/FormFactory.h"
#include "forms/chart/ChartSummary.h"
#include "forms/chart/Grafik.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/sql/SqlDialect.h"
#include "support/ModalDriver.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QComboBox>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabBar>

namespace {

QStringList comboItems(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

class GrafikTest : public ConfigStoreFixture
{
protected:
    void SetUp() override
    {
        ConfigStoreFixture::SetUp();
        // CreateForm in openChart relies on this registration, so it has to come before any chart
        // is opened.
        RegisterFormsLayer();
        ui::setUiServices(&uiDouble);
        FSDM->DB->execute(QStringLiteral("CREATE TABLE SATIS (NO INTEGER PRIMARY KEY AUTOINCREMENT, TARIH "
                                         "DATE, ZAMAN DATETIME, ADI NVARCHAR(20), "
                                         "ORAN DECIMAL(10,2), ADET INTEGER, TUTAR FLOAT, PARA MONEY)"));
        // The rows are out of date order and A occurs twice, so that sorting and summing show up
        // in the results. The values 30, 10 and 20 add up to 60, the base of the percentages
        // below.
        const char* rows[][4] = {
            {"2026-03-05", "A", "3", "30"}, {"2026-01-02", "B", "1", "10"}, {"2026-02-10", "A", "2", "20"}};
        for (const auto& row : rows)
            FSDM->DB->execute(QStringLiteral("INSERT INTO SATIS (TARIH,ZAMAN,ADI,ORAN,ADET,TUTAR,PARA) "
                                             "VALUES (?,?,?,1.5,?,?,2)"),
                              {QLatin1String(row[0]), QLatin1String(row[0]) + QStringLiteral(" 10:00:00"),
                               QLatin1String(row[1]), QLatin1String(row[2]).toInt(),
                               QLatin1String(row[3]).toDouble()});
    }
    void TearDown() override
    {
        // The window goes first and its deferred deletes are carried out at once. Only then is the
        // data source detached and the data module torn down, so no window is left that still
        // refers to them.
        DestroyForm(chart);
        testsupport::flushDeferredDeletes();
        FSDM->dsGrafik->setDataset(nullptr);
        ConfigStoreFixture::TearDown();
    }
    // The chart window over the data module's q running Query.
    TFGrafik* openChart(const QString& query)
    {
        // The query must be open and connected before the form is created, because the form fills
        // its field lists from the columns of the dataset.
        FSDM->q->setConnection(FSDM->DB);
        FSDM->q->setSql(query);
        FSDM->q->open();
        FSDM->dsGrafik->setDataset(FSDM->q.get());
        chart = CreateForm<TFGrafik>();
        chart->show();
        return chart;
    }
    QStringList sliceLabels() const
    {
        QStringList labels;
        for (const QPieSlice* slice : chart->PieSeries->slices())
            labels << slice->label();
        return labels;
    }

    // A QPointer turns null when the window is deleted, so it cannot dangle after DestroyForm.
    QPointer<TFGrafik> chart;
};

} // namespace

TEST_F(GrafikTest, FieldListsByKind)
{
    openChart(QStringLiteral("SELECT * FROM SATIS"));
    // Dates, text and the DECIMAL column ORAN are offered as categories. Integer, float and money
    // columns are offered as values, so ORAN is missing from the second list although it is a
    // number.
    EXPECT_EQ(comboItems(chart->cbXFields), (QStringList{"TARIH", "ZAMAN", "ADI", "ORAN"}));
    EXPECT_EQ(comboItems(chart->cbYFields), (QStringList{"NO", "ADET", "TUTAR", "PARA"}));
    EXPECT_EQ(chart->cbXFields->currentText(), QStringLiteral("TARIH"));
    EXPECT_TRUE(chart->windowState() & Qt::WindowMaximized);
}

TEST_F(GrafikTest, ADateCategoryDrawsAscendingBlueBarsWithDayMonthLabels)
{
    openChart(QStringLiteral("SELECT * FROM SATIS"));
    for (const char* category : {"TARIH", "ZAMAN"}) {
        chart->cbXFields->setCurrentText(QLatin1String(category));
        chart->cbYFields->setCurrentText(QStringLiteral("TUTAR"));
        EXPECT_TRUE(chart->BarSeries->isVisible()) << category;
        EXPECT_FALSE(chart->PieSeries->isVisible()) << category;
        EXPECT_EQ(chart->BarSet->color(), QColor(0x00, 0x80, 0xFF));
        // The labels follow the date and not the order of insertion: the January row was inserted
        // second but comes first, with its value 10. Month names are the Turkish short forms.
        EXPECT_EQ(chart->BottomAxis->categories(), (QStringList{"02 Oca", "10 Şub", "05 Mar"})) << category;
        EXPECT_EQ(chart->BarSet->count(), 3);
        EXPECT_EQ(chart->BarSet->at(0), 10);
        EXPECT_EQ(chart->BarSet->at(2), 30);
        EXPECT_TRUE(chart->BarSeries->isLabelsVisible());
        EXPECT_FALSE(chart->GChart->chart()->legend()->isVisible());
    }
}

TEST_F(GrafikTest, OtherCategoriesDrawAPieWithPercentagesAndTheValuesInTheLegend)
{
    openChart(QStringLiteral("SELECT * FROM SATIS"));
    chart->cbXFields->setCurrentText(QStringLiteral("ADI"));
    chart->cbYFields->setCurrentText(QStringLiteral("TUTAR"));
    EXPECT_TRUE(chart->PieSeries->isVisible());
    EXPECT_FALSE(chart->BarSeries->isVisible());
    // Each row is a slice of its own, so A appears twice. 10 of 60 is 16,67 %, 20 is 33,33 % and
    // 30 is 50 %, written with a decimal comma and without trailing zeros. The slices run from the
    // smallest value to the largest.
    EXPECT_EQ(sliceLabels(), (QStringList{"B 16,67 %", "A 33,33 %", "A 50 %"}));
    QLegend* legend = chart->GChart->chart()->legend();
    EXPECT_TRUE(legend->isVisible());
    EXPECT_EQ(legend->alignment(), Qt::AlignRight);
    QStringList markers;
    for (const QLegendMarker* marker : legend->markers(chart->PieSeries))
        markers << marker->label();
    EXPECT_EQ(markers, (QStringList{"10 B", "20 A", "30 A"}));

    // A BCD category is a category too.
    chart->cbXFields->setCurrentText(QStringLiteral("ORAN"));
    EXPECT_TRUE(chart->PieSeries->isVisible());
}

TEST_F(GrafikTest, SummaryCutsTheTopLevelOrderByOnly)
{
    struct Case
    {
        const char* name;
        QString query;
        QString expected;
    };
    // The cut is made right at the keyword, so the space or line break before it stays. An ORDER
    // BY inside brackets, a literal or a comment is not the query's own and must be left alone.
    const Case cases[] = {
        {"lower case", "select * from SATIS order by TUTAR", "select * from SATIS "},
        {"inside a sub-query", "SELECT * FROM (SELECT TOP 2 * FROM SATIS ORDER BY NO) X\nORDER BY TUTAR DESC",
         "SELECT * FROM (SELECT TOP 2 * FROM SATIS ORDER BY NO) X\n"},
        {"in a literal and a comment", "SELECT 'order by' AS S FROM SATIS -- order by\n",
         "SELECT 'order by' AS S FROM SATIS -- order by\n"},
        {"none", "SELECT * FROM SATIS", "SELECT * FROM SATIS"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithoutOrderBy(c.query), c.expected) << c.name;
    // The user's query becomes a derived table, and SQL Server rejects an ORDER BY there unless it
    // comes with TOP or the like. That is why it is cut first; the space before the closing
    // bracket is what the cut leaves.
    EXPECT_EQ(ChartSummarySQL(QStringLiteral("select * from SATIS order by TUTAR"), QStringLiteral("ADI"),
                              QStringLiteral("TUTAR"), db::SqlDialect::sqlServer()),
              QStringLiteral(
                  "SELECT [ADI],SUM([TUTAR]) AS [TUTAR] FROM (select * from SATIS ) AS TBL1 GROUP BY [ADI]"));
}

TEST_F(GrafikTest, TheSummaryTabSumsPerCategory)
{
    openChart(QStringLiteral("select * from SATIS order by TUTAR"));
    chart->cbXFields->setCurrentText(QStringLiteral("ADI"));
    chart->cbYFields->setCurrentText(QStringLiteral("TUTAR"));
    chart->tcDetayOzet->setCurrentIndex(1);
    // The tab changes which dataset feeds the chart, not the user's query, which stays open in q.
    EXPECT_EQ(FSDM->dsGrafik->dataset(), chart->qOzet.get());
    // The two A rows are summed to 50, and 50 of 60 is 83,33 %.
    EXPECT_EQ(sliceLabels(), (QStringList{"B 16,67 %", "A 83,33 %"}));
    chart->tcDetayOzet->setCurrentIndex(0);
    EXPECT_EQ(FSDM->dsGrafik->dataset(), FSDM->q.get());
    // Back on the detail tab, the chart has one slice per row again.
    EXPECT_EQ(chart->PieSeries->count(), 3);
}

TEST_F(GrafikTest, PrintsLandscapeAfterTheQuestion)
{
    openChart(QStringLiteral("SELECT * FROM SATIS"));
    // Answering No ends the click at the question, so the test never needs a real printer.
    uiDouble.answerNo();
    chart->BtnYazdir->click();
    EXPECT_EQ(uiDouble.asked().size(), 1);
    EXPECT_EQ(uiDouble.asked().first().text, QStringLiteral("Grafik Yazdırılacaktır. Emin misiniz ?"));

    const QString pdf = folder.filePath(QStringLiteral("grafik.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // PrintChart is called directly, which skips the question and lets the output go to the PDF
    // file.
    chart->PrintChart(printer);
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    // The printing itself has already run by now. Without the tool, only the checks on the page
    // are skipped.
    if (pdfinfo.isEmpty()) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    QProcess info;
    info.start(pdfinfo, {pdf});
    ASSERT_TRUE(info.waitForFinished(20000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(out);
    ASSERT_TRUE(size.hasMatch()) << out.toStdString();
    // Landscape means that the first number, the page width, is larger than the height.
    EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble());
    // The run of spaces is the column layout of pdfinfo's output and has to match exactly.
    EXPECT_TRUE(out.contains(QStringLiteral("Pages:           1")));
}
