/*
 * Exercises a store of registry-style keys and values kept in one JSON file, with a small set of
 * roots at the top. The fixture points the store at a file in a temporary folder before each test
 * and drops that override afterwards. A test creates keys, writes through them and opens them
 * again by another spelling to see what the store matched. Failure takes two forms: opening yields
 * an empty result, while creating a key that cannot be stored throws.
 */
#include "platform/ui/Registry.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using ui::RegistryKey;
using ui::RegistryRoot;

namespace {

class Registry : public ::testing::Test
{
protected:
    // The store's location is process-wide, so it must be redirected before a test touches a key,
    // or the test would work on the user's own file.
    void SetUp() override { ui::setRegistryFile(folder.filePath("config/registry.json")); }
    // An empty path selects the default location again. This runs before the folder member is
    // destroyed, so the store does not keep pointing into a removed folder.
    void TearDown() override { ui::setRegistryFile({}); }

    testsupport::TempFolder folder;
};

} // namespace

TEST_F(Registry, DefaultStoreLivesInTheUsersConfigFolder)
{
    // SetUp has already redirected the store, so the default path shows only after the override is
    // cleared. Just the path is read here.
    ui::setRegistryFile({});
    EXPECT_TRUE(ui::registryFile().endsWith("/Korvana/registry.json")) << ui::registryFile().toStdString();
}

TEST_F(Registry, MissingKeyDoesNotOpen)
{
    EXPECT_FALSE(RegistryKey::open(RegistryRoot::CurrentUser, "Software\\Korvana"));
    RegistryKey::create(RegistryRoot::CurrentUser, "Software");
    EXPECT_FALSE(RegistryKey::open(RegistryRoot::CurrentUser, "Software\\Korvana"));
    EXPECT_TRUE(RegistryKey::open(RegistryRoot::CurrentUser, "Software"));
}

TEST_F(Registry, KeysAndValuesKeepOrderAndMatchCaseInsensitively)
{
    RegistryKey key = RegistryKey::create(RegistryRoot::LocalMachine, "\\Software\\Korvana\\");
    // Case and separators differ from the line above, yet this must land under the same parent.
    // Zeta comes before Alfa so that a sorted list would fail the order check.
    RegistryKey::create(RegistryRoot::LocalMachine, "software/KORVANA/Zeta");
    RegistryKey::create(RegistryRoot::LocalMachine, "Software\\Korvana\\Alfa");
    key.writeString("Yol", "C:\\Otel");
    key.writeInteger("Sürüm", 4);
    // Replaces the value written as "Yol": the list keeps its first spelling and position, and
    // only the data changes.
    key.writeString("yol", "D:\\Otel");

    const std::optional<RegistryKey> opened =
        RegistryKey::open(RegistryRoot::LocalMachine, "SOFTWARE\\korvana");
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->path(), QString("Software\\Korvana"));
    EXPECT_EQ(opened->subKeyNames(), QStringList({"Zeta", "Alfa"}));
    EXPECT_EQ(opened->valueNames(), QStringList({"Yol", "Sürüm"}));
    EXPECT_EQ(opened->readString("YOL"), QString("D:\\Otel"));
    EXPECT_EQ(opened->value("sürüm"), QVariant(qint64(4)));
    // A missing value is nullopt through value() but an empty string through readString(), which
    // therefore cannot tell missing from empty.
    EXPECT_EQ(opened->value("Yok"), std::nullopt);
    EXPECT_EQ(opened->readString("Yok"), QString());
}

TEST_F(Registry, RootsAreSeparateAndOthersHoldNothing)
{
    RegistryKey::create(RegistryRoot::CurrentUser, "Software\\A").writeString("x", "1");
    EXPECT_FALSE(RegistryKey::open(RegistryRoot::LocalMachine, "Software\\A"));
    for (RegistryRoot root : {RegistryRoot::ClassesRoot, RegistryRoot::Users, RegistryRoot::CurrentConfig}) {
        // The empty path means the root itself, and even that does not open for these roots.
        EXPECT_FALSE(RegistryKey::open(root, ""));
        EXPECT_FALSE(RegistryKey::open(root, "Software\\A"));
        EXPECT_THROW(RegistryKey::create(root, "Software\\A"), ui::RegistryError);
    }
}

TEST_F(Registry, DeleteValue)
{
    RegistryKey key = RegistryKey::create(RegistryRoot::CurrentUser, "K");
    key.writeString("a", "1");
    key.writeString("b", "2");
    EXPECT_TRUE(key.deleteValue("A"));
    // The first call matched "a" through "A" and removed it, so the second finds nothing and
    // returns false.
    EXPECT_FALSE(key.deleteValue("a"));
    EXPECT_EQ(key.valueNames(), QStringList({"b"}));
}

TEST_F(Registry, DamagedStoreReadsAsEmptyAndIsNeverOverwritten)
{
    const QString path = folder.writeFile("config/registry.json", "{ not json");
    EXPECT_FALSE(RegistryKey::open(RegistryRoot::CurrentUser, ""));
    // Reading tolerates the broken file, but a write has to refuse: saving a new key would replace
    // content that could still be repaired by hand.
    EXPECT_THROW(RegistryKey::create(RegistryRoot::CurrentUser, "K"), ui::RegistryError);
    EXPECT_EQ(folder.readFile("config/registry.json"), QByteArray("{ not json"));
}
