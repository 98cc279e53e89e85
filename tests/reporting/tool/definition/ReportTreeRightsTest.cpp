/*
 * Checks which rows of the report tree a user group may see, where a rights row below 1 hides a
 * report or category together with what lies under it. The fixture cases store a small tree in the
 * setup database, add rights rows and read the answer back as a string of visible letters through
 * a fresh load. The row cases fill a TReportTreeRights by hand, without a database, to reach
 * loops, absent parents and different GUID spellings. The SQL Server case looks at the recorded
 * statement and its parameter instead of at rows.
 */
#include "reporting/ReportToolFixture.h"

#include "reporting/tool/definition/ReportTreeRights.h"

namespace {

// A chain of categories A > B > C > D > E (E a report) and a sibling F under A.
class ReportTreeRightsTest : public ReportToolFixture
{
protected:
    void SetUp() override
    {
        ReportToolFixture::SetUp();
        const char* const Rows[][3] = {{"1", "A", ""},  {"2", "B", "A"}, {"3", "C", "B"},
                                       {"4", "D", "C"}, {"5", "E", "D"}, {"6", "F", "A"}};
        // A has an empty parent text, which is bound as a NULL MASTERGUID and so makes it the top;
        // guid() needs at least one letter to work on.
        for (const auto& Row : Rows)
            FSDM->DBSetup->execute(
                "INSERT INTO RT_REPORTS (REPORTID, GUID, MASTERGUID, TITLE, MODULEID) VALUES (?, ?, ?, ?, 1)",
                {QString::fromLatin1(Row[0]).toInt(), guid(Row[1]),
                 *Row[2] ? QVariant(guid(Row[2])) : QVariant(), QString::fromLatin1(Row[1])});
    }
    static QString guid(const char* Letter)
    {
        // The letter is repeated eight times, so "B" gives {BBBBBBBB-0000-0000-0000-000000000000}.
        // Letters A to F are hex digits, which keeps the result a well-formed GUID.
        return QStringLiteral("{%1-0000-0000-0000-000000000000}").arg(QString(8, QLatin1Char(*Letter)));
    }
    void right(const QString& Group, int ReportId, int Rights)
    {
        FSDM->DBSetup->execute("INSERT INTO RT_USERRIGHTS (USERCODE, RIGHTS, REPORTID) VALUES (?, ?, ?)",
                               {Group, Rights, ReportId});
    }
    QString visible(const QString& Group)
    {
        // Loaded anew on each call, so rights rows inserted or deleted since the last call count.
        const TReportTreeRights Rights = TReportTreeRights::Load(*FSDM->DBSetup, "DIVEROVIVI", Group);
        QString Letters;
        for (const char* Letter : {"A", "B", "C", "D", "E", "F"})
            if (Rights.IsVisible(guid(Letter))) Letters += QLatin1String(Letter);
        return Letters;
    }
};

TEST_F(ReportTreeRightsTest, AHiddenRowHidesItsDescendantsAtEveryDepth)
{
    struct
    {
        const char* Name;
        // The REPORTID that gets a rights row of 0. With 2, B is hidden and takes C, D and E
        // along, which leaves "AF".
        int HiddenId;
        const char* Visible;
    } Cases[] = {
        {"top category", 1, ""}, {"depth 1", 2, "AF"},       {"depth 2", 3, "ABF"},
        {"depth 3", 4, "ABCF"},  {"the report", 5, "ABCDF"}, {"a leaf sibling", 6, "ABCDE"},
    };
    for (const auto& Case : Cases) {
        // Without this the row of the previous case would keep its node hidden too.
        FSDM->DBSetup->execute("DELETE FROM RT_USERRIGHTS");
        right("MUHASEBE", Case.HiddenId, 0);
        EXPECT_EQ(visible("MUHASEBE"), QLatin1String(Case.Visible)) << Case.Name;
    }
}

TEST_F(ReportTreeRightsTest, OnlyTheGroupsRowsBelowOneHide)
{
    // A right of 1 hides nothing, while 0 and -1 are both below the limit. The groups share the
    // table, so this also shows that one group's rows leave another's view alone.
    right("MUHASEBE", 2, 1);
    right("ON BURO", 2, 0);
    right("O'NEIL", 3, -1);
    EXPECT_EQ(visible("MUHASEBE"), "ABCDEF");
    EXPECT_EQ(visible("ON BURO"), "AF");
    EXPECT_EQ(visible("O'NEIL"), "ABF") << "the group code is bound, not spliced";
    EXPECT_EQ(visible(""), "ABCDEF");
}

TEST(ReportTreeRightsRows, MissingParentsLoopsAndGuidForms)
{
    TReportTreeRights Rights;
    Rights.AddRow("{aaaaaaaa-0000-0000-0000-000000000000}", "{99999999-0000-0000-0000-000000000000}", false);
    // X and Y are each other's parent and neither is hidden, so the walk upwards has to stop by
    // itself and answer visible.
    Rights.AddRow("X", "Y", false);
    Rights.AddRow("Y", "X", false);
    // P is not hidden itself, but its parent Q is, and the walk finds that before the loop closes.
    Rights.AddRow("P", "Q", false);
    Rights.AddRow("Q", "P", true);
    EXPECT_TRUE(Rights.IsVisible("AAAAAAAA-0000-0000-0000-000000000000")) << "a missing parent is the top";
    EXPECT_TRUE(Rights.IsVisible("x")) << "a loop ends the walk";
    EXPECT_FALSE(Rights.IsVisible("P"));
    EXPECT_TRUE(Rights.IsVisible("{BBBBBBBB-0000-0000-0000-000000000000}")) << "unknown rows carry no rights";
    EXPECT_EQ(Rights.RowCount(), 5);
}

TEST(ReportTreeRightsRows, AGuidIsTheSameRowInEveryTextForm)
{
    // Case, braces and surrounding blanks make no difference to a GUID, but one changed digit does
    // (the last F against E). Text that is no GUID, such as the one made of G, still matches in
    // another case.
    struct
    {
        const char* Hidden;
        const char* Asked;
        bool Visible;
    } Cases[] = {
        {"{0123ABCD-89ab-CDEF-0123-456789ABCDEF}", "0123abcd-89ab-cdef-0123-456789abcdef", false},
        {"{0123ABCD-89ab-CDEF-0123-456789ABCDEF}", " {0123ABCD-89AB-CDEF-0123-456789ABCDEF} ", false},
        {"{0123ABCD-89ab-CDEF-0123-456789ABCDEF}", "{0123ABCD-89AB-CDEF-0123-456789ABCDEE}", true},
        {"{GGGGGGGG-0000-0000-0000-000000000000}", "{gggggggg-0000-0000-0000-000000000000}", false},
        {"{0123ABCD+89AB-CDEF-0123-456789ABCDEF}", "{0123ABCD-89AB-CDEF-0123-456789ABCDEF}", true},
        {"{00000000-0000-0000-0000-000000000000}", "00000000-0000-0000-0000-000000000000", true},
        {"{00000000-0000-0000-0000-000000000000}", "{00000000-0000-0000-0000-000000000000}", false},
    };
    for (const auto& Case : Cases) {
        TReportTreeRights Rights;
        Rights.AddRow(Case.Hidden, "", true);
        EXPECT_EQ(Rights.IsVisible(Case.Asked), Case.Visible) << Case.Hidden << " asked as " << Case.Asked;
    }
}

TEST_F(ReportTreeRightsTest, TheTablesAreNamedByDatabaseOnSqlServer)
{
    db::Connection Server("Recorded");
    db::RecordingBackend& Recording = recordedSqlServer(Server);
    TReportTreeRights::Load(Server, "STD_REPORTS", "G1");
    ASSERT_EQ(Recording.statements().size(), 1);
    // The two dots leave the schema out, so SQL Server takes the default one in the named
    // database.
    EXPECT_EQ(Recording.statements()[0],
              "SELECT R.[GUID], R.MASTERGUID, CASE WHEN R.REPORTID IN (SELECT UR.REPORTID FROM "
              "STD_REPORTS..RT_USERRIGHTS UR WHERE UR.USERCODE = ? AND UR.RIGHTS < 1) THEN 1 ELSE 0 END AS "
              "HIDDEN FROM STD_REPORTS..RT_REPORTS R");
    EXPECT_EQ(Recording.parameters()[0], QVariantList{"G1"});
}

} // namespace
