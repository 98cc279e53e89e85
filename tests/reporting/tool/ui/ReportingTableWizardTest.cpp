/*
 * Drives the wizard that turns a table, ticked fields and sort choices into a SELECT text.
 * Choosing a table fills the tick list and the sort boxes, ticking fills the list of visible
 * fields, and BuildSelectSql puts the text together from these. The tests work directly on the
 * widgets and actions, so the signal handling between them is covered as well. The catalogue query
 * is checked against a recorded SQL Server connection, and the rest runs on the fixture's
 * database.
 */
#include "reporting/ReportToolFixture.h"

#include "platform/db/backends/RecordingBackend.h"
#include "reporting/tool/ui/ReportingTableWizard.h"
#include "support/ModalDriver.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>

namespace {

class ReportingTableWizardTest : public ReportToolFixture
{
protected:
    void SetUp() override
    {
        ReportToolFixture::SetUp();
        // AUTOINCREMENT makes SQLite create its own sqlite_sequence table, which gives the list
        // test a system table to leave out. The space and the Turkish letters in the third table
        // serve the quoting test.
        exec({"CREATE TABLE CARI (KOD NVARCHAR(10), AD NVARCHAR(30), BAKIYE FLOAT)",
              "CREATE TABLE STOK (KOD NVARCHAR(10), AD NVARCHAR(30), FIYAT FLOAT)",
              "CREATE TABLE \"CARI HAREKET\" (ID INTEGER PRIMARY KEY AUTOINCREMENT, \"İŞLEM TÜRÜ\" "
              "NVARCHAR(10))",
              "CREATE VIEW V_CARI AS SELECT KOD, AD FROM CARI"});
        wizard = std::make_unique<TFReportingTableWizard>(FSDM->DB);
        wizard->RefreshTableList();
    }
    void TearDown() override
    {
        // The wizard holds the connection, so it goes before the base tear-down.
        wizard.reset();
        ReportToolFixture::TearDown();
    }
    void chooseTable(const QString& Name) { wizard->txtTables->setCurrentText(Name); }
    // Ticks through the check box, as a click does.
    void tick(const QString& Item, bool On = true)
    {
        // Exact matching keeps AD from also finding longer names. A failed ASSERT leaves this
        // helper only, and the calling test goes on.
        const QList<QListWidgetItem*> Found = wizard->lstFields->findItems(Item, Qt::MatchExactly);
        ASSERT_EQ(Found.size(), 1) << Item.toStdString();
        Found.first()->setCheckState(On ? Qt::Checked : Qt::Unchecked);
    }
    QStringList fieldItems() const
    {
        QStringList Items;
        for (int I = 0; I < wizard->lstFields->count(); ++I)
            Items << wizard->lstFields->item(I)->text();
        return Items;
    }

    std::unique_ptr<TFReportingTableWizard> wizard;
};

TEST_F(ReportingTableWizardTest, TablesAndViewsWithoutSystemTables)
{
    QStringList Names;
    for (int I = 0; I < wizard->txtTables->count(); ++I)
        Names << wizard->txtTables->itemText(I);
    EXPECT_TRUE(Names.contains("CARI") && Names.contains("STOK") && Names.contains("V_CARI") &&
                Names.contains("CARI HAREKET"))
        << Names.join(',').toStdString();
    EXPECT_FALSE(Names.contains("sqlite_sequence"));
    // CONFIG is not created in this class but comes with the base set-up; it counts as an ordinary
    // table.
    EXPECT_TRUE(Names.contains("CONFIG"));
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Tablo/View Seç"));
}

TEST_F(ReportingTableWizardTest, CariWithKodAdSortedByAdByteForByte)
{
    chooseTable("CARI");
    // The tick list is sorted by name below the entry for all fields, while repFieldList keeps the
    // order of the table's columns.
    EXPECT_EQ(fieldItems(), (QStringList{"* (Tümü)", "AD", "BAKIYE", "KOD"}));
    EXPECT_EQ(wizard->repFieldList, (QStringList{"KOD", "AD", "BAKIYE"}));
    tick("KOD");
    tick("AD");
    wizard->txtSort[0]->setCurrentText("AD");
    // The line breaks in the text are lone carriage returns. The field line is five spaces, the
    // list and two spaces, and the fields are not in the tick list's sorted order.
    EXPECT_EQ(wizard->BuildSelectSql(),
              QStringLiteral("SELECT TOP 100 PERCENT \r     KOD,AD  \rFROM CARI\rORDER BY AD"));
    // and the text runs on this database
    EXPECT_NO_THROW(FSDM->DB->query(wizard->BuildSelectSql()));
}

TEST_F(ReportingTableWizardTest, AllThenAFieldKeepsTheFieldOnce)
{
    chooseTable("CARI");
    tick("* (Tümü)");
    EXPECT_EQ(wizard->VisibleFields(), (QStringList{"KOD", "AD", "BAKIYE"}));
    // Row 0 is the entry for all fields, so row 1 is AD. The single fields are disabled while all
    // are taken.
    EXPECT_FALSE(wizard->lstFields->item(1)->flags() & Qt::ItemIsEnabled);
    // The check state can still be set from code on a disabled item. The tick must be remembered
    // without adding AD a second time, and it decides what is left once the entry for all is
    // unticked.
    tick("AD");
    EXPECT_EQ(wizard->VisibleFields(), (QStringList{"KOD", "AD", "BAKIYE"}));
    wizard->lstVisibleFlds->setCurrentRow(1);
    EXPECT_FALSE(wizard->ARemove->isEnabled()) << "nothing is removed while all fields are ticked";
    tick("* (Tümü)", false);
    EXPECT_EQ(wizard->VisibleFields(), QStringList{"AD"});
    EXPECT_TRUE(wizard->lstFields->item(1)->flags() & Qt::ItemIsEnabled);
    tick("AD", false);
    EXPECT_TRUE(wizard->VisibleFields().isEmpty());
    // With no field ticked the middle line is just its five leading and two trailing spaces.
    EXPECT_EQ(wizard->BuildSelectSql(), QStringLiteral("SELECT TOP 100 PERCENT \r       \rFROM CARI"));
}

// The characters # and ( come before * in ASCII, so a plain sort would push the entry for all
// fields to third place, and code that takes row 0 for it would then treat #NO as all fields.
TEST_F(ReportingTableWizardTest, AllStaysFirstBeforeFieldsThatSortAheadOfIt)
{
    FSDM->DB->execute("CREATE TABLE ODA (\"(X)\" NVARCHAR(5), AD NVARCHAR(10), \"#NO\" INTEGER)");
    wizard->RefreshTableList();
    chooseTable("ODA");
    EXPECT_EQ(fieldItems(), (QStringList{"* (Tümü)", "#NO", "(X)", "AD"}));
    tick("#NO");
    EXPECT_EQ(wizard->VisibleFields(), QStringList{"#NO"}) << "a field, not all of them";
    EXPECT_TRUE(wizard->lstFields->item(2)->flags() & Qt::ItemIsEnabled);
    tick("* (Tümü)");
    EXPECT_EQ(wizard->VisibleFields(), (QStringList{"(X)", "AD", "#NO"})) << "in the catalogue's order";
    EXPECT_FALSE(wizard->lstFields->item(1)->flags() & Qt::ItemIsEnabled);
    tick("* (Tümü)", false);
    // The tick made on #NO before choosing all fields survives, so that field alone comes back.
    EXPECT_EQ(wizard->VisibleFields(), QStringList{"#NO"});
    tick("#NO", false);
    tick("(X)");
    EXPECT_EQ(wizard->VisibleFields(), QStringList{"(X)"});
    wizard->lstVisibleFlds->setCurrentRow(0);
    EXPECT_TRUE(wizard->ARemove->isEnabled());
}

TEST_F(ReportingTableWizardTest, MovingAndRemovingChosenFields)
{
    chooseTable("CARI");
    for (const char* Field : {"KOD", "AD", "BAKIYE"})
        tick(Field);
    wizard->lstVisibleFlds->setCurrentRow(0);
    EXPECT_FALSE(wizard->AUp->isEnabled());
    // KOD goes from row 0 to 1 and the selection goes with it, so the next Down moves KOD again,
    // to the last row, where Down is disabled. Up brings it back to row 1, and Remove takes it
    // out.
    wizard->ADown->trigger();
    EXPECT_EQ(wizard->VisibleFields(), (QStringList{"AD", "KOD", "BAKIYE"}));
    EXPECT_EQ(wizard->lstVisibleFlds->currentRow(), 1);
    wizard->ADown->trigger();
    EXPECT_FALSE(wizard->ADown->isEnabled());
    wizard->AUp->trigger();
    wizard->ARemove->trigger();
    EXPECT_EQ(wizard->VisibleFields(), (QStringList{"AD", "BAKIYE"}));
    // Removing a chosen field must also clear its tick, or the two lists would disagree.
    EXPECT_EQ(wizard->lstFields->findItems("KOD", Qt::MatchExactly).first()->checkState(), Qt::Unchecked);
}

TEST_F(ReportingTableWizardTest, ChangingTheTableEmptiesChoicesItLacks)
{
    chooseTable("CARI");
    tick("KOD");
    wizard->txtSort[0]->setCurrentText("AD");
    wizard->txtSort[1]->setCurrentText("BAKIYE");
    chooseTable("STOK");
    EXPECT_TRUE(wizard->VisibleFields().isEmpty());
    EXPECT_EQ(fieldItems(), (QStringList{"* (Tümü)", "AD", "FIYAT", "KOD"}));
    // STOK also has an AD column, so that sort choice stays; BAKIYE is missing there and is
    // emptied.
    EXPECT_EQ(wizard->txtSort[0]->currentText(), "AD");
    EXPECT_EQ(wizard->txtSort[1]->currentText(), "");
    // The box takes a name that is not in its list. Without such a table there are no fields, and
    // even the sort choice that survived before is emptied.
    chooseTable("YOK_BOYLE");
    EXPECT_TRUE(fieldItems().isEmpty());
    EXPECT_EQ(wizard->txtSort[0]->currentText(), "");
    FSDM->DB->execute("DROP TABLE STOK");
    // The name list still holds STOK after the drop, so the name can be chosen; the refresh is
    // what notices that the table is gone.
    chooseTable("STOK");
    wizard->RefreshTableList();
    EXPECT_EQ(wizard->txtTables->currentText(), "") << "a table that is gone is emptied";
}

TEST_F(ReportingTableWizardTest, NamesThatNeedQuotingAndBrackets)
{
    struct Case
    {
        QStringList entries;
        QString text;
    };
    // A space, a comma or a double quote makes an entry quoted, and an inner quote is doubled: C"D
    // becomes "C""D". Underscores and Turkish letters need no quotes.
    const Case Cases[] = {{{"KOD", "AD"}, "KOD,AD"},
                          {{"ADI SOYADI"}, "\"ADI SOYADI\""},
                          {{"A,B", "C\"D"}, "\"A,B\",\"C\"\"D\""},
                          {{"İŞLEM_TÜRÜ"}, "İŞLEM_TÜRÜ"}};
    for (const Case& C : Cases)
        EXPECT_EQ(TFReportingTableWizard::CommaText(C.entries), C.text) << C.text.toStdString();
    EXPECT_EQ(TFReportingTableWizard::SqlName("CARI"), "CARI");
    EXPECT_EQ(TFReportingTableWizard::SqlName("CARİ_HESAP"), "CARİ_HESAP");
    EXPECT_EQ(TFReportingTableWizard::SqlName("CARI HAREKET"), "[CARI HAREKET]");
    // A reserved word needs brackets although its letters are plain, and a closing bracket inside
    // a name is doubled.
    EXPECT_EQ(TFReportingTableWizard::SqlName("ORDER"), "[ORDER]");
    EXPECT_EQ(TFReportingTableWizard::SqlName("A]B"), "[A]]B]");

    chooseTable("CARI HAREKET");
    EXPECT_EQ(fieldItems(), (QStringList{"* (Tümü)", "ID", "İŞLEM TÜRÜ"}));
    tick("İŞLEM TÜRÜ");
    const QString Sql = wizard->BuildSelectSql();
    // The two rules meet in one statement: the field follows CommaText and gets double quotes, the
    // table follows SqlName and gets brackets.
    EXPECT_EQ(Sql, QStringLiteral("SELECT TOP 100 PERCENT \r     \"İŞLEM TÜRÜ\"  \rFROM [CARI HAREKET]"));
    EXPECT_NO_THROW(FSDM->DB->query(Sql));
}

TEST_F(ReportingTableWizardTest, TheCatalogueQueryOnSqlServer)
{
    db::Connection Recorded("RecordedWizard");
    db::RecordingBackend& Backend = recordedSqlServer(Recorded);
    TFReportingTableWizard OnServer(&Recorded);
    OnServer.RefreshTableList();
    // One statement in total also shows that constructing the wizard sends nothing by itself.
    ASSERT_EQ(Backend.statements().size(), 1);
    EXPECT_EQ(
        Backend.statements().first(),
        "SELECT name AS NAME FROM sys.objects WHERE type IN ('U','V') AND is_ms_shipped=0 ORDER BY name");
}

TEST_F(ReportingTableWizardTest, ShowWizardGivesTheTextOnOkOnly)
{
    QString Sql = QStringLiteral("eski");
    // The handler has to be set before ShowWizard, which does not return until the modal window is
    // closed.
    testsupport::onNextModal([](QWidget* Modal) {
        auto* Wizard = static_cast<TFReportingTableWizard*>(Modal);
        Wizard->txtTables->setCurrentText("STOK");
        Wizard->btnCancel->click();
    });
    TFReportingTableWizard::ShowWizard(FSDM->DB, Sql);
    // Cancel must leave the caller's text untouched, even though a table was chosen.
    EXPECT_EQ(Sql, "eski");
    testsupport::onNextModal([](QWidget* Modal) {
        auto* Wizard = static_cast<TFReportingTableWizard*>(Modal);
        Wizard->txtTables->setCurrentText("STOK");
        Wizard->btnOk->click();
    });
    TFReportingTableWizard::ShowWizard(FSDM->DB, Sql);
    EXPECT_EQ(Sql, QStringLiteral("SELECT TOP 100 PERCENT \r       \rFROM STOK"));
}

} // namespace
