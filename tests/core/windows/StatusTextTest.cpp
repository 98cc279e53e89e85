/*
 * Tests SetStatusText on a small main window built by hand. The function takes only a text and a
 * panel index, so the fixture supplies the window and bar under their expected object names.
 * Further cases cover a missing panel, a non-Turkish interface and no main window.
 */
#include "core/windows/StatusText.h"
#include "core/state/ProgramGlobals.h"

#include <QLabel>
#include <QStatusBar>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A main window "FMain" with the status bar "SB" of three panels.
struct MainWindowFixture : ::testing::Test
{
    void SetUp() override
    {
        main = std::make_unique<QWidget>();
        main->setObjectName(QStringLiteral("FMain"));
        auto* bar = new QStatusBar(main.get());
        bar->setObjectName(QStringLiteral("SB"));
        for (int i = 0; i < 3; ++i)
            bar->addWidget(panels[i] = new QLabel(QStringLiteral("p%1").arg(i)));
    }
    // Undoes the MultiLanguage flag, which would otherwise reach the next test.
    void TearDown() override { ResetProgramGlobals(); }

    // Owns the bar and, through it, the labels; the pointers in panels are valid only as long as
    // this window.
    std::unique_ptr<QWidget> main;
    QLabel* panels[3];
};

} // namespace

TEST_F(MainWindowFixture, SetsThePanelByIndex)
{
    SetStatusText(QStringLiteral("Giriş yapıldı"), 1);
    SetStatusText(QStringLiteral("Serbest"), 0);
    EXPECT_EQ(panels[1]->text(), QStringLiteral("Giriş yapıldı"));
    EXPECT_EQ(panels[0]->text(), QStringLiteral("Serbest"));
    SetStatusText(QStringLiteral("yok"), 7); // a missing panel is ignored
    EXPECT_EQ(panels[2]->text(), QStringLiteral("p2"));
}

TEST_F(MainWindowFixture, PanelZeroIsClearedInANonTurkishInterface)
{
    MultiLanguage = true;
    SetStatusText(QStringLiteral("Serbest"), 0);
    SetStatusText(QStringLiteral("Login"), 1);
    EXPECT_EQ(panels[0]->text(), QString());
    EXPECT_EQ(panels[1]->text(), QStringLiteral("Login"));
}

TEST(StatusBar, WithoutAMainWindowNothingHappens)
{
    SetStatusText(QStringLiteral("x"), 1);
    SUCCEED();
}
