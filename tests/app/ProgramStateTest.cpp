// The program's state of every layer goes back to its start with one reset
// (the layers' resets AppTestState.cpp registers before the tests), and no
// test sees what the test before it left there.
#include "AppTestState.h"

#include "app/AppGlobals.h"
#include "app/ProgramStart.h"
#include "core/login/Branches.h"
#include "core/state/ProgramGlobals.h"
#include "einvoice/EInvoiceGlobals.h"
#include "forms/base/FormsGlobals.h"
#include "reporting/settings/ReportingGlobals.h"
#include "services/ServicesGlobals.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Stands for a window the test never creates: the pointers are only compared.
char windowStandIn;

template <typename Window> Window* standIn()
{
    return reinterpret_cast<Window*>(&windowStandIn);
}

// One global of each layer's table, away from its start value.
void leaveEveryLayerChanged()
{
    ProgramName = QStringLiteral("QNV");
    RightsFormColumn = QStringLiteral(" X ");
    MainCurrencyRate = 2.5;
    repSubeSec.append(TBranchItem{QStringLiteral("Merkez"), QStringLiteral("M"), 1});
    FirmaIdToSet = 7;
    SolarCalendarMode = true;
    FStdFtp = standIn<TFStdFtp>();
    Filitre::ReportSql = QStringLiteral("SELECT 1");
    FRaporTas = standIn<TFRaporTas>();
    EFaturaCalismaYontemi = TEFaturaCalismaYontemi::Portal;
    WSDL.fGelenAdres = QStringLiteral("http://127.0.0.1/");
    FPardune = standIn<TFPardune>();
}

void expectEveryLayerAtStart()
{
    EXPECT_EQ(ProgramName, QStringLiteral("HOTEL"));
    EXPECT_EQ(RightsFormColumn, QStringLiteral(" FORM "));
    EXPECT_EQ(MainCurrencyRate, 1);
    EXPECT_TRUE(repSubeSec.isEmpty());
    EXPECT_EQ(FirmaIdToSet, -1);
    EXPECT_FALSE(SolarCalendarMode);
    EXPECT_EQ(FStdFtp, nullptr);
    EXPECT_TRUE(Filitre::ReportSql.isEmpty());
    EXPECT_EQ(FRaporTas, nullptr);
    EXPECT_EQ(EFaturaCalismaYontemi, TEFaturaCalismaYontemi::Yok);
    EXPECT_TRUE(WSDL.fGelenAdres.isEmpty());
    EXPECT_EQ(FPardune, nullptr);
}

TEST(ProgramState, OneResetPutsEveryLayerBackToItsStart)
{
    leaveEveryLayerChanged();
    ResetProgramGlobals();
    expectEveryLayerAtStart();
}

// In the child only: no reset registered before the tests but the start-up's.
TEST(ProgramStateChild, TheStartUpRegistersEveryLayersReset)
{
    if (!qEnvironmentVariableIsSet(StartUpRegistersResetsVariable)) GTEST_SKIP() << "runs in the child";
    RegisterLayers();
    leaveEveryLayerChanged();
    ResetProgramGlobals();
    expectEveryLayerAtStart();
}

TEST(ProgramState, TheStartUpRegistersEveryLayersReset)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(StartUpRegistersResetsVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ProgramStateChild.TheStartUpRegistersEveryLayersReset")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

// The two tests below run in this order: the first leaves the state changed
// for the second.
TEST(ProgramStateBetweenTests, ATestLeavesTheStateChanged)
{
    leaveEveryLayerChanged();
}

TEST(ProgramStateBetweenTests, TheNextTestStartsFromTheStart)
{
    expectEveryLayerAtStart();
}

} // namespace
