/*
 * Drives the report designer form and its field chooser by setting widget contents and calling
 * their handlers directly, against a small SATIS table. The tests follow a statement from the
 * query box to its outcome: refused, listed in the grid and turned into a text layout, or executed
 * with a row in LOG. The last one builds the SELECT itself from chosen fields.
 */
#include "ReportingFixture.h"

#include "forms/dialogs/AlanSec.h"
#include "platform/grid/columns/GridColumn.h"
#include "platform/grid/columns/GridColumns.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/ui/SilentAbort.h"
#include "reporting/RaporTas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

namespace {

class RaporTasTest : public ReportingFixture
{
protected:
    void SetUp() override
    {
        // The base class comes first, and the tables are made before the designer is created.
        ReportingFixture::SetUp();
        exec({QStringLiteral(
                  "CREATE TABLE LOG (LOGID INTEGER PRIMARY KEY AUTOINCREMENT, TARIH DATE, SAAT NVARCHAR(8), "
                  "[TABLE] NVARCHAR(50), [USER] NVARCHAR(50), ISLEM NVARCHAR(25), KAYITNO NVARCHAR(20), "
                  "DEGISIKLIK NVARCHAR(100))"),
              QStringLiteral("CREATE TABLE SATIS (KODU NVARCHAR(10), ADI NVARCHAR(40), TUTAR FLOAT)"),
              QStringLiteral("INSERT INTO SATIS VALUES ('A1', 'Ayşe', 12.5)")});
        designer = std::make_unique<TFRaporTas>();
    }

    void TearDown() override
    {
        // The form goes before the base class destroys the data sets and calls release.
        designer.reset();
        ReportingFixture::TearDown();
    }

    std::unique_ptr<TFRaporTas> designer;
};

TEST_F(RaporTasTest, ForbiddenStatementsAreRefused)
{
    // The second statement only reads, yet it is refused as well because of its table.
    for (const char* sql : {"UPDATE FOLYOISL SET A=1", "SELECT * FROM CONFIG", "DELETE FROM PTARIH"}) {
        designer->MM->setPlainText(QString::fromLatin1(sql));
        EXPECT_THROW(designer->ASQLRunExecute(), ui::SilentAbort) << sql;
    }
    EXPECT_EQ(ui.messageTexts().count(QStringLiteral("Bu tablolarla bu islemler yapilamaz")), 3);
}

TEST_F(RaporTasTest, QueryRunsIntoTheGridAndLayoutFollowsItsColumns)
{
    designer->MM->setPlainText(QStringLiteral("SELECT KODU, TUTAR FROM SATIS"));
    designer->ASQLRunExecute();
    EXPECT_EQ(designer->RCLABEL->text(), QStringLiteral(" Listelenen  : 1"));
    EXPECT_EQ(designer->EBaslik->text(), QStringLiteral("SATIS Listesi"));
    grid::GridColumns& columns = designer->DBG->columns();
    columns.byFieldName(QStringLiteral("KODU"))->setWidth(200);
    columns.byFieldName(QStringLiteral("TUTAR"))->setWidth(40);
    const QStringList lines = designer->TemplateLines();
    // Both fields are as long as their dash rules: "[KODU", 14 spaces and "]" make 20 characters,
    // and "[$TUTAR:N]" makes 10. Width 200 gives 20 characters, while the narrow width 40 still
    // gives 10, the length of the field text itself.
    EXPECT_EQ(lines.last(), QStringLiteral("{ [KODU") + QString(14, u' ') + QStringLiteral("] [$TUTAR:N]}"));
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral(" ") + QString(20, u'-') + u' ' + QString(10, u'-'));
    designer->TasarmHazrla1Click();
    // The layout is added to the query, which takes one line of its own.
    EXPECT_EQ(designer->MM->blockCount(), 1 + lines.size());
}

TEST_F(RaporTasTest, ExecutedStatementsGetTheirAuditRow)
{
    designer->MM->setPlainText(QStringLiteral("UPDATE SATIS SET ADI='x' WHERE KODU='A1'"));
    designer->ASQLRunExecute();
    db::Dataset* log = open(QStringLiteral("SELECT [TABLE], ISLEM, DEGISIKLIK FROM LOG"));
    ASSERT_EQ(log->recordCount(), 1);
    EXPECT_EQ(log->field(0).asString(), QStringLiteral("SQL"));
    EXPECT_EQ(log->field(1).asString(), QStringLiteral("UPDDEL"));
    EXPECT_TRUE(ui.messageTexts().contains(QStringLiteral("İşlem Başarıyla Tamamlandı")));
}

TEST_F(RaporTasTest, FieldChooserWritesTheSelect)
{
    designer->TableCBDropDown();
    designer->tableCB->setCurrentText(QStringLiteral("SATIS"));
    TFAlanSec chooser(nullptr, designer.get());
    chooser.FormShow();
    ASSERT_EQ(chooser.SrcList->count(), 3);
    // TUTAR is selected before KODU, but the fields land in the target list in table order, KODU
    // first. ADI alone stays in the source list.
    chooser.SrcList->item(2)->setSelected(true);
    chooser.SrcList->item(0)->setSelected(true);
    chooser.IncludeBtnClick();
    EXPECT_EQ(chooser.SrcList->count(), 1);
    // Moving the last chosen field down leaves the list as it is.
    chooser.SetItem(chooser.DstList, 1);
    chooser.DownBtnClick();
    EXPECT_EQ(chooser.DstList->item(1)->text(), QStringLiteral("TUTAR"));
    chooser.UpBtnClick();
    EXPECT_EQ(chooser.DstList->item(0)->text(), QStringLiteral("TUTAR"));
    chooser.cbSiralama->setCurrentText(QStringLiteral("KODU"));
    chooser.OKBtnClick();
    // The fields stand in the order of the target list, so TUTAR comes first after the move up.
    // The comparison is exact, double spaces included.
    EXPECT_EQ(designer->SqlLine(), QStringLiteral("SELECT TUTAR,KODU  FROM SATIS WHERE 1=1  ORDER BY KODU"));
    chooser.Hepsi->setChecked(true);
    EXPECT_EQ(chooser.SelectText(QStringLiteral("SATIS")),
              QStringLiteral("SELECT * FROM SATIS WHERE 1=1  ORDER BY KODU"));
    // A table outside the catalog's list reads no fields.
    EXPECT_TRUE(designer->TableFields(QStringLiteral("SATIS; DROP TABLE SATIS")).isEmpty());
}

} // namespace
