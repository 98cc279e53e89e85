/*
 * Exercises the check-list dialog with which a set of codes is picked, from given texts or from
 * the rows of a query. The chosen codes travel as one text with commas on both ends, such as
 * ",A,C,", and the code of an item is the part before its first blank. The choosing call blocks
 * while the dialog is open, so a test registers its answer first and reads the result after the
 * call returns.
 */
#include "core/ConfigStoreFixture.h"

#include "core/data/SDM.h"
#include "core/helpers/CheckListChoice.h"
#include "forms/FormsRegistration.h"
#include "forms/dialogs/LCSecim.h"
#include "support/ModalDriver.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::onNextModal;

namespace {

const QStringList Items{QStringLiteral("A x"), QStringLiteral("B y"), QStringLiteral("C z")};

QList<bool> checkedItems(const TFLCSecim* dialog)
{
    QList<bool> checked;
    for (int i = 0; i < dialog->CLB->count(); ++i)
        checked << (dialog->CLB->item(i)->checkState() == Qt::Checked);
    return checked;
}

// Runs Action on the check-list dialog when it opens.
void onCheckList(std::function<void(TFLCSecim*)> action)
{
    // The action is captured by value because it runs later, when the dialog opens, after this
    // function has returned.
    onNextModal([action](QWidget* modal) {
        auto* dialog = qobject_cast<TFLCSecim*>(modal);
        ASSERT_NE(dialog, nullptr);
        action(dialog);
    });
}

struct CheckListFixture : ::testing::Test
{
    // The choosing functions are core helpers while the dialog is a class of the forms layer,
    // which has to be registered before they can open it.
    void SetUp() override { RegisterFormsLayer(); }
};

} // namespace

TEST_F(CheckListFixture, StartsWithTheCurrentCodesCheckedAndReturnsThemUnchanged)
{
    QList<bool> checked;
    onCheckList([&checked](TFLCSecim* dialog) {
        // Read before the button is clicked, while the dialog still shows the state it opened
        // with.
        checked = checkedItems(dialog);
        dialog->BtnAktar->click();
    });
    QString result;
    ChooseCodesFromList(Items, QStringLiteral(",A,C,"), result);
    EXPECT_EQ(checked, (QList<bool>{true, false, true}));
    EXPECT_EQ(result, QStringLiteral(",A,C,"));
}

TEST_F(CheckListFixture, ResultTextsOfTheCheckedItems)
{
    struct Case
    {
        const char* name;
        std::function<void(TFLCSecim*)> answer;
        QString expected;
    };
    // All cases start from ",A,C,". BtnAktar, BtnKapat and Escape all hand back what is checked at
    // that moment, so unchecking A and pressing Escape gives ",C,". Only reject(), the closing of
    // the window, drops the changes: B is checked there and the result is still ",A,C,". With
    // nothing checked the text is empty and has no commas.
    const Case cases[] = {
        {"check B too",
         [](TFLCSecim* d) {
             d->CLB->item(1)->setCheckState(Qt::Checked);
             d->BtnAktar->click();
         },
         ",A,B,C,"},
        {"uncheck all",
         [](TFLCSecim* d) {
             // Brings the box to a known state, so that the first click surely turns it on and the
             // second off.
             d->CBTumunuSec->setChecked(false);
             d->CBTumunuSec->click(); // checks every item
             d->CBTumunuSec->click(); // and unchecks them again
             d->BtnAktar->click();
         },
         ""},
        {"check all",
         [](TFLCSecim* d) {
             d->CBTumunuSec->click();
             d->BtnAktar->click();
         },
         ",A,B,C,"},
        {"close",
         [](TFLCSecim* d) {
             d->CLB->item(1)->setCheckState(Qt::Checked);
             d->BtnKapat->click();
         },
         ",A,B,C,"},
        {"escape",
         [](TFLCSecim* d) {
             d->CLB->item(0)->setCheckState(Qt::Unchecked);
             QTest::keyClick(d->CLB, Qt::Key_Escape);
         },
         ",C,"},
        {"window closed",
         [](TFLCSecim* d) {
             d->CLB->item(1)->setCheckState(Qt::Checked);
             d->reject();
         },
         ",A,C,"},
    };
    for (const Case& c : cases) {
        onCheckList(c.answer);
        QString result;
        ChooseCodesFromList(Items, QStringLiteral(",A,C,"), result);
        EXPECT_EQ(result, c.expected) << c.name;
    }
}

// The branch codes of SUBELER, chosen from the list its query gives.
struct CheckListQueryFixture : ConfigStoreFixture
{
    // The base class comes first because the table is created on the connection it sets up.
    void SetUp() override
    {
        ConfigStoreFixture::SetUp();
        RegisterFormsLayer();
        FSDM->DB->execute("CREATE TABLE SUBELER (SUBEKODU NVARCHAR(5), SUBEADI NVARCHAR(20))");
        FSDM->DB->execute("INSERT INTO SUBELER VALUES ('A1','Merkez'),('B2','Sahil'),('C3','Çarşı')");
    }
};

TEST_F(CheckListQueryFixture, KapatAndEscapeHandBackTheChosenCodes)
{
    const std::function<void(TFLCSecim*)> closers[] = {
        [](TFLCSecim* d) { d->BtnKapat->click(); },
        [](TFLCSecim* d) { QTest::keyClick(d->CLB, Qt::Key_Escape); },
    };
    for (const auto& close : closers) {
        onCheckList([&close](TFLCSecim* dialog) {
            // Item 2 is C3, the third row by SUBEKODU. A1 was checked from the start, so both
            // codes are expected.
            dialog->CLB->item(2)->setCheckState(Qt::Checked);
            close(dialog);
        });
        QString result;
        // The query joins code and name with a blank, giving "A1 Merkez", so its rows have the
        // same shape as the fixed items.
        ChooseFromCheckList(
            QStringLiteral("SELECT SUBEKODU || ' ' || SUBEADI FROM SUBELER ORDER BY SUBEKODU"),
            QStringLiteral(",A1,"), result);
        EXPECT_EQ(result, QStringLiteral(",A1,C3,"));
    }
}

TEST_F(CheckListFixture, SearchComparesFoldedTextsOnBothSides)
{
    // Collects three numbers: row 1, where şube matches ŞUBE in the middle of the item despite the
    // other case; -1, because a search without a match clears the current row; and 0, the length
    // of the search text once it has been cleared.
    QList<int> found;
    onCheckList([&found](TFLCSecim* dialog) {
        dialog->beArama->setText(QStringLiteral("şube"));
        dialog->BtnAra->click();
        found << dialog->CLB->currentRow();
        dialog->beArama->setText(QStringLiteral("yok"));
        dialog->BtnAra->click();
        found << dialog->CLB->currentRow();
        dialog->BtnTemizle->click();
        found << int(dialog->beArama->text().size());
        dialog->BtnKapat->click();
    });
    QString result;
    ChooseCodesFromList({QStringLiteral("01 Merkez"), QStringLiteral("02 ŞUBE Çarşı")}, QString(), result);
    EXPECT_EQ(found, (QList<int>{1, -1, 0}));
    // A search moves only the current row and checks nothing, so no code comes back.
    EXPECT_EQ(result, QString());
}
