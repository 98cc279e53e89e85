#include "core/windows/FormClasses.h"
#include "core/windows/LoadingForm.h"
#include "core/windows/WaitForms.h"
#include "forms/FormsRegistration.h"
#include "forms/dialogs/Bekle.h"
#include "support/ModalDriver.h"

#include <QLabel>
#include <gtest/gtest.h>

using testsupport::flushDeferredDeletes;

TEST(WaitForm, ShowUpdateAndHideTheApplicationsOneWaitWindow)
{
    RegisterFormsLayer();
    ShowWaitForm(QStringLiteral("Tablolar oluşturuluyor..."));
    QPointer<QWidget> form = FindApplicationWindow(QStringLiteral("FBekle"));
    ASSERT_NE(qobject_cast<TFBekle*>(form), nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Lütfen Bekleyiniz..."));
    auto* label = form->findChild<QLabel*>(QStringLiteral("Lmsg"));
    EXPECT_EQ(label->text(), QStringLiteral("Tablolar oluşturuluyor..."));

    ShowWaitForm(QStringLiteral("İkinci"));
    EXPECT_EQ(FindApplicationWindow(QStringLiteral("FBekle")), form.data()); // at most one
    UpdateWaitForm(QStringLiteral("%50"));
    EXPECT_EQ(label->text(), QStringLiteral("%50"));

    // Both kinds of wait window may be shown at once; hiding this one closes one caller of the other.
    TFLoadingForm::ShowWait(QStringLiteral("Bekleyiniz"), false);
    HideWaitForm();
    flushDeferredDeletes();
    EXPECT_TRUE(form.isNull());
    EXPECT_FALSE(TFLoadingForm::isShowing());

    UpdateWaitForm(QStringLiteral("yok")); // no window: nothing happens
    HideWaitForm();
}
