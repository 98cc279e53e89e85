// Rights checks after the program's real start, with nobody logged in.
#include "ProgramFixture.h"

#include "core/data/Config.h"
#include "core/data/SDM.h"
#include "core/security/Rights.h"
#include "core/settings/ConfigCache.h"
#include "core/windows/FormClasses.h"
#include "forms/base/FormFactory.h"
#include "forms/dialogs/SifreD.h"

#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

const QString Caption = QStringLiteral("Şifre Değiştirme");

} // namespace

TEST(RightsAtStart, AUserWithoutTheRightIsRefusedTheWindow)
{
    ProgramFixture program;
    program.start();
    ASSERT_TRUE(RightsActive);
    ClearRightsCache();

    EXPECT_FALSE(CheckFormOpenRight(TFormOpenPurpose::OtherForm, Caption));
    EXPECT_EQ(program.ui->messageTexts(),
              QStringList{
                  QStringLiteral(" Kodlu Grup veya Kullanıcının Şifre Değiştirme Formunu Açma Yetkisi Yok")});

    // A group with the edit right on that caption may open it.
    program.execute(
        QStringLiteral("INSERT INTO USERD (KODU,FORM,YENILE) VALUES ('ONBURO','Şifre Değiştirme',1)"));
    FSDM->UserG = QStringLiteral("ONBURO");
    EXPECT_TRUE(MayOpenForm(TFormOpenPurpose::OtherForm, Caption));
    FSDM->UserG.clear();
    ClearRightsCache();
}

TEST(RightsAtStart, ASaveButtonWithoutTheRightStaysDisabled)
{
    ProgramFixture program;
    program.start();
    WriteConfig(QStringLiteral("Sipmle Formlar"), QStringLiteral("Yetkilendirme"), QStringLiteral("1"));

    QPointer<TFSifreD> dialog = CreateForm<TFSifreD>();
    dialog->Modal = true;
    for (int show = 0; show < 2; ++show) {
        dialog->show();
        EXPECT_FALSE(dialog->BtnPost->isEnabled()) << "show " << show;
        EXPECT_TRUE(dialog->BtnVazgec->isEnabled());
        dialog->hide();
    }
    DestroyForm(dialog);
}
