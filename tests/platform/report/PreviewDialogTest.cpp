/*
 * Drives the preview dialog through its real buttons and input boxes and checks the page, zoom and
 * painting of the widget inside. The fixture prepares a three-page sales report and shows it, and
 * child widgets are found by object name, so renaming one breaks these tests. The last two tests
 * need no report: one covers the conversion between zoom text and number, the other a preview
 * without pages.
 */
#include "platform/report/preview/PreviewDialog.h"
#include "SampleReports.h"
#include "platform/report/engine/PreparedReport.h"
#include "platform/report/preview/PreviewWidget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace report;

namespace {

class PreviewDialogTest : public ::testing::Test
{
protected:
    PreviewDialogTest() : data(reporttest::salesData())
    {
        // The data set must be registered and the design complete before prepare runs, and the
        // dialog is built from the prepared result.
        report.setDataSet(QStringLiteral("frDB"), data.get());
        reporttest::buildSalesReport(report);
        // A third page: the West group breaks again after a long summary.
        report.findObject<Band>(QStringLiteral("ReportSummary1"))->setStartNewPage(true);
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(report.prepare());
        dialog = std::make_unique<PreviewDialog>(report.preparedReport());
        dialog->show();
    }

    void click(const char* name) { dialog->findChild<QToolButton*>(QString::fromLatin1(name))->click(); }
    QString pageBox() const { return dialog->findChild<QLineEdit*>(QStringLiteral("pageBox"))->text(); }
    QComboBox* zoomBox() const { return dialog->findChild<QComboBox*>(QStringLiteral("zoomBox")); }

    // Members are destroyed in reverse order: the dialog goes first, then the report it shows,
    // then the data set, which the report was given as a plain pointer.
    std::unique_ptr<MemoryDataSet> data;
    Report report;
    std::unique_ptr<PreviewDialog> dialog;
};

TEST_F(PreviewDialogTest, navigatesPagesAndShowsThePageNumber)
{
    PreviewWidget* preview = dialog->preview();
    ASSERT_EQ(preview->pageCount(), 3);
    EXPECT_EQ(pageBox(), QStringLiteral("1"));
    click("btnNextPage");
    EXPECT_EQ(preview->currentPage(), 2);
    EXPECT_EQ(pageBox(), QStringLiteral("2"));
    click("btnLastPage");
    EXPECT_EQ(pageBox(), QStringLiteral("3"));
    click("btnNextPage");
    EXPECT_EQ(preview->currentPage(), 3) << "stays on the last page";
    click("btnPriorPage");
    EXPECT_EQ(preview->currentPage(), 2);
    click("btnFirstPage");
    EXPECT_EQ(preview->currentPage(), 1);

    auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("pageBox"));
    box->setText(QStringLiteral("3"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(preview->currentPage(), 3);
    // A number beyond the last page leaves the preview on page 3, and the box must return to the
    // page really shown instead of keeping 99.
    box->setText(QStringLiteral("99"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(preview->currentPage(), 3);
    EXPECT_EQ(pageBox(), QStringLiteral("3"));
}

TEST_F(PreviewDialogTest, zoomStepsAndZoomBox)
{
    PreviewWidget* preview = dialog->preview();
    EXPECT_EQ(PreviewDialog::zoomEntries(),
              (QStringList{QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"),
                           QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%"),
                           QStringLiteral("Sayfa Genişliği"), QStringLiteral("Tam Sayfa")}));
    click("btnZoomIn");
    EXPECT_DOUBLE_EQ(preview->zoom(), 1.25);
    EXPECT_EQ(zoomBox()->currentText(), QStringLiteral("125%"));
    // From 1.25, four steps of 0.25 reach the minimum of 0.25, and the last two clicks must change
    // nothing.
    for (int i = 0; i < 6; ++i)
        click("btnZoomOut");
    EXPECT_DOUBLE_EQ(preview->zoom(), 0.25) << "never below one step";

    zoomBox()->setEditText(QStringLiteral(" 150 %"));
    QTest::keyClick(zoomBox()->lineEdit(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(preview->zoom(), 1.5);
    EXPECT_EQ(zoomBox()->currentText(), QStringLiteral("150%"));

    // The signal is emitted directly, as choosing a list entry would do. The number is an index
    // into zoomEntries: 1 is 50%, 6 fits the page width and 7 the whole page.
    emit zoomBox()->activated(1);
    EXPECT_DOUBLE_EQ(preview->zoom(), 0.5);
    emit zoomBox()->activated(7);
    const QSize viewport = preview->viewport()->size();
    const QSizeF page = report.preparedReport()->pages().first().sizePixels;
    // Page sizes are in pixels at 96 per inch, so the screen's own resolution enters the scale. At
    // 96 dpi a zoom of 0.5 halves the page, at 192 dpi it keeps the pixel count.
    const double scale = preview->zoom() * preview->logicalDpiX() / 96.0;
    EXPECT_LE(page.height() * scale, viewport.height());
    EXPECT_LE(page.width() * scale, viewport.width());
    // Fitting inside the viewport is not enough, since a tiny page would pass. One side must also
    // come within 6 pixels of it.
    EXPECT_TRUE(page.height() * scale > viewport.height() - 6 || page.width() * scale > viewport.width() - 6);
    emit zoomBox()->activated(6);
    EXPECT_NEAR(page.width() * preview->zoom() * preview->logicalDpiX() / 96.0, viewport.width() - 4, 1.0);
}

TEST_F(PreviewDialogTest, paintsThePageAtTheZoom)
{
    PreviewWidget* preview = dialog->preview();
    preview->setZoom(0.5);
    QWidget* canvas = preview->widget();
    const QSizeF page = report.preparedReport()->pages().first().sizePixels;
    EXPECT_NEAR(canvas->width(), page.width() * 0.5 * canvas->logicalDpiX() / 96.0, 1.0);
    const QImage image = canvas->grab().toImage();
    int dark = 0;
    // Counting pixels darker than mid-grey avoids comparing with a stored image, which would
    // depend on the fonts installed.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++dark;
    EXPECT_GT(dark, 50) << "texts are painted";
}

// Named entries and zero give no number, so a caller can tell them from a usable zoom. Blanks
// around the number and the percent sign are ignored.
TEST(PreviewZoomTextTest, parsesTypedValues)
{
    EXPECT_EQ(PreviewDialog::parseZoomText(QStringLiteral("75%")), 0.75);
    EXPECT_EQ(PreviewDialog::parseZoomText(QStringLiteral(" 120 % ")), 1.2);
    EXPECT_EQ(PreviewDialog::parseZoomText(QStringLiteral("Tam Sayfa")), std::nullopt);
    EXPECT_EQ(PreviewDialog::parseZoomText(QStringLiteral("0")), std::nullopt);
    EXPECT_EQ(PreviewDialog::zoomText(0.333), QStringLiteral("33%"));
}

// Pages count from 1, so 0 means that there is none, and moving on must not change that.
TEST(PreviewWidgetTest, emptyPreviewHasNoPages)
{
    PreviewWidget preview;
    EXPECT_FALSE(preview.hasPages());
    EXPECT_EQ(preview.currentPage(), 0);
    preview.nextPage();
    EXPECT_EQ(preview.currentPage(), 0);
}

} // namespace
