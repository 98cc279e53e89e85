/*
 * Drives TfrmFilter, the frame that turns rows of field, first value and last value into a WHERE
 * text, against a three-row SATIS table. A test gives the report a grid design, lets PrepareFilter
 * build the rows from it, types into the row editors and compares what GetWhere returns. Several
 * tests also run that text on the SQLite database, so both its wording and its effect are checked.
 * Others point the report at a recorded SQL Server connection to see the same rows written in that
 * dialect. The report's SQL must be set before the frame is prepared, because preparing runs it to
 * learn the fields.
 */
#include "reporting/ReportToolFixture.h"

#include "platform/db/backends/RecordingBackend.h"
#include "platform/stop/SilentAbort.h"
#include "reporting/tool/definition/Report.Designer.h"
#include "reporting/tool/ui/FrameFilter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

class FrameFilterTest : public ReportToolFixture
{
protected:
    void SetUp() override
    {
        // The base comes first: the statements and the report definition below depend on what it
        // sets up.
        ReportToolFixture::SetUp();
        exec({"CREATE TABLE SATIS (AD NVARCHAR(30), ADET INTEGER, D DATE, TUTAR FLOAT, OTEL NVARCHAR(20), "
              "AKTIF BOOLEAN)",
              "INSERT INTO SATIS VALUES ('Ali', 1, '2024-02-01', 1.5, 'A', 1)",
              "INSERT INTO SATIS VALUES ('Veli', 2, '2024-02-02', 2.5, 'B', 0)",
              "INSERT INTO SATIS VALUES ('Ayşe', 3, '2024-02-03', 3.5, 'A', 1)"});
        report = definition();
        report->SetReportSql("SELECT AD, ADET, D, TUTAR, OTEL, AKTIF FROM SATIS");
    }
    void TearDown() override
    {
        // The frame was handed a raw pointer to the report, so it goes first, and both go before
        // the base takes its fixture down.
        frame.reset();
        report.reset();
        ReportToolFixture::TearDown();
    }
    // Builds a new frame on each call and destroys the previous one, so a reference returned
    // earlier dangles. The design has to be in the report before PrepareFilter, which takes
    // captions, tags and default values from it.
    TfrmFilter& prepared(const QByteArray& GridDesign = {})
    {
        report->GridDesign() = GridDesign;
        frame = std::make_unique<TfrmFilter>();
        frame->PrepareFilter(report.get());
        return *frame;
    }
    // An unknown caption does not fail here: findText gives -1, which clears the row's selection.
    void choose(int Row, const QString& Caption)
    {
        frame->TableCB[Row]->setCurrentIndex(frame->TableCB[Row]->findText(Caption));
    }
    // Last picks the second value of the row, the end of a range. RowEditor is null for a row
    // without a field, so tag or choose one first.
    void type(int Row, bool Last, const QString& Text)
    {
        TfrmFilter::SetEditorText(frame->RowEditor(Row, Last), Text);
    }
    // The rows of the report filtered by the frame.
    int filteredRows()
    {
        // An empty text means no condition, and a bare WHERE would not parse, so the report's SQL
        // then runs alone. Otherwise it becomes derived table T, whose output columns the
        // condition names.
        const QString Where = frame->GetWhere();
        return count(*FSDM->DB, Where.isEmpty()
                                    ? report->GetSql()
                                    : "SELECT * FROM (" + report->GetSql() + ") T WHERE " + Where);
    }

    std::unique_ptr<TKrvReportDesigner> report;
    std::unique_ptr<TfrmFilter> frame;
};

// Tag=1 puts a field into the first rows, in this order. TUTAR has Tag=0 and gets just a caption
// and an editor kind; OTEL and AKTIF have no section at all. Default values are quoted
// expressions: 'A%' arrives in the editor as A%.
const QByteArray TaggedDesign =
    "[AD]\r\nCaption=Adı\r\nTag=1\r\nDefaultValue1='A%'\r\n"
    "[ADET]\r\nCaption=Adet\r\nTag=1\r\n"
    "[D]\r\nCaption=Tarih\r\nTag=1\r\nProperties=TcxDateEditProperties\r\n"
    "[TUTAR]\r\nCaption=Tutar\r\nTag=0\r\nProperties=TcxCurrencyEditProperties\r\n";

TEST_F(FrameFilterTest, TaggedFieldsFillTheFirstRowsWithEditorsAndDefaults)
{
    TfrmFilter& f = prepared(TaggedDesign);
    EXPECT_EQ(f.TableCB[0]->currentText(), QStringLiteral("Adı"));
    EXPECT_EQ(f.TableCB[1]->currentText(), QStringLiteral("Adet"));
    EXPECT_EQ(f.TableCB[2]->currentText(), QStringLiteral("Tarih"));
    EXPECT_TRUE(f.TableCB[3]->currentText().isEmpty());
    EXPECT_EQ(f.TableCB[3]->count(), 6) << "every field is offered";
    EXPECT_EQ(f.TableCB[3]->itemText(4), QStringLiteral("OTEL")) << "a field without a column by its name";
    EXPECT_TRUE(qobject_cast<QLineEdit*>(f.RowEditor(0, false)));
    EXPECT_TRUE(qobject_cast<QSpinBox*>(f.RowEditor(1, true)));
    EXPECT_TRUE(qobject_cast<QDateEdit*>(f.RowEditor(2, false)));
    EXPECT_EQ(TfrmFilter::FilterValueText(f.RowEditor(0, false)), QStringLiteral("A%"));
    EXPECT_EQ(f.RowEditor(0, false)->parent(), f.findChild<QWidget*>("Edeger0"));
    EXPECT_EQ(f.RowEditor(3, false), nullptr);
    EXPECT_EQ(f.GetWhere(), QStringLiteral("  ( 1=1  and (AD like 'A%') )"));
    // Ali and Ayşe match A%, Veli does not.
    EXPECT_EQ(filteredRows(), 2);
}

TEST_F(FrameFilterTest, TheWhereTextOfThePartsExampleDatesAndTheFreeCondition)
{
    prepared(TaggedDesign);
    // Dates are written as the SQL Server dialect writes them.
    db::Connection Server("Server");
    recordedSqlServer(Server);
    // GetWhere follows the report's current connection, so a prepared frame changes dialect
    // without being prepared again.
    report->SetCnn(&Server);
    type(1, false, "1");
    type(1, true, "5");
    EXPECT_EQ(frame->GetWhere(), QStringLiteral("  ( 1=1  and (AD like 'A%')AND (ADET between 1 and 5) )"));
    type(0, false, "");
    type(1, false, "");
    type(1, true, "9");
    EXPECT_EQ(frame->GetWhere(), QString()) << "a row without its first value adds nothing";
    // Editors take day first, while the SQL Server literal is month first: 01.02.2024 is 1
    // February and becomes '02.01.2024'.
    type(2, false, "01.02.2024");
    type(2, true, "15.02.2024");
    EXPECT_EQ(frame->GetWhere(), QStringLiteral("  ( 1=1 AND (D between '02.01.2024' and '02.15.2024') )"));
    type(2, false, "");
    frame->txtEkKosul->setText("x=1");
    EXPECT_EQ(frame->GetWhere(), QStringLiteral("  ( 1=1  AND  (x=1) )"));
    frame->txtOtelAdi->setText("A,B,");
    EXPECT_EQ(frame->GetWhere(), QStringLiteral("  ( 1=1  AND  (x=1) AND ( OTEL IN('A','B') ) )"));
    // Back on SQLite, column and literals both pass through strftime, which gives them one text
    // form to compare. The last date, 15 February, is still in its editor from before.
    report->SetCnn(FSDM->DB);
    type(2, false, "01.02.2024");
    frame->txtEkKosul->clear();
    frame->txtOtelAdi->clear();
    EXPECT_EQ(frame->GetWhere(), QStringLiteral("  ( 1=1 AND (strftime('%Y-%m-%d %H:%M:%f',D) between "
                                                "strftime('%Y-%m-%d %H:%M:%f','2024-02-01') and "
                                                "strftime('%Y-%m-%d %H:%M:%f','2024-02-15')) )"));
    EXPECT_EQ(filteredRows(), 3);
}

// On SQLite a day literal means that day's midnight, as on SQL Server: the
// date-times the program stores (with or without a fraction) are found.
TEST_F(FrameFilterTest, DateRowsFindStoredDateTimesOnSqlite)
{
    exec({"CREATE TABLE GIRIS (ID INTEGER, TS DATETIME)",
          "INSERT INTO GIRIS VALUES (1, '2024-02-15 00:00:00.000')",
          "INSERT INTO GIRIS VALUES (2, '2024-02-15')", "INSERT INTO GIRIS VALUES (3, '2024-02-01 00:00:00')",
          "INSERT INTO GIRIS VALUES (4, '2024-02-15 10:00:00.000')",
          "INSERT INTO GIRIS VALUES (5, '2024-01-31 23:59:59.999')"});
    report->SetReportSql("SELECT ID, TS FROM GIRIS");
    prepared("[TS]\r\nCaption=Tarih\r\nTag=1\r\n");
    type(0, false, "15.02.2024");
    // Rows 1 and 2 are the same midnight stored with and without a time. Row 4, at 10:00 that day,
    // is not found.
    EXPECT_EQ(filteredRows(), 2) << frame->GetWhere().toStdString();
    type(0, false, "01.02.2024");
    type(0, true, "15.02.2024");
    // Rows 1, 2 and 3 match. Row 4 lies ten hours past the end and row 5 one millisecond before
    // the start.
    EXPECT_EQ(filteredRows(), 3) << "the range holds both of its days' midnights";

    db::Connection Server("Server");
    recordedSqlServer(Server);
    report->SetCnn(&Server);
    EXPECT_EQ(frame->GetWhere(), QStringLiteral("  ( 1=1  and (TS between '02.01.2024' and '02.15.2024') )"));
    type(0, true, "");
    EXPECT_EQ(frame->GetWhere(), QStringLiteral("  ( 1=1  and (TS = '02.01.2024') )"));
}

TEST_F(FrameFilterTest, ValuesNeverReachTheSqlRaw)
{
    prepared(TaggedDesign);
    choose(3, "Tutar");
    choose(4, "OTEL");
    type(0, false, "O'Neil');DROP TABLE SATIS;--");
    type(3, false, "12,5");
    // The typed quote is doubled, so the whole input stays one literal. The decimal comma of 12,5
    // becomes a point, and row 4, with OTEL chosen but no value, adds nothing.
    EXPECT_EQ(frame->GetWhere(),
              QStringLiteral("  ( 1=1  and (AD like 'O''Neil'');DROP TABLE SATIS;--')AND (TUTAR = 12.5) )"));
    EXPECT_EQ(filteredRows(), 0);
    EXPECT_EQ(count(*FSDM->DB, "SELECT * FROM SATIS"), 3);

    type(0, false, "");
    // The list is split at its comma before quoting: A' becomes 'A''' and the rest, parentheses
    // included, becomes one more literal.
    frame->txtOtelAdi->setText("A','B') OR (1=1");
    EXPECT_EQ(frame->GetWhere(),
              QStringLiteral("  ( 1=1 AND (TUTAR = 12.5) AND ( OTEL IN('A''','''B'') OR (1=1') ) )"));
    frame->txtOtelAdi->setText("A,B");
    EXPECT_TRUE(frame->GetWhere().endsWith("OTEL IN('A','B') ) )")) << "only a trailing comma is dropped";

    // The free condition is SQL by nature, so it is refused rather than quoted. In the entries
    // with [ ] or double quotes the apostrophe belongs to a name; a scan taking it for the start
    // of a string would read the semicolon after it as harmless text.
    for (const char* Refused :
         {"1=1; DELETE FROM SATIS", "1=1 -- x", "(1=1", "AD = 'x", "AD IN (SELECT AD FROM SATIS)",
          "1=1 DROP TABLE SATIS", "1=1 WAITFOR DELAY '0:0:5'", "[']=1;DROP TABLE T;--']",
          "x=[a'b]; DROP TABLE T --'", "\"'\" = 1; SHUTDOWN --'", "AD IN (select AD FROM SATIS)"}) {
        frame->txtEkKosul->setText(QString::fromUtf8(Refused));
        EXPECT_THROW(frame->GetWhere(), stop::SilentAbort) << Refused;
    }
    // The last refused text would throw by itself, so it must go before the number is tested.
    frame->txtEkKosul->clear();
    type(3, false, "on iki");
    EXPECT_THROW(frame->GetWhere(), stop::SilentAbort) << "a value that is not a number";
    EXPECT_TRUE(ui.messageTexts().last().contains("on iki"));
}

TEST_F(FrameFilterTest, LookupAndNumberEditorsKeepTheirValuesInsideTheSyntax)
{
    // Inserted before the frame is prepared, so that the lookup's query can list the name.
    exec({"INSERT INTO SATIS VALUES ('O''Neil', 4, '2024-02-04', 4.5, 'C', 0)"});
    prepared("[AD]\r\nTag=1\r\nAlternateCaption=SELECT DISTINCT AD FROM SATIS\r\n"
             "Properties=TcxLookupComboBoxProperties\r\nProperties.KeyFieldNames=AD\r\nProperties."
             "ListFieldNames=AD\r\n"
             "[ADET]\r\nTag=1\r\n");
    ASSERT_TRUE(qobject_cast<QComboBox*>(frame->RowEditor(0, false)));
    type(0, false, "O'Neil");
    // The editor holds the plain name; the quote is doubled when GetWhere writes it.
    EXPECT_EQ(TfrmFilter::FilterValueText(frame->RowEditor(0, false)), QStringLiteral("O'Neil"));
    type(1, false, "4 OR 1=1");
    EXPECT_TRUE(TfrmFilter::FilterValueText(frame->RowEditor(1, false)).isEmpty())
        << "a spin edit holds numbers only";
    type(1, false, "4");
    EXPECT_EQ(frame->GetWhere(), QStringLiteral("  ( 1=1  and (AD like 'O''Neil')AND (ADET = 4) )"));
    EXPECT_EQ(filteredRows(), 1);
}

// AKTIF is boolean: the row has a field and a value, yet GetWhere writes no condition for it.
TEST_F(FrameFilterTest, FieldsWithoutAConditionFormAddNothing)
{
    prepared();
    choose(0, "AKTIF");
    type(0, false, "1");
    EXPECT_EQ(frame->GetWhere(), QString());
}

// The two defaults are evaluated separately: the broken first one costs a single message, and the
// second still fills its editor.
TEST_F(FrameFilterTest, ADefaultThatDoesNotParseIsShownAndLeavesTheEditorEmpty)
{
    prepared("[AD]\r\nTag=1\r\nDefaultValue1=1 +* 'x'\r\nDefaultValue2='Z'\r\n");
    ASSERT_EQ(ui.messageTexts().size(), 1);
    EXPECT_TRUE(TfrmFilter::FilterValueText(frame->RowEditor(0, false)).isEmpty());
    EXPECT_EQ(TfrmFilter::FilterValueText(frame->RowEditor(0, true)), QStringLiteral("Z"));
}

TEST_F(FrameFilterTest, KeysStepDatesAndWalkTheReportsValues)
{
    prepared(TaggedDesign);
    type(2, false, "01.02.2024");
    QTest::keyClick(frame->RowEditor(2, false), Qt::Key_Up);
    EXPECT_EQ(TfrmFilter::FilterValueText(frame->RowEditor(2, false)), QStringLiteral("02.02.2024"));
    QTest::keyClick(frame->RowEditor(2, false), Qt::Key_Down);
    QTest::keyClick(frame->RowEditor(2, false), Qt::Key_Down);
    // FilterValueText gives month first. From 2 February two steps down cross the month's start to
    // 31 January, which shows that days are stepped, not months.
    EXPECT_EQ(TfrmFilter::FilterValueText(frame->RowEditor(2, false)), QStringLiteral("01.31.2024"));
    for (const auto Key : {Qt::Key_Up, Qt::Key_Down}) {
        type(2, false, "");
        QTest::keyClick(frame->RowEditor(2, false), Key);
        EXPECT_EQ(TfrmFilter::FilterValueText(frame->RowEditor(2, false)), QString())
            << "an empty editor stays empty";
    }

    choose(4, "OTEL");
    // Stepping dates has left the limit at 1. The first arrow key in a value editor raises it to
    // 50000, as walking the values needs the report's rows.
    EXPECT_EQ(frame->QRecordLimit(), 1);
    QWidget* Hotel = frame->RowEditor(4, false);
    QTest::keyClick(Hotel, Qt::Key_Down);
    EXPECT_EQ(frame->QRecordLimit(), 50000);
    EXPECT_EQ(TfrmFilter::FilterValueText(Hotel), QStringLiteral("A"));
    QTest::keyClick(Hotel, Qt::Key_Down);
    EXPECT_EQ(TfrmFilter::FilterValueText(Hotel), QStringLiteral("B"));
}

TEST_F(FrameFilterTest, SettingsMoveToAnotherFrame)
{
    prepared(TaggedDesign);
    type(2, false, "03.02.2024");
    frame->txtEkKosul->setText("ADET > 1");
    frame->txtOtelAdi->setText("A,");
    TfrmFilter Other;
    Other.PrepareFilter(report.get());
    // The other frame is prepared on the same report first, so its rows already have the fields
    // that the settings go into.
    Other.AssingSettings(frame.get());
    EXPECT_EQ(Other.GetWhere(), frame->GetWhere());
    frame->butOp1Click(frame->butOp[2]);
    EXPECT_EQ(frame->butOp[2]->text(), QStringLiteral("OR"));
    // Copies the row's first value, 3 February, into its last one.
    frame->BtnCopyClick(2);
    EXPECT_EQ(TfrmFilter::FilterValueText(frame->RowEditor(2, true)), QStringLiteral("02.03.2024"));
}

// PrepareFilter reports the error once and returns normally. The tagged fields and the A% default
// are then not applied, so GetWhere stays empty.
TEST_F(FrameFilterTest, AReportWhoseSqlFailsShowsTheErrorAndOffersNothing)
{
    report->SetReportSql("SELECT NOPE FROM SATIS");
    prepared(TaggedDesign);
    EXPECT_EQ(ui.messageTexts().size(), 1);
    EXPECT_EQ(frame->TableCB[0]->count(), 0);
    EXPECT_EQ(frame->GetWhere(), QString());
}

} // namespace
