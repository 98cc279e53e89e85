/*
 * Drives the rights editor through the form router and checks which USERD rows it writes, how its
 * grid moves and shows flags, and when changed rights take effect. SetUp seeds two groups and one
 * plain user, openEditor opens the form filtered to one caption, and rights() reads the table back
 * as short strings so that a test compares whole rows at once. Confirmation answers must be queued
 * in uiDouble before GruplarEkle1Click, and a modal callback must be registered before
 * ShowRightsEditor blocks.
 */
#include "RouterFixture.h"

#include "core/data/SDM.h"
#include "core/desktop/FormRouter.h"
#include "forms/base/FormFactory.h"
#include "forms/rights/YetkiTDev.h"
#include "platform/db/backends/RecordingBackend.h"
#include "platform/grid/view/GridTableView.h"

#include <QTableView>

namespace {

// Adding groups writes rows under this caption and under the same text with " Menu" appended, so
// two groups give four rows.
const QString Caption = QStringLiteral("Misafir Listesi");

class YetkiTDevTest : public RouterFixture
{
protected:
    void SetUp() override
    {
        RouterFixture::SetUp();
        RegisterWindowClass<TFYetkiTDev>(QStringLiteral("TFYetkiTDev"));
        // MUTFAK (level 2) and ONBURO (level 4) have a non-zero YGRUBU and count as groups; ALI
        // has 0 and must get no USERD row in spite of level 5.
        FSDM->DB->execute("INSERT INTO [USER] (KODU,ADI,YETKISI,YGRUBU,SIFRESI) VALUES "
                          "('MUTFAK','Mutfak',2,1,'gizli'),('ONBURO','Ön Büro',4,1,'gizli'),"
                          "('ALI','Ali',5,0,'gizli')");
        RightsFormCaption = Caption;
    }

    TFYetkiTDev* openEditor()
    {
        QWidget* form = nullptr;
        OpenForm(QStringLiteral("TFYetkiTDev"), form, 0, nullptr, false, RightsEditorFilter(Caption));
        // The static_cast checks nothing; it holds because SetUp registered this very class under
        // the name opened here.
        return static_cast<TFYetkiTDev*>(form);
    }

    // USERD rows as "KODU|FORM|LISTE..RAPOR" by KODU and FORM.
    QStringList rights()
    {
        QStringList rows;
        for (const QVariantList& row :
             FSDM->DB
                 ->query("SELECT KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,RAPOR FROM USERD "
                         "ORDER BY KODU,FORM")
                 .rows) {
            QString text = row[0].toString() + u'|' + row[1].toString() + u'|';
            // Columns 0 and 1 are the key. From 2 on, each flag becomes one digit in SELECT order,
            // and NULL reads as 0.
            for (int i = 2; i < row.size(); ++i)
                text += row[i].toBool() ? u'1' : u'0';
            rows << text;
        }
        return rows;
    }
};

// Level 2 traced through the thresholds: LISTE needs 1 and EKLE 2, so both are 1; YENILE and
// COGALT need 3 and SIL 4, so they are 0; SEC, YAZDIR, DETAY and RAPOR are granted at any level,
// which gives 110010111. The second click adds nothing, because groups that already have a row for
// the FORM are left out.
TEST_F(YetkiTDevTest, AddingGroupsTwiceGivesOneRowPerGroupWithRightsByLevel)
{
    TFYetkiTDev* editor = openEditor();
    EXPECT_EQ(editor->HeaderPanel->text(), "Misafir Listesi Yetkileri");
    uiDouble.answerYes().answerYes();
    editor->GruplarEkle1Click();
    editor->GruplarEkle1Click();
    EXPECT_EQ(rights(),
              QStringList({"MUTFAK|Misafir Listesi|110010111", "MUTFAK|Misafir Listesi Menu|110010111",
                           "ONBURO|Misafir Listesi|111111111", "ONBURO|Misafir Listesi Menu|111111111"}));
    EXPECT_EQ(editor->tDBG->recordCount(), 4);
    ASSERT_TRUE(editor->tDBG->locate("KODU", {"ONBURO"}));
    // recNo() counts from 1 and valueAt() from 0, hence the subtraction.
    EXPECT_EQ(editor->tDBG->fieldByName("ADI").valueAt(editor->tDBG->recNo() - 1).toString(), "Ön Büro");
    EXPECT_EQ(editor->tUSER->findField("SIFRESI"), nullptr);
}

TEST_F(YetkiTDevTest, AddGroupsStatementsOnSqlServerAreTheSuiteText)
{
    TFYetkiTDev* editor = openEditor();
    // The recorder takes over after the form is open, so the form itself still loads from the
    // seeded tables.
    db::RecordingBackend& recording = recordSqlServer();
    uiDouble.answerYes();
    editor->GruplarEkle1Click();
    // %1 stands in two places, and QString::arg replaces both with the same caption.
    const QString insert =
        "INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,RAPOR)  SELECT KODU,'%1',"
        "CASE WHEN YETKISI>=1 THEN 1 ELSE 0 END, CASE WHEN YETKISI>=2 THEN 1 ELSE 0 END, CASE WHEN "
        "YETKISI>=3 "
        "THEN 1 ELSE 0 END, CASE WHEN YETKISI>=4 THEN 1 ELSE 0 END,1,CASE WHEN YETKISI>=3 THEN 1 ELSE 0 END,"
        "1,1,1 FROM [USER] WHERE ISNULL(YGRUBU,0)<>0 AND  KODU NOT IN (SELECT KODU FROM USERD WHERE "
        "FORM='%1')";
    const QStringList statements = recording.statements();
    EXPECT_TRUE(statements.contains(insert.arg(Caption)));
    EXPECT_TRUE(statements.contains(insert.arg(Caption + " Menu")));
}

TEST_F(YetkiTDevTest, WholeRowActionsWalkDownAndStayOnTheLastRow)
{
    TFYetkiTDev* editor = openEditor();
    // USERD is still empty here, so the whole-row actions have no row to work on and must raise.
    EXPECT_THROW(editor->HepsiniVer1Click(), std::runtime_error);
    try {
        editor->mYetkileriAl1Click();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Önce Grup ve Kullaıcıları Ekleyiniz...");
    }
    uiDouble.answerYes();
    editor->GruplarEkle1Click();
    // The action clears the current row and steps down: row 1 is cleared and the cursor lands on
    // 2. From row 4 there is no further row, so the second call clears the same one again, and
    // rows 2 and 3 keep their rights.
    editor->tDBG->first();
    editor->mYetkileriAl1Click();
    EXPECT_EQ(editor->tDBG->recNo(), 2);
    editor->tDBG->last();
    editor->mYetkileriAl1Click();
    editor->mYetkileriAl1Click();
    EXPECT_EQ(editor->tDBG->recNo(), 4);
    EXPECT_EQ(rights(),
              QStringList({"MUTFAK|Misafir Listesi|000000000", "MUTFAK|Misafir Listesi Menu|110010111",
                           "ONBURO|Misafir Listesi|111111111", "ONBURO|Misafir Listesi Menu|000000000"}));
}

TEST_F(YetkiTDevTest, ANewRowBelongsToTheEditedCaption)
{
    TFYetkiTDev* editor = openEditor();
    editor->tDBG->append();
    EXPECT_EQ(editor->tDBG->fieldByName("FORM").asString(), Caption);
    editor->tDBG->cancel();
}

TEST_F(YetkiTDevTest, ClosingTheEditorEmptiesTheRightsCache)
{
    logInWithRights("MUTFAK", QStringLiteral("Yetki Tanımlama"), "LISTE,YENILE");
    FSDM->DB->execute("INSERT INTO USERD (KODU,FORM,LISTE) VALUES ('MUTFAK',?,1)", {Caption});
    // This lookup also fills the rights cache; without it the last check could pass even if
    // closing the editor left the cache alone.
    EXPECT_FALSE(HasRight("MUTFAK", Caption, "2"));
    // ShowRightsEditor does not return until the dialog is closed, so the clicks have to be queued
    // beforehand.
    testsupport::onNextModal([](QWidget* modal) {
        auto* editor = qobject_cast<TFYetkiTDev*>(modal);
        ASSERT_NE(editor, nullptr);
        editor->HepsiniVer1Click();
        editor->close();
    });
    ShowRightsEditor(nullptr, Caption, RightsEditorFilter(Caption));
    EXPECT_TRUE(HasRight("MUTFAK", Caption, "2"));
}

} // namespace

TEST_F(YetkiTDevTest, RightsShowAsCheckBoxes)
{
    TFYetkiTDev* editor = openEditor();
    uiDouble.answerYes();
    editor->GruplarEkle1Click();
    auto* view = editor->findChild<grid::GridTableView*>();
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->tableView()->model();
    const int liste = view->columns().indexOf(view->columns().byFieldName("LISTE"));
    ASSERT_GE(liste, 0);
    ASSERT_GT(model->rowCount(), 0);
    const QModelIndex cell = model->index(0, liste);
    // A flag cell gives the view no text, just a check state. Row 0 is checked because both groups
    // reach the level 1 that LISTE needs.
    EXPECT_EQ(model->data(cell, Qt::DisplayRole), QVariant());
    EXPECT_EQ(model->data(cell, Qt::CheckStateRole).toInt(), Qt::Checked);
}
