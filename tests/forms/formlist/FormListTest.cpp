/*
 * Checks the list of forms: the defaults a new row gets, deleting the designed fields of one form,
 * and the column widths. SetUp stores two forms and three field rows, openList opens the window
 * through the router on one form, and the tests then press its buttons or use its datasets.
 * Deletions are judged by reading the table again with designedFields, apart from what the window
 * shows.
 */
#include "RouterFixture.h"

#include "core/data/SDM.h"
#include "core/data/SQLLiterals.h"
#include "core/desktop/FormRouter.h"
#include "core/state/ProgramGlobals.h"
#include "forms/base/FormFactory.h"
#include "forms/formlist/FormList.h"
#include "platform/grid/view/GridTableView.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

namespace {

class FormListTest : public RouterFixture
{
protected:
    void SetUp() override
    {
        RouterFixture::SetUp();
        CreateTableIfMissing(*FindFrameworkTable(TFrameworkTableSet::Std, QStringLiteral("FORMDETAY")),
                             FSDM->DB);
        RegisterWindowClass<TFFormList>(QStringLiteral("TFFormList"));
        FSDM->DB->execute(
            "INSERT INTO FORMLAR (FORMADI,CAPTION) VALUES ('FMISAFIR','Misafirler'),('FODA','Odalar')");
        int id = 0;
        // Gives FMISAFIR.ALAN1, FMISAFIR.ALAN2 and FODA.ALAN3. Braced values are evaluated left to
        // right, so ++id has run before arg(id) reads it.
        for (const char* form : {"FMISAFIR", "FMISAFIR", "FODA"})
            FSDM->DB->execute("INSERT INTO FORMDETAY (FORMDETAYID,FORMADI,ALANADI) VALUES (?,?,?)",
                              {++id, QLatin1String(form), QStringLiteral("ALAN%1").arg(id)});
    }

    TFFormList* openList(const QString& form)
    {
        QWidget* window = nullptr;
        OpenForm(QStringLiteral("TFFormList"), window, 0, nullptr, false, "FORMADI=" + QuotedSQL(form));
        auto* list = static_cast<TFFormList*>(window);
        list->Panel5Click();
        return list;
    }

    QStringList designedFields()
    {
        QStringList fields;
        for (const QVariantList& row :
             FSDM->DB->query("SELECT FORMADI,ALANADI FROM FORMDETAY ORDER BY FORMDETAYID").rows)
            fields << row[0].toString() + u'.' + row[1].toString();
        return fields;
    }
};

TEST_F(FormListTest, ANewFormRowIsAStandardFormWithTheRecordLimitAndDesignOn)
{
    // Set before the append, which takes the limit for MAXKAYIT from it; the text 750 is read back
    // as a number.
    StdRecordCount = QStringLiteral("750");
    TFFormList* list = openList("FMISAFIR");
    list->tDBG->append();
    EXPECT_EQ(list->tDBG->fieldByName("CLASSNAME").asString(), "TFStdDev");
    EXPECT_EQ(list->tDBG->fieldByName("MAXKAYIT").asInteger(), 750);
    EXPECT_EQ(list->tDBG->fieldByName("TASARIMAKTIF").asInteger(), 1);
    list->tDBG->cancel();
}

TEST_F(FormListTest, DeletingDesignedFieldsAsksAndTakesOnlyTheCurrentForms)
{
    TFFormList* list = openList("FMISAFIR");
    EXPECT_EQ(list->tFormDetay->recordCount(), 2);
    uiDouble.answerNo();
    list->cxButton1->click();
    EXPECT_EQ(designedFields(), QStringList({"FMISAFIR.ALAN1", "FMISAFIR.ALAN2", "FODA.ALAN3"}));
    uiDouble.answerYes();
    list->cxButton1->click();
    EXPECT_EQ(uiDouble.asked().last().text, "Tüm Tasarlanan Alanlar Silinecektir ; Emin misiniz ?");
    EXPECT_EQ(designedFields(), QStringList({"FODA.ALAN3"}));
    // The window's own dataset has to follow the deletion, not just the table.
    EXPECT_EQ(list->tFormDetay->recordCount(), 0);
}

TEST_F(FormListTest, AFailedDeleteLeavesEveryDesignedField)
{
    // SQLite undoes the failing statement at ALAN2; if an earlier deletion stayed, ALAN1 would be
    // missing below.
    FSDM->DB->execute("CREATE TRIGGER KEEP_ALAN2 BEFORE DELETE ON FORMDETAY WHEN OLD.ALANADI = 'ALAN2' "
                      "BEGIN SELECT RAISE(ABORT, 'kept'); END");
    TFFormList* list = openList("FMISAFIR");
    uiDouble.answerYes();
    // Called directly, so the exception reaches the test without passing through Qt's signal
    // delivery.
    EXPECT_ANY_THROW(list->cxButton1Click());
    EXPECT_EQ(designedFields(), QStringList({"FMISAFIR.ALAN1", "FMISAFIR.ALAN2", "FODA.ALAN3"}));
    EXPECT_EQ(list->tFormDetay->recordCount(), 2);
}

} // namespace

TEST_F(FormListTest, ItsColumnsAreAsWideAsTheirCaptionsAndScrollInsteadOfSqueezing)
{
    TFFormList* list = openList("FMISAFIR");
    list->resize(900, 600);
    list->show();
    // The widths are settled only after the pending show and resize events are handled.
    QCoreApplication::processEvents();
    QHeaderView* header = list->DBG->tableView()->horizontalHeader();
    const QFontMetrics metrics = header->fontMetrics();
    int shown = 0;
    for (int i = 0; i < header->count(); ++i) {
        // A hidden section has size 0 and would fail the comparison.
        if (header->isSectionHidden(i)) continue;
        ++shown;
        const QString caption = header->model()->headerData(i, Qt::Horizontal).toString();
        EXPECT_GE(header->sectionSize(i), metrics.horizontalAdvance(caption)) << caption.toStdString();
    }
    // Over 30 columns in 900 pixels would get less than 30 each if squeezed; the count also shows
    // that the loop compared something.
    EXPECT_GT(shown, 30);
}
