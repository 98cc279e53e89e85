#include "core/messages/CheckListChoice.h"
#include "forms/base/FormsRegistration.h"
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
    onNextModal([action](QWidget* modal) {
        auto* dialog = qobject_cast<TFLCSecim*>(modal);
        ASSERT_NE(dialog, nullptr);
        action(dialog);
    });
}

struct CheckListFixture : ::testing::Test
{
    void SetUp() override { RegisterFormsLayer(); }
};

} // namespace

TEST_F(CheckListFixture, StartsWithTheCurrentCodesCheckedAndReturnsThemUnchanged)
{
    QList<bool> checked;
    onCheckList([&checked](TFLCSecim* dialog) {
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
    const Case cases[] = {
        {"check B too", [](TFLCSecim* d) { d->CLB->item(1)->setCheckState(Qt::Checked); d->BtnAktar->click(); },
         ",A,B,C,"},
        {"uncheck all",
         [](TFLCSecim* d) {
             d->CBTumunuSec->setChecked(false);
             d->CBTumunuSec->click(); // checks every item
             d->CBTumunuSec->click(); // and unchecks them again
             d->BtnAktar->click();
         },
         ""},
        {"check all", [](TFLCSecim* d) { d->CBTumunuSec->click(); d->BtnAktar->click(); }, ",A,B,C,"},
        {"close", [](TFLCSecim* d) { d->CLB->item(1)->setCheckState(Qt::Checked); d->BtnKapat->click(); }, ",A,C,"},
        {"escape", [](TFLCSecim* d) { QTest::keyClick(d->CLB, Qt::Key_Escape); }, ",A,C,"},
    };
    for (const Case& c : cases) {
        onCheckList(c.answer);
        QString result;
        ChooseCodesFromList(Items, QStringLiteral(",A,C,"), result);
        EXPECT_EQ(result, c.expected) << c.name;
    }
}

TEST_F(CheckListFixture, SearchComparesFoldedTextsOnBothSides)
{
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
    EXPECT_EQ(result, QString());
}
