/*
 * Exercises a combo box that fills itself with the names of the sub-keys or of the values under a
 * registry key. The fixture replaces the registry by a JSON file in a temporary folder and creates
 * a small key tree there. Nothing is read until loading has ended, through Loaded() or the first
 * show of the form; after that a change of root, path or list type refills the list at once.
 */
#include "forms/controls/RegCBox.h"
#include "platform/ui/Registry.h"
#include "support/TempFolder.h"

#include <QWidget>
#include <gtest/gtest.h>

using ui::RegistryKey;
using ui::RegistryRoot;

namespace {

class RegistryComboBox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before the keys are created, so that they are written to this file.
        ui::setRegistryFile(folder.filePath("registry.json"));
        RegistryKey key = RegistryKey::create(RegistryRoot::CurrentUser, "Software\\Korvana");
        RegistryKey::create(RegistryRoot::CurrentUser, "Software\\Korvana\\Otel");
        RegistryKey::create(RegistryRoot::CurrentUser, "Software\\Korvana\\Muhasebe");
        key.writeString("Sunucu", "localhost");
        key.writeString("Veritabani", "OTEL");
        // The form is the parent and deletes the combo.
        combo = new TCustomRegistryComboBox(&form);
        combo->SetPath("Software\\Korvana");
    }
    // Runs before the members are destroyed, so the file is given up while its folder still
    // exists.
    void TearDown() override { ui::setRegistryFile({}); }

    QStringList items() const
    {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }

    testsupport::TempFolder folder;
    QWidget form;
    TCustomRegistryComboBox* combo = nullptr;
};

} // namespace

TEST_F(RegistryComboBox, ListsSubKeysWithTheFirstSelected)
{
    EXPECT_EQ(combo->ListType(), TRegistryComboBoxListType::rcbltKeyList);
    combo->SetKey(TRegistryComboBoxKey::KEY_CURRENT_USER);
    combo->Loaded();
    // The names come in the order of creation, not of the alphabet.
    EXPECT_EQ(items(), QStringList({"Otel", "Muhasebe"}));
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->currentText(), QString("Otel"));
}

TEST_F(RegistryComboBox, SettersRefreshOnlyAfterLoading)
{
    combo->SetListType(TRegistryComboBoxListType::rcbltValueList);
    EXPECT_EQ(combo->count(), 0);
    form.show(); // the first show ends loading
    EXPECT_FALSE(combo->IsLoading());
    EXPECT_EQ(items(), QStringList({"Sunucu", "Veritabani"}));

    combo->SetListType(TRegistryComboBoxListType::rcbltKeyList);
    EXPECT_EQ(items(), QStringList({"Otel", "Muhasebe"}));
    combo->SetPath("Software\\Korvana\\Otel");
    // Otel has no sub-keys, so the refresh leaves nothing.
    EXPECT_EQ(combo->count(), 0);
}

TEST_F(RegistryComboBox, KeyThatCannotBeOpenedGivesAnEmptyUnselectedList)
{
    // No root has been set, yet both sub-keys are found: the current user is the default.
    combo->Loaded();
    ASSERT_EQ(combo->count(), 2);
    for (TRegistryComboBoxKey root :
         {TRegistryComboBoxKey::KEY_LOCAL_MACHINE, TRegistryComboBoxKey::KEY_CLASSES_ROOT,
          TRegistryComboBoxKey::KEY_USERS, TRegistryComboBoxKey::KEY_CURRENT_CONFIG}) {
        // Returns to the filled key before each root, so that an empty list comes from the root
        // under test and not from the previous one.
        combo->SetKey(TRegistryComboBoxKey::KEY_CURRENT_USER);
        combo->SetKey(root);
        EXPECT_EQ(combo->count(), 0);
        EXPECT_EQ(combo->currentIndex(), -1);
        EXPECT_EQ(combo->currentText(), QString());
    }
}

TEST_F(RegistryComboBox, WithoutParentNothingIsRead)
{
    TCustomRegistryComboBox orphan;
    orphan.SetPath("Software\\Korvana");
    orphan.Loaded();
    EXPECT_EQ(orphan.count(), 0);
}
