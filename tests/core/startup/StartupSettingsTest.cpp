/*
 * Checks how the flag that says whether user passwords are stored scrambled is settled at program
 * start. NormalisePasswordFlag reads the CONFIG rows of several programs, leaves a single KORVANA
 * row and sets PasswordsScrambled to match. The tests store their rows first and then compare the
 * whole table, or catch the statements sent through the hook of the main connection.
 */
#include "ConfigStoreFixture.h"

#include "core/data/SDM.h"
#include "core/startup/StartupSettings.h"
#include "core/state/ProgramGlobals.h"
#include "platform/db/Connection.h"

namespace {

const QString Sistem = QStringLiteral("Sistem");
const QString FlagKey = QStringLiteral("Kullanici Sifreleri Sifreli");

class PasswordFlagTest : public ConfigStoreFixture
{
protected:
    // The statements other than SELECT the next normalisation sends.
    QStringList writesOfNormalising()
    {
        QStringList writes;
        FSDM->DB->setWillExecute([&writes](db::Connection&, const QString& sql) {
            if (!sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) writes << sql;
        });
        NormalisePasswordFlag();
        // The hook refers to the local list, so it must be removed before this function returns.
        FSDM->DB->setWillExecute({});
        return writes;
    }
};

TEST_F(PasswordFlagTest, RowsOfOtherProgramsBecomeTheSuitesOneRow)
{
    struct Case
    {
        QStringList programValues; // "PROGNAME=VALUESTR"
        QString suiteRow;
        bool scrambled;
    };
    // One program with the value 1 is enough: HOTEL=0 with QNV=1 gives 1, and no rows at all give
    // 0.
    const Case cases[] = {
        {{}, QStringLiteral("KORVANA|Sistem|Kullanici Sifreleri Sifreli|0"), false},
        {{QStringLiteral("HOTEL=1")}, QStringLiteral("KORVANA|Sistem|Kullanici Sifreleri Sifreli|1"), true},
        {{QStringLiteral("HOTEL=0"), QStringLiteral("QNV=1")},
         QStringLiteral("KORVANA|Sistem|Kullanici Sifreleri Sifreli|1"),
         true},
        {{QStringLiteral("KORVANA=1"), QStringLiteral("HOTEL=0")},
         QStringLiteral("KORVANA|Sistem|Kullanici Sifreleri Sifreli|1"),
         true},
    };
    for (const Case& c : cases) {
        FSDM->DB->execute(QStringLiteral("DELETE FROM CONFIG"));
        for (const QString& pair : c.programValues)
            storeRow(pair.section(u'=', 0, 0), Sistem, FlagKey, pair.section(u'=', 1));
        NormalisePasswordFlag();
        // The full list is compared, so a row left over from HOTEL or QNV would fail the case.
        EXPECT_EQ(configRows(), QStringList{c.suiteRow}) << c.programValues.join(u',').toStdString();
        EXPECT_EQ(PasswordsScrambled, c.scrambled) << c.programValues.join(u',').toStdString();
    }
}

TEST_F(PasswordFlagTest, ASettledFlagIsReadWithoutAWriteSoAnotherProgramsLockDoesNotStopTheStart)
{
    storeRow(QStringLiteral("KORVANA"), Sistem, FlagKey, QStringLiteral("1"));
    db::Connection other(QStringLiteral("OTHER"));
    other.setConnectionString(FSDM->DB->connectionString());
    // This takes the SQLite write lock. Other connections can still read, but a write from DB
    // would be held up and fail.
    other.execute(QStringLiteral("BEGIN IMMEDIATE"));
    EXPECT_EQ(writesOfNormalising(), QStringList());
    EXPECT_TRUE(PasswordsScrambled);
    other.execute(QStringLiteral("ROLLBACK"));
}

} // namespace
