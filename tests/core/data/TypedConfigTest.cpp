/*
 * Checks the readers that turn stored configuration text into a flag or an integer. Each test
 * stores rows under fixed keys, reads them back through the typed readers and then inspects the
 * table, because reading a missing key also writes its default there. A default answers for a
 * missing key; a fallback answers for text that cannot be converted.
 */
#include "ConfigStoreFixture.h"

#include "core/data/ConfigFlag.h"
#include "core/data/ConfigInteger.h"

#include <stdexcept>

namespace {

class TypedConfigTest : public ConfigStoreFixture
{
protected:
    // Files the value under HOTEL and section S, the pair the readers below look up.
    void store(const QString& Key, const QString& Value)
    {
        storeRow(QStringLiteral("HOTEL"), QStringLiteral("S"), Key, Value);
    }
};

TEST_F(TypedConfigTest, FlagIsOnOnlyForOneAndAMissingKeyStoresItsDefault)
{
    store(QStringLiteral("One"), QStringLiteral("1"));
    store(QStringLiteral("Two"), QStringLiteral("2"));
    store(QStringLiteral("Spaced"), QStringLiteral(" 1"));
    store(QStringLiteral("Zero"), QStringLiteral("0"));
    EXPECT_TRUE(ReadConfigFlag(QStringLiteral("S"), QStringLiteral("One"), false));
    // The default is true in these three reads, so false has to come from the stored text:
    // anything but exactly "1" is off, even " 1" with a blank.
    EXPECT_FALSE(ReadConfigFlag(QStringLiteral("S"), QStringLiteral("Two"), true));
    EXPECT_FALSE(ReadConfigFlag(QStringLiteral("S"), QStringLiteral("Spaced"), true));
    EXPECT_FALSE(ReadConfigFlag(QStringLiteral("S"), QStringLiteral("Zero"), true));

    EXPECT_TRUE(ReadConfigFlag(QStringLiteral("S"), QStringLiteral("NewOn"), true));
    EXPECT_FALSE(ReadComputerConfigFlag(QStringLiteral("S"), QStringLiteral("NewOff"), false));
    const QStringList rows = configRows();
    EXPECT_TRUE(rows.contains(QStringLiteral("HOTEL|S|NewOn|1")));
    // The computer variant files its default under the section name built by ComputerSection, and
    // false is stored as 0.
    EXPECT_TRUE(rows.contains(QStringLiteral("HOTEL|") + ComputerSection(QStringLiteral("S")) +
                              QStringLiteral("|NewOff|0")));
}

TEST_F(TypedConfigTest, IntegerThrowsOnTextThatIsNoIntegerOrFallsBackWhenAsked)
{
    store(QStringLiteral("Spaced"), QStringLiteral(" 42 "));
    store(QStringLiteral("Words"), QStringLiteral("beş"));
    EXPECT_EQ(ReadConfigInteger(QStringLiteral("S"), QStringLiteral("Spaced"), 1), 42);
    EXPECT_EQ(ReadConfigInteger(QStringLiteral("S"), QStringLiteral("New"), 300), 300);
    EXPECT_TRUE(configRows().contains(QStringLiteral("HOTEL|S|New|300")));
    // Caught by hand instead of with EXPECT_THROW because the message is checked too; FAIL covers
    // the case that nothing is thrown.
    try {
        ReadConfigInteger(QStringLiteral("S"), QStringLiteral("Words"), 1);
        FAIL() << "no conversion error";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("'beş' is not a valid integer value"));
    }
    // The third argument is the default and the fourth the fallback: "beş" gives 2500, while the
    // missing key "Other" gives 45.
    EXPECT_EQ(ReadConfigIntegerOr(QStringLiteral("S"), QStringLiteral("Words"), 1, 2500), 2500);
    EXPECT_EQ(ReadConfigIntegerOr(QStringLiteral("S"), QStringLiteral("Spaced"), 1, 2500), 42);
    EXPECT_EQ(ReadConfigIntegerOr(QStringLiteral("S"), QStringLiteral("Other"), 45, 0), 45);
}

} // namespace
