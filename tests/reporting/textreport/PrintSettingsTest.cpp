/*
 * Opens the print settings form and checks that its two font buttons, which look alike, tell what
 * they choose.
 */
#include "reporting/ReportingFixture.h"

#include "core/windows/FormClasses.h"
#include "forms/base/FormFactory.h"
#include "reporting/textreport/PrnSetup.h"
#include "support/ModalDriver.h"

#include <QPointer>
#include <QPushButton>

namespace {

class PrintSettingsTest : public ReportingFixture
{
};

} // namespace

// The two "..." buttons choose the screen's and the printer's font, and say so.
TEST_F(PrintSettingsTest, TheFontButtonsSayWhatTheyChoose)
{
    QPointer<TFPrnSetup> settings = CreateForm<TFPrnSetup>();
    const struct
    {
        QPushButton* button;
        const char* meaning;
    } buttons[] = {{settings->SpeedButton1, "Ekran Fontunu Seç"},
                   {settings->SpeedButton2, "Windows Yazıcı Fontunu Seç"}};
    for (const auto& b : buttons) {
        // The visible text is the same on both, so the meaning has to come from the tool tip and,
        // for screen readers, the accessible name.
        EXPECT_EQ(b.button->text(), "...");
        EXPECT_EQ(b.button->toolTip(), QString::fromUtf8(b.meaning));
        EXPECT_EQ(b.button->accessibleName(), QString::fromUtf8(b.meaning));
    }
    DestroyForm(settings);
    // Carries out pending deletes before the fixture is torn down.
    testsupport::flushDeferredDeletes();
}
