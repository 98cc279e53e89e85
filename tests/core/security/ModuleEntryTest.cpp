/*
 * Tests how ModuleEntryLevel turns a row of the USER table into an access level, or refuses entry
 * by throwing. Each test sets configuration switches, adds users and then calls levelOf, which
 * loads the row and hands it over. ModuleId selects the flag and level column that count. Two
 * preparation steps may change the USER table during that call, so the tests also read columns
 * back afterwards.
 */
#include "RightsFixture.h"

#include "core/data/SDM.h"
#include "core/security/ModuleEntry.h"
#include "core/state/ProgramGlobals.h"
#include "platform/db/dataset/Dataset.h"

#include <stdexcept>

namespace {

class ModuleEntryTest : public RightsFixture
{
protected:
    // Inserts the code alone first, so columns not named in assignments keep what the database
    // gives them; the null cases below depend on this. The assignments are the SET part of an
    // UPDATE, such as "YETKISI=5, ONBURO=0".
    void addUser(const QString& code, const QString& assignments)
    {
        FSDM->DB->execute(QStringLiteral("INSERT INTO [USER] (KODU) VALUES (?)"), {code});
        if (!assignments.isEmpty())
            FSDM->DB->execute(
                QStringLiteral("UPDATE [USER] SET ") + assignments + QStringLiteral(" WHERE KODU=?"), {code});
    }

    // A code without a row still yields an open, empty dataset, which is how the tests present a
    // missing group.
    int levelOf(const QString& code)
    {
        db::Dataset row;
        row.setConnection(FSDM->DB);
        row.setSql(QStringLiteral("SELECT * FROM [USER] WHERE KODU='") + code + u'\'');
        row.open();
        return ModuleEntryLevel(row);
    }

    // Returns the text "NULL" for a null so that it can be told from 0 or an empty string. The row
    // must exist, since the first one is taken unchecked.
    QString column(const QString& code, const QString& name)
    {
        const db::ResultSet result = FSDM->DB->query(
            QStringLiteral("SELECT ") + name + QStringLiteral(" FROM [USER] WHERE KODU=?"), {code});
        return result.rows.at(0).at(0).isNull() ? QStringLiteral("NULL") : result.rows.at(0).at(0).toString();
    }
};

TEST_F(ModuleEntryTest, WithoutTheSwitchesTheLevelIsYetkisi)
{
    // ONBURO=0 would refuse entry and YETKISIOTEL=2 would lower the level if their switches were
    // on; the result 5 shows that both are ignored.
    addUser(QStringLiteral("GENEL"), QStringLiteral("YETKISI=5, ONBURO=0, YETKISIOTEL=2"));
    EXPECT_EQ(levelOf(QStringLiteral("GENEL")), 5);
}

TEST_F(ModuleEntryTest, GateRefusesAModuleWhoseFlagIsOff)
{
    WriteConfig(QStringLiteral("Yetkilendirme"), QStringLiteral("Modul Bazinda Giris Sinirlamasi Devrede"),
                QStringLiteral("1"));
    // Marks the preparation as already done. Without it, ONBURO, which no user here holds, would
    // be opened for everyone and the refusal could not happen.
    WriteConfig(QStringLiteral("Yetkilendirme"),
                QStringLiteral("Modul Bazinda Giris Yetkisi On Hazirlik Yapildi v2"), QStringLiteral("1"));
    addUser(QStringLiteral("ONBUROSUZ"), QStringLiteral("YETKISI=3, ONBURO=0, QNV=1"));
    try {
        levelOf(QStringLiteral("ONBUROSUZ"));
        FAIL() << "the gate let the user in";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Bu Programa Giriş İzniniz Yok!.");
    }
    // The same user passes under module 16, where QNV=1 is the flag that counts.
    ModuleId = 16;
    EXPECT_EQ(levelOf(QStringLiteral("ONBUROSUZ")), 3);
    ModuleId = 2; // modules without a flag pass
    EXPECT_EQ(levelOf(QStringLiteral("ONBUROSUZ")), 3);
}

TEST_F(ModuleEntryTest, AMissingGroupRowIsARefusedGate)
{
    addUser(QStringLiteral("A"), QStringLiteral("YETKISI=3, ONBURO=1"));
    EXPECT_EQ(levelOf(QStringLiteral("YOK")), 0); // no gate: no row, no level
    WriteConfig(QStringLiteral("Yetkilendirme"), QStringLiteral("Modul Bazinda Giris Sinirlamasi Devrede"),
                QStringLiteral("1"));
    // Module 2 has no flag and lets existing users pass, yet with the gate on it must refuse a
    // missing row as well.
    for (const int module : {1, 16, 2}) {
        ModuleId = module;
        try {
            levelOf(QStringLiteral("YOK"));
            // Records the failure without leaving the test, so the remaining modules are still
            // tried.
            ADD_FAILURE() << "the gate let a missing group in, module " << module;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Bu Programa Giriş İzniniz Yok!.");
        }
    }
}

TEST_F(ModuleEntryTest, FirstGateOpensUnusedFlagsOnceAndSeesTheResult)
{
    WriteConfig(QStringLiteral("Yetkilendirme"), QStringLiteral("Modul Bazinda Giris Sinirlamasi Devrede"),
                QStringLiteral("1"));
    addUser(QStringLiteral("A"), QStringLiteral("YETKISI=4, POS=0")); // ONBURO null: opened
    addUser(QStringLiteral("B"),
            QStringLiteral("YETKISI=4, POS=0, ONBURO=0")); // nobody has POS: opened for all
    // levelOf loaded the row while ONBURO was still null. Getting 4 instead of an exception shows
    // that the gate judges by the values after the preparation.
    EXPECT_EQ(levelOf(QStringLiteral("A")), 4);
    EXPECT_EQ(column(QStringLiteral("A"), QStringLiteral("ONBURO")), QStringLiteral("1"));
    // B keeps its 0 because it was set explicitly and ONBURO is in use through A; only POS, which
    // was 0 for both users, is opened for B.
    EXPECT_EQ(column(QStringLiteral("B"), QStringLiteral("ONBURO")), QStringLiteral("0"));
    EXPECT_EQ(column(QStringLiteral("B"), QStringLiteral("POS")), QStringLiteral("1"));
    EXPECT_EQ(ReadConfig(QStringLiteral("Yetkilendirme"),
                         QStringLiteral("Modul Bazinda Giris Yetkisi On Hazirlik Yapildi v2"),
                         QStringLiteral("0")),
              QStringLiteral("1"));
    // The preparation ran once: a flag switched off afterwards stays off.
    FSDM->DB->execute(QStringLiteral("UPDATE [USER] SET ONBURO=0"));
    // With ONBURO at 0 for all users, a second preparation would open it again and nothing would
    // be thrown.
    EXPECT_THROW(levelOf(QStringLiteral("A")), std::runtime_error);
}

TEST_F(ModuleEntryTest, ModuleLevelsFilledFromYetkisiOnce)
{
    WriteConfig(QStringLiteral("Yetkilendirme"), QStringLiteral("Modul Bazinda Yetki Seviyeleri Devrede"),
                QStringLiteral("1"));
    // Only null level columns are filled from YETKISI: YETKISIQNV keeps its 2, so module 16 gives
    // 2 while the other modules tried give 6.
    addUser(QStringLiteral("A"), QStringLiteral("YETKISI=6, YETKISIQNV=2"));
    EXPECT_EQ(levelOf(QStringLiteral("A")), 6); // YETKISIOTEL was null: YETKISI
    ModuleId = 16;
    EXPECT_EQ(levelOf(QStringLiteral("A")), 2);
    ModuleId = 8;
    EXPECT_EQ(levelOf(QStringLiteral("A")), 6);
    EXPECT_EQ(column(QStringLiteral("A"), QStringLiteral("YETKISIPERSONEL")), QStringLiteral("6"));
}

} // namespace
