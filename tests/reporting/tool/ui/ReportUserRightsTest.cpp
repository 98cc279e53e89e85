/*
 * Checks the rights rows of reports: the statement that adds a row for each user group, the report
 * id read from a filter text, and the form that edits the rows. The fixture puts users into USER
 * through the main connection, while the rights are counted through the setup connection, so the
 * form has to bring both together.
 */
#include "reporting/ReportToolFixture.h"

#include "core/data/DDSet.h"
#include "core/schema/DMSetupTablo.h"
#include "core/schema/FrameworkTables.h"
#include "reporting/tool/ui/ReportUserRights.h"

namespace {

class ReportUserRightsTest : public ReportToolFixture
{
protected:
    void SetUp() override
    {
        ReportToolFixture::SetUp();
        // Two rows have YGRUBU 1 and are groups, the third is a plain user; the counts of 2 and 3
        // below rest on this.
        CreateTableIfMissing(*FindFrameworkTable(TFrameworkTableSet::Std, "USER"), FSDM->DB);
        exec({"INSERT INTO [USER] (KODU, ADI, YGRUBU) VALUES ('G1', 'Grup Bir', 1)",
              "INSERT INTO [USER] (KODU, ADI, YGRUBU) VALUES ('G2', 'Grup İki', 1)",
              "INSERT INTO [USER] (KODU, ADI, YGRUBU) VALUES ('ALI', 'Ali', 0)"});
    }
};

TEST(ReportUserRightsSql, TheAddGroupsStatementAndTheIdFromTheFilter)
{
    EXPECT_EQ(TFReportUserRights::AddGroupsSql(12),
              QStringLiteral(
                  "INSERT INTO DIVEROVIVI..RT_USERRIGHTS (USERCODE,RIGHTS,REPORTID) SELECT KODU,1,12 FROM "
                  "[USER] WHERE ISNULL(YGRUBU,0)=1  AND KODU NOT IN(SELECT DISTINCT ISNULL(USERCODE,'') "
                  "FROM DIVEROVIVI..RT_USERRIGHTS WHERE REPORTID=12)"));
    struct
    {
        const char* Filter;
        int Id;
    } Cases[] = {{"REPORTID=012", 12},   {"REPORTID=0", 0},   {"REPORTID=07 AND USERCODE='X'", 7},
                 {"REPORTID=1;DROP", 1}, {"REPORTID=abc", 0}, {"", 0}};
    // The digits after REPORTID= are read up to the first other character: 012 gives 12 and
    // "1;DROP" gives 1. Without digits the id is 0.
    for (const auto& Case : Cases)
        EXPECT_EQ(TFReportUserRights::ReportIdFromFilter(QString::fromUtf8(Case.Filter)), Case.Id)
            << Case.Filter;
}

// Id 0 means no report is chosen, so nothing is written. For id 5 the first click adds one row per
// group, and the second finds both codes present through NOT IN.
TEST_F(ReportUserRightsTest, AddingGroupsTwiceAddsRowsOnce)
{
    TFReportUserRights Form;
    Form.dxBarButton1Click();
    EXPECT_EQ(ui.messageTexts().size(), 1) << "report id 0 is refused";
    EXPECT_EQ(count(*FSDM->DBSetup, "SELECT * FROM RT_USERRIGHTS"), 0);
    Form.SetReportId(5);
    Form.dxBarButton1Click();
    Form.dxBarButton1Click();
    EXPECT_EQ(count(*FSDM->DBSetup, "SELECT * FROM RT_USERRIGHTS WHERE REPORTID=5 AND RIGHTS=1"), 2);
    EXPECT_EQ(count(*FSDM->DBSetup, "SELECT * FROM RT_USERRIGHTS"), 2);
    EXPECT_TRUE(Form.tDBG->isActive());
}

TEST_F(ReportUserRightsTest, NamesAreLookedUpAndRightsAreNeverNull)
{
    FSDM->DBSetup->execute("INSERT INTO RT_REPORTS (GUID, TITLE) VALUES ('{A}', 'Satış Raporu')");
    const int Id = value(*FSDM->DBSetup, "SELECT REPORTID FROM RT_REPORTS").toInt();
    FSDM->DBSetup->execute(
        QStringLiteral("INSERT INTO RT_USERRIGHTS (USERCODE, RIGHTS, REPORTID) VALUES ('G2', 1, %1)")
            .arg(Id));
    TFReportUserRights Form;
    Form.tDBG->open();
    EXPECT_EQ(Form.tDBG->fieldByName("RAPORADI").displayTextAt(0), QStringLiteral("Satış Raporu"));
    EXPECT_EQ(Form.tDBG->fieldByName("USERGNAME").displayTextAt(0), QStringLiteral("Grup İki"));
    Form.tDBG->append();
    Form.tDBG->fieldByName("USERCODE").setValue("G1");
    // Rights are cleared on purpose before posting; the form must fill in a value itself.
    Form.tDBG->fieldByName("RIGHTS").clear();
    Form.tDBG->post();
    EXPECT_EQ(count(*FSDM->DBSetup, "SELECT * FROM RT_USERRIGHTS WHERE RIGHTS IS NULL"), 0);

    // Opening the list narrows the shared tUser data set, so closing it has to bring the third row
    // back.
    Form.DBGUSERGNAMEPropertiesInitPopup();
    EXPECT_EQ(FSDM->tUser->recordCount(), 2) << "groups only while the list is open";
    Form.DBGUSERGNAMEPropertiesCloseUp();
    EXPECT_EQ(FSDM->tUser->recordCount(), 3);
}

} // namespace
