/*
 * Drives the record commands of a list form, from copying and deleting to history and documents,
 * and checks the database, the dataset state and the texts shown to the user. The list tests open
 * a TFTList on table T, which starts with five rows, and call the command's method directly.
 * Answers for uiDouble and handlers for modal windows are set before the command runs, because it
 * asks while it is still running. The rules for copying and for delete errors are tested without a
 * list, from tables of cases.
 */
#include "RecordActionsFixture.h"

#include "core/data/SDM.h"
#include "core/settings/ConfigCache.h"
#include "core/state/ProgramGlobals.h"
#include "forms/base/FormFactory.h"
#include "forms/dialogs/LCSecim.h"
#include "forms/documents/StdBelge.h"
#include "forms/list/RecordCopy.h"
#include "forms/list/RecordDelete.h"
#include "forms/logs/Log.h"
#include "platform/db/DbError.h"
#include "platform/stop/SilentAbort.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <functional>

using testsupport::flushDeferredDeletes;
using testsupport::onNextModal;

namespace {

class RecordActionsTest : public RecordActionsFixture
{
};

// ---- copy -----------------------------------------------------------------------------------------

struct CopyCase
{
    const char* name;
    TRecordCopyOptions options;
    const char* qnvProgram;
    const char* copied; // "KAYITID,FIYAT_OTOID,ID,ADI,DURUM"
};

class RecordCopyTest : public RouterFixture, public testing::WithParamInterface<CopyCase>
{
};

TEST_P(RecordCopyTest, CopiesTheFieldsTheRulesAllow)
{
    const CopyCase& c = GetParam();
    ProgramName = QString::fromLatin1(c.qnvProgram);
    FSDM->DB->execute("CREATE TABLE C (KAYITID INT PRIMARY KEY, FIYAT_OTOID INT, ID INT, ADI NVARCHAR(20), "
                      "DURUM INT)");
    // No column is null in the source row, so a field that is null after the copy was left out by
    // a rule.
    FSDM->DB->execute("INSERT INTO C VALUES (7, 8, 9, 'Ali', 3)");
    db::Dataset c1(QStringLiteral("c1"));
    c1.setConnection(FSDM->DB);
    c1.setSql(QStringLiteral("SELECT * FROM C"));
    c1.open();
    ASSERT_TRUE(CopyCurrentRecord(c1, c.options));
    // The copy is only prepared: the dataset stays in Insert with the allowed values filled in,
    // and nothing is written until a post. The cancel at the end drops it.
    EXPECT_EQ(c1.state(), db::DatasetState::Insert);
    QStringList copied;
    for (int i = 0; i < c1.fieldCount(); ++i)
        if (!c1.field(i).isNull()) copied << c1.field(i).name();
    EXPECT_EQ(copied.join(u','), QString::fromLatin1(c.copied));
    c1.cancel();
}

TRecordCopyOptions ignoring(const char* name)
{
    return ListCopyOptions({QString::fromLatin1(name)});
}

// The same row (7, 8, 9, 'Ali', 3) goes through each rule set. A list copy leaves out KAYITID,
// FIYAT_OTOID and ID; the ignore list adds to that and matches "adi" to ADI whatever the case;
// under QNV a list copy leaves out DURUM too. A detail copy keeps all five fields even under QNV.
INSTANTIATE_TEST_SUITE_P(
    Rules, RecordCopyTest,
    testing::Values(CopyCase{"ListCopy", ListCopyOptions({}), "HOTEL", "ADI,DURUM"},
                    CopyCase{"IgnoreList", ignoring("adi"), "HOTEL", "DURUM"},
                    CopyCase{"CommercialCounters", ListCopyOptions({}), "QNV", "ADI"},
                    CopyCase{"DetailCopy", DetailCopyOptions(), "QNV", "KAYITID,FIYAT_OTOID,ID,ADI,DURUM"}),
    [](const testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

// Only the field named exactly "ID" stays empty; other spellings are copied.
TEST_F(RecordActionsTest, CopySkipsOnlyTheFieldNamedExactlyID)
{
    const struct
    {
        const char* name;
        bool copied;
    } cases[] = {{"ID", false}, {"Id", true}, {"id", true}, {"iD", true}};
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        // The table is built again for each spelling, because the column name itself is what
        // varies.
        FSDM->DB->execute("DROP TABLE IF EXISTS C");
        FSDM->DB->execute("CREATE TABLE C (KAYITID INT PRIMARY KEY, " + name + " INT)");
        FSDM->DB->execute("INSERT INTO C VALUES (7, 9)");
        db::Dataset c1(QStringLiteral("c1"));
        c1.setConnection(FSDM->DB);
        c1.setSql(QStringLiteral("SELECT * FROM C"));
        c1.open();
        ASSERT_TRUE(CopyCurrentRecord(c1, ListCopyOptions({})));
        // Makes sure the dataset kept the spelling of the column; otherwise the four cases would
        // not differ.
        ASSERT_EQ(c1.field(1).name(), name);
        EXPECT_EQ(!c1.field(1).isNull(), c.copied) << c.name;
        c1.cancel();
    }
}

TEST_F(RecordActionsTest, CopyLeavesAnAutoIncrementKeyToTheDatabase)
{
    FSDM->DB->execute("CREATE TABLE A (NO INTEGER PRIMARY KEY AUTOINCREMENT, ADI NVARCHAR(20))");
    FSDM->DB->execute("INSERT INTO A (ADI) VALUES ('Ali')");
    TDDSet a(QStringLiteral("tA"));
    a.setConnection(FSDM->DB);
    a.eTableName = QStringLiteral("A");
    a.open();
    ASSERT_TRUE(CopyCurrentRecord(a, ListCopyOptions({})));
    // NO has to stay null so that SQLite assigns the next number on post. A copied 1 would collide
    // with the source row's key.
    EXPECT_TRUE(a.fieldByName("NO").isNull());
    a.post();
    EXPECT_EQ(count("SELECT COUNT(*) FROM A WHERE ADI='Ali'"), 2);
}

TEST_F(RecordActionsTest, CopyOnTheListGoesToTheRecordPageWithANewId)
{
    TFTList* form = open();
    ASSERT_NE(form, nullptr);
    // The copy works on the current record, so the second row is made current first; its ADI is
    // Ad2.
    form->tDBG->setRecNo(2);
    form->ACogaltExecute();
    EXPECT_EQ(form->PC->currentWidget(), form->TSR.data());
    EXPECT_EQ(form->tDBG->state(), db::DatasetState::Insert);
    EXPECT_EQ(form->tDBG->fieldByName("ADI").asString(), "Ad2");
    EXPECT_EQ(form->tDBG->fieldByName("TID").asInteger(), 6); // the counter, not the copied 2
}

// ---- delete ---------------------------------------------------------------------------------------

TEST_F(RecordActionsTest, DeletingThreeSelectedRowsAsksOnceAndLogsEachRow)
{
    TFTList* form = open();
    ASSERT_NE(form, nullptr);
    TDDSet& list = *form->tDBG;
    for (int recNo : {1, 3, 5}) {
        // A bookmark belongs to the current record, so the list moves to the row before its
        // bookmark is added to the selection.
        list.setRecNo(recNo);
        form->view->selectBookmark(list.bookmark());
    }
    uiDouble.answerYes();
    form->ASilExecute();
    ASSERT_FALSE(uiDouble.asked().isEmpty());
    EXPECT_EQ(uiDouble.asked().last().text, "3 Adet Seçili Kayıt Silinecektir. Emin misiniz ? ");
    EXPECT_EQ(count("SELECT COUNT(*) FROM T"), 2);
    // One question covers the whole selection, but the log gets one SIL entry for each deleted
    // row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM LOG WHERE ISLEM='SIL' AND [TABLE]='T'"), 3);
    EXPECT_EQ(list.recordCount(), 2);
    // The record info shows position and total parted by a slash. The part after the slash must
    // fall from 5 to 2 together with the list.
    EXPECT_EQ(form->mnuRecInfo->text().section(u'/', 1).trimmed(), "2");
}

TEST_F(RecordActionsTest, AnsweringNoDeletesNothing)
{
    TFTList* form = open();
    // With nothing selected the command falls back to one record, so the question still says 1 and
    // not 0.
    form->view->clearSelection();
    uiDouble.answerNo();
    form->ASilExecute();
    EXPECT_EQ(uiDouble.asked().last().text, "1 Adet Seçili Kayıt Silinecektir. Emin misiniz ? ");
    EXPECT_EQ(count("SELECT COUNT(*) FROM T"), 5);
}

// A delete error and the table name expected from it. An empty name differs from null: it means a
// foreign-key error whose text names no table.
struct ForeignKeyCase
{
    const char* name;
    bool sqlServer;
    db::DbError error;
    const char* table; // null: not a foreign-key error
};

class DeleteErrorTest : public testing::TestWithParam<ForeignKeyCase>
{
};

TEST_P(DeleteErrorTest, NamesTheReferencingTable)
{
    const ForeignKeyCase& c = GetParam();
    // The mode is a global that outlives the test, so it is set just for the call and put back
    // before the first check, which may leave the test early.
    SQLServerMode = c.sqlServer;
    const std::optional<QString> table = ReferencingTableOfDeleteError(c.error);
    SQLServerMode = false;
    if (!c.table) {
        EXPECT_FALSE(table.has_value());
        return;
    }
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(*table, QString::fromLatin1(c.table));
    try {
        SQLServerMode = c.sqlServer;
        // The inner try hands the error to RaiseDeleteError from inside a handler, as a failed
        // delete would. The new exception it raises with the user's text is caught by the outer
        // handler.
        try {
            throw c.error;
        } catch (const std::exception& e) {
            RaiseDeleteError(e);
        }
    } catch (const std::runtime_error& e) {
        SQLServerMode = false;
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral(
                      "Silinen kayıtla ilişkili kayıtlar olduğu için kayıt silinemiyor! İlişkili tablo: ") +
                      QString::fromLatin1(c.table));
    }
}

// "dbo.REZ" must come out as REZ, without its schema. The older text has single quotes and the
// kind Other, so there the wording alone marks it as a foreign-key error. SQLite reports no table,
// which gives an empty name, and "disk full" gives no value at all.
INSTANTIATE_TEST_SUITE_P(
    Messages, DeleteErrorTest,
    testing::Values(
        ForeignKeyCase{
            "Today", true,
            db::odbcError("23000", 547,
                          "The DELETE statement conflicted with the REFERENCE constraint \"FK_R\". The "
                          "conflict occurred in database \"D\", table \"dbo.REZ\", column 'ODAID'."),
            "REZ"},
        ForeignKeyCase{"OlderText", true,
                       db::DbError(db::DbErrorKind::Other,
                                   "DELETE statement conflicted with COLUMN REFERENCE constraint 'FK_F'. The "
                                   "conflict occurred in database 'D', table 'FOLYO', column 'REZID'."),
                       "FOLYO"},
        ForeignKeyCase{"SqliteWithoutTable", false,
                       db::DbError(db::DbErrorKind::ForeignKey, "FOREIGN KEY constraint failed"), ""},
        ForeignKeyCase{"OtherError", true, db::DbError(db::DbErrorKind::Other, "disk full"), nullptr}),
    [](const testing::TestParamInfo<ForeignKeyCase>& info) { return std::string(info.param.name); });

// ---- select ---------------------------------------------------------------------------------------

TEST_F(RecordActionsTest, SelectGivesNinetyNineAndTheFirstFieldEvenOnAnEmptyList)
{
    for (const auto& [filter, key] : {std::pair{"TID=4", "4"}, std::pair{"1=0", ""}}) {
        // ShowSelectForm does not return until its modal window closes, so the handler that
        // presses select is set up first.
        testsupport::onNextModal([](QWidget* modal) { static_cast<TFTList*>(modal)->ASecExecute(); });
        QWidget* form = nullptr;
        // TID=4 leaves one row and the key "4". 1=0 leaves no row, yet the result is still 99 and
        // the key is an empty text, so a caller cannot tell an empty list by the 99 alone.
        EXPECT_EQ(ShowSelectForm("TFTList", form, QString::fromLatin1(filter)), 99) << filter;
        EXPECT_EQ(SelectedRecordKey, QString::fromLatin1(key)) << filter;
    }
}

// ---- required fields and post errors ----------------------------------------------------------------

TEST_F(RecordActionsTest, RequiredFieldsCountBlanksAsFilledAndNameTheLabel)
{
    TFTList* form = open();
    form->ZorunluAlan = QStringLiteral("ADI,");
    form->tDBG->fieldByName("ADI").setDisplayLabel(QStringLiteral("Adı"));
    form->tDBG->edit();
    // Two spaces pass as a value; only the cleared field further down is refused.
    form->tDBG->fieldByName("ADI").setValue(QStringLiteral("  "));
    EXPECT_NO_THROW(form->ZorunluAlanKontrol());
    form->tDBG->fieldByName("ADI").clear();
    try {
        form->AKaydetExecute();
        ADD_FAILURE() << "saved without the required field";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  "Adı Alanı Doldurulması Zorunludur. Lütfen Kaydetmeden Önce Bu "
                  "Alanı Doldurunuz");
    }
    // The check comes before the post, so the record is still open and the user can fill in the
    // field and save again.
    EXPECT_EQ(form->tDBG->state(), db::DatasetState::Edit);
}

// The required-field chooser: the check list opened by class name, as start-up registers it.
class RequiredFieldsTest : public RecordActionsTest
{
protected:
    void SetUp() override
    {
        RecordActionsTest::SetUp();
        RegisterWindowClass<TFLCSecim>(QStringLiteral("TFLCSecim"));
    }
    void TearDown() override { RecordActionsTest::TearDown(); }
    // Runs Action on the check list when it opens: it gets the items' texts and
    // check states, and may check items before it closes the list.
    void onCheckList(std::function<void(TFLCSecim*)> action)
    {
        // The action is captured by value because the handler runs later, when the dialog opens
        // and onCheckList has already returned.
        onNextModal([this, action](QWidget* modal) {
            auto* dialog = qobject_cast<TFLCSecim*>(modal);
            if (!dialog) {
                ADD_FAILURE() << "not the check list: " << modal->metaObject()->className();
                // A wrong window has to be closed here, or its modal loop would keep the test
                // waiting.
                modal->close();
                return;
            }
            // One test may open the check list several times, so the lists hold the latest opening
            // only.
            listed.clear();
            checked.clear();
            for (int i = 0; i < dialog->CLB->count(); ++i) {
                listed << dialog->CLB->item(i)->text();
                if (dialog->CLB->item(i)->checkState() == Qt::Checked) checked << listed.last();
            }
            action(dialog);
        });
    }
    // Sets the state of every item, so a name that is not given is unchecked. An empty list
    // therefore clears all checks.
    static void check(TFLCSecim* dialog, const QStringList& names)
    {
        for (int i = 0; i < dialog->CLB->count(); ++i) {
            QListWidgetItem* item = dialog->CLB->item(i);
            item->setCheckState(names.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
        }
    }
    static QString stored()
    {
        const db::ResultSet rows = FSDM->DB->query("SELECT ZORUNLUALAN FROM FORMLAR WHERE FORMADI='FTLIST'");
        // Any row count other than one comes back as a text such as "<0 rows>", which fails the
        // comparison and shows the reason. A match on "" thus also proves that the form has its
        // one row in FORMLAR.
        return rows.rows.size() == 1 ? rows.rows[0][0].toString()
                                     : QStringLiteral("<%1 rows>").arg(rows.rows.size());
    }
    // Reads the required flags of the dataset's fields, which are kept apart from the ZorunluAlan
    // text; the tests compare both so that the two cannot drift apart.
    static QStringList required(const TFTList* form)
    {
        QStringList names;
        for (int i = 0; i < form->tDBG->fieldCount(); ++i)
            if (form->tDBG->field(i).isRequired()) names << form->tDBG->field(i).name();
        return names;
    }

    QStringList listed;  // the check list's items when it opened
    QStringList checked; // the items checked when it opened
};

TEST_F(RequiredFieldsTest, BelowLevelFiveTheChooserRefusesWithoutOpening)
{
    TFTList* form = open();
    ASSERT_NE(form, nullptr);
    // Level 4 is the highest that is refused; the next test uses 5, the lowest that is let in.
    UserLevel = 4;
    {
        // The block limits the ban on modal windows to the command itself.
        testsupport::NoModalExpected noChooser;
        form->AZorunluExecute();
    }
    EXPECT_EQ(messages(), QStringList({"Yetki Seviyesi 5 ten küçük olduğu için yapılamaz."}));
    EXPECT_EQ(stored(), "");
    EXPECT_TRUE(required(form).isEmpty());
}

TEST_F(RequiredFieldsTest, TheCheckedFieldsAreStoredInTheFormsRowAndRequiredAtOnce)
{
    TFTList* form = open();
    ASSERT_NE(form, nullptr);
    UserLevel = 5;
    onCheckList([](TFLCSecim* dialog) {
        check(dialog, {"ADI", "TARIH"});
        dialog->BtnAktar->click();
    });
    form->AZorunluExecute();
    EXPECT_EQ(listed, QStringList({"TID", "ADI", "TARIH", "TUTAR"}));
    EXPECT_TRUE(checked.isEmpty());
    // Each name is followed by a comma, the last one too. The same text is held by the form and
    // stored in its row.
    EXPECT_EQ(form->ZorunluAlan, "ADI,TARIH,");
    EXPECT_EQ(required(form), QStringList({"ADI", "TARIH"}));
    EXPECT_EQ(stored(), "ADI,TARIH,");

    // The save checks the new list at once.
    form->tDBG->edit();
    // TARIH was not required before the chooser ran, so the refusal can only come from the new
    // list.
    form->tDBG->fieldByName("TARIH").clear();
    EXPECT_THROW(form->ZorunluAlanKontrol(), std::runtime_error);
    form->tDBG->cancel();

    // Closing the window (neither Kapat nor Escape) keeps everything, though a check was taken off.
    onCheckList([](TFLCSecim* dialog) {
        // The checks are changed before the dialog is rejected, so a chooser that took them over
        // anyway would show TID here.
        check(dialog, {"TID"});
        dialog->reject();
    });
    form->AZorunluExecute();
    // The check list opened with the two fields stored before, so it starts from the form's
    // present list and not from nothing.
    EXPECT_EQ(checked, QStringList({"ADI", "TARIH"}));
    EXPECT_EQ(form->ZorunluAlan, "ADI,TARIH,");
    EXPECT_EQ(required(form), QStringList({"ADI", "TARIH"}));
    EXPECT_EQ(stored(), "ADI,TARIH,");

    // Unchecking all on OK stores an empty list.
    onCheckList([](TFLCSecim* dialog) {
        check(dialog, {});
        dialog->BtnAktar->click();
    });
    form->AZorunluExecute();
    EXPECT_EQ(form->ZorunluAlan, "");
    EXPECT_TRUE(required(form).isEmpty());
    EXPECT_EQ(stored(), "");
}

TEST_F(RequiredFieldsTest, ANewWindowOfTheFormStartsFromTheStoredList)
{
    UserLevel = 9;
    TFTList* first = open();
    ASSERT_NE(first, nullptr);
    onCheckList([](TFLCSecim* dialog) {
        // The names are given in reverse on purpose: the stored text follows the order of the
        // fields, which gives "ADI,TUTAR,".
        check(dialog, {"TUTAR", "ADI"});
        dialog->BtnAktar->click();
    });
    first->AZorunluExecute();
    // The first window must really be gone, deferred deletes included, so that the next open()
    // builds a new one that can know the list from the database only.
    DestroyForm(first);
    flushDeferredDeletes();

    TFTList* form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ZorunluAlan, "ADI,TUTAR,");
    EXPECT_EQ(required(form), QStringList({"ADI", "TUTAR"}));
    onCheckList([](TFLCSecim* dialog) {
        check(dialog, {"TID", "TUTAR"});
        dialog->BtnAktar->click();
    });
    form->AZorunluExecute();
    EXPECT_EQ(checked, QStringList({"ADI", "TUTAR"}));
    // The new choice replaces the old one and is not merged with it: ADI was unchecked, so it is
    // gone.
    EXPECT_EQ(stored(), "TID,TUTAR,");
}

TEST_F(RecordActionsTest, AMissingValueNamesTheFieldAndKeepsTheRecordInEdit)
{
    TFTList* form = open();
    form->tDBG->fieldByName("ADI").setRequired(true);
    form->tDBG->insert();
    // The user has already been told by a message, so the exception only stops the caller. The new
    // record stays open in Insert.
    EXPECT_THROW(form->tDBG->post(), stop::SilentAbort);
    EXPECT_EQ(messages(), QStringList({"'ADI' alanını doldurmak zorundasınız!"}));
    EXPECT_EQ(form->tDBG->state(), db::DatasetState::Insert);
}

TEST_F(RecordActionsTest, ADuplicateIdIsRepairedFromTheTablesLargestId)
{
    // The counter is set to 2, a number that is already taken in T, so the new record gets a
    // duplicate id and its post fails.
    FSDM->DB->execute("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES ('T', 2)");
    TFTList* form = open();
    form->tDBG->insert();
    EXPECT_EQ(form->tDBG->fieldByName("TID").asInteger(), 2);
    form->tDBG->fieldByName("ADI").setValue(QStringLiteral("Yeni"));
    uiDouble.answerYes();
    // The post still ends in an abort although the counter is repaired: the record only gets a new
    // id and has to be posted again.
    EXPECT_THROW(form->tDBG->post(), stop::SilentAbort);
    EXPECT_EQ(uiDouble.asked().first().text, "Sayaç Otomatik Düzeltilsin mi ?");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].endsWith(" Hatası Düzeltildi"));
    EXPECT_EQ(form->tDBG->state(), db::DatasetState::Insert);
    // The largest id in T is 5, so the repaired record gets 6. It keeps the ADI typed before, as
    // the second post shows.
    EXPECT_EQ(form->tDBG->fieldByName("TID").asInteger(), 6);
    form->tDBG->post();
    EXPECT_EQ(count("SELECT COUNT(*) FROM T WHERE TID=6 AND ADI='Yeni'"), 1);
}

TEST_F(RecordActionsTest, AnotherPostErrorIsShownAsAnErrorNotAsFixed)
{
    // The trigger makes the insert fail for a reason that has nothing to do with ids: TUTAR is set
    // to -1, and the trigger aborts on values below 0.
    FSDM->DB->execute("CREATE TRIGGER NOCHEAP BEFORE INSERT ON T WHEN NEW.TUTAR < 0 BEGIN "
                      "SELECT RAISE(ABORT, 'TUTAR negatif olamaz'); END");
    TFTList* form = open();
    form->tDBG->insert();
    form->tDBG->fieldByName("ADI").setValue(QStringLiteral("X"));
    form->tDBG->fieldByName("TUTAR").setValue(-1);
    EXPECT_THROW(form->tDBG->post(), stop::SilentAbort);
    // Exactly one entry means that the question about repairing the counter was not asked.
    ASSERT_EQ(uiDouble.asked().size(), 1);
    EXPECT_EQ(uiDouble.asked()[0].kind, testsupport::UiInteraction::Kind::Error);
    EXPECT_TRUE(uiDouble.asked()[0].text.contains("TUTAR negatif olamaz"));
    EXPECT_FALSE(uiDouble.asked()[0].text.contains("Düzeltildi"));
    EXPECT_EQ(form->tDBG->state(), db::DatasetState::Insert);
}

// ---- record lines -----------------------------------------------------------------------------------

TEST_F(RecordActionsTest, ALineWaitsForItsHeaderToPost)
{
    TFTList* form = open();
    form->tDBG->fieldByName("ADI").setRequired(true);
    form->tDBG->insert();
    // Entering the lines tries to post the header first. False means that the header was refused
    // and the lines must wait.
    EXPECT_FALSE(form->RDBDEnter());
    EXPECT_EQ(messages(), QStringList({"'ADI' alanını doldurmak zorundasınız!"}));
    EXPECT_EQ(form->tDBG->state(), db::DatasetState::Insert);
    form->tDBG->fieldByName("ADI").setValue(QStringLiteral("Başlık"));
    EXPECT_TRUE(form->RDBDEnter());
    // The header was posted and then opened again for editing, so the state is Edit and not
    // Browse, while its row is already in T.
    EXPECT_EQ(form->tDBG->state(), db::DatasetState::Edit);
    EXPECT_EQ(count("SELECT COUNT(*) FROM T WHERE ADI='Başlık'"), 1);
}

// ---- history and documents ------------------------------------------------------------------------

TEST_F(RecordActionsTest, RecordHistoryOpensTheLogViewerOnTheRecord)
{
    // The view gives the log's columns the names that the viewer filters by: [TABLE] becomes
    // TABLOADI, for example.
    FSDM->DB->execute("CREATE VIEW LOGLISTESI AS SELECT LOGID,TARIH,SAAT,[USER] AS KULLANICI,ISLEM,"
                      "[TABLE] AS TABLOADI,ICERIK1,KAYITNO,DEGISIKLIK FROM [LOG]");
    RegisterWindowClass<TFLog>(QStringLiteral("TFLog"));
    TFTList* form = open();
    form->tDBG->setRecNo(3);
    form->AKayitGecmisiExecute();
    // The window is found by its object name, FLOG, which differs from the class name it is
    // registered under.
    auto* log = static_cast<TFLog*>(FindApplicationWindow("FLOG"));
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->tDBG->eFilter.contains("KAYITNO='3' AND [TABLOADI]='T'"))
        << log->tDBG->eFilter.toStdString();
}

TEST_F(RecordActionsTest, DocumentsGoToTheRecordsFolderOrTheFixedOneWithAMask)
{
    RegisterWindowClass<TFStdBelge>(QStringLiteral("TFStdBelge"));
    TFTList* form = open();
    form->tDBG->setRecNo(2);
    form->ABelgelerExecute();
    auto* window = qobject_cast<TFStdBelge*>(FindApplicationWindow("FStdBelge"));
    ASSERT_NE(window, nullptr);
    // By default each record has its own folder, made from the form's name and the record's key:
    // FTLIST and 2 for the second row.
    const QString folder = ProgramFolder() + "BELGELER/FTLIST/2/";
    // Reads the window's fields anew at each call, so the same lambda serves before and after the
    // setting changes.
    const auto target = [window] {
        return QStringList{window->HedefDizin, window->RecordID, window->TableName, window->HdfFilterFileExt};
    };
    EXPECT_EQ(target(), QStringList({folder, "2", "T", ""}));
    EXPECT_TRUE(QDir(folder).exists());

    RemoveCachedConfig("Belgeler", "Belgeler Sabit Bir Klasorde Kullaniliyor");
    // With the setting at 1 the records share one folder, and a file mask has to tell their
    // documents apart.
    CacheConfigValue("Belgeler", "Belgeler Sabit Bir Klasorde Kullaniliyor", "1");
    // The slashes in the number become underscores and a star is added, so "../A/B" gives the mask
    // ".._A_B*" and cannot be read as a path.
    form->FBelgeBelgeNo = QStringLiteral("../A/B");
    form->ABelgelerExecute();
    EXPECT_EQ(FindApplicationWindow("FStdBelge"), window); // the open window takes the new folder
    EXPECT_EQ(target(), QStringList({ProgramFolder() + "BELGELER/", "2", "T", ".._A_B*"}));
    DestroyForm(window);
}

} // namespace
