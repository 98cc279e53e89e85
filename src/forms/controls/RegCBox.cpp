/*
 * Fills a combo box with the names found under a registry key. The setters, the explicit end of
 * loading and the first show all lead to one refresh, which asks the virtual ReadList for the
 * names, so a derived class can supply them from another source.
 */
#include "forms/controls/RegCBox.h"

#include "platform/ui/Registry.h"

namespace {

ui::RegistryRoot registryRoot(TRegistryComboBoxKey key)
{
    switch (key) {
    case TRegistryComboBoxKey::KEY_CLASSES_ROOT:
        return ui::RegistryRoot::ClassesRoot;
    case TRegistryComboBoxKey::KEY_CURRENT_USER:
        return ui::RegistryRoot::CurrentUser;
    case TRegistryComboBoxKey::KEY_LOCAL_MACHINE:
        return ui::RegistryRoot::LocalMachine;
    case TRegistryComboBoxKey::KEY_USERS:
        return ui::RegistryRoot::Users;
    case TRegistryComboBoxKey::KEY_CURRENT_CONFIG:
        break;
    }
    // Reached for KEY_CURRENT_CONFIG and for a value outside the enumeration.
    return ui::RegistryRoot::CurrentConfig;
}

} // namespace

TCustomRegistryComboBox::TCustomRegistryComboBox(QWidget* parent) : QComboBox(parent) {}

void TCustomRegistryComboBox::SetListType(TRegistryComboBoxListType value)
{
    // Setting the same value again neither re-reads the list nor resets the selection.
    if (FListType == value) return;
    FListType = value;
    Changed();
}

void TCustomRegistryComboBox::SetKey(TRegistryComboBoxKey value)
{
    if (FKey == value) return;
    FKey = value;
    Changed();
}

void TCustomRegistryComboBox::SetPath(const QString& value)
{
    if (FPath == value) return;
    FPath = value;
    Changed();
}

void TCustomRegistryComboBox::ReadList(QStringList& Params)
{
    // Cleared before the key is opened, so a failed open does not leave the previous names.
    Params.clear();
    const std::optional<ui::RegistryKey> key = ui::RegistryKey::open(registryRoot(FKey), FPath);
    if (!key) return;
    Params = FListType == TRegistryComboBoxListType::rcbltValueList ? key->valueNames() : key->subKeyNames();
}

void TCustomRegistryComboBox::Loaded()
{
    FLoading = false;
    Refresh();
}

void TCustomRegistryComboBox::Refresh()
{
    if (!parentWidget()) return;
    ReadList(fParams);
    clear();
    addItems(fParams);
    setCurrentIndex(fParams.isEmpty() ? -1 : 0);
}

void TCustomRegistryComboBox::showEvent(QShowEvent* event)
{
    // Loaded is virtual, so a derived class's extra steps run here as well. Later shows keep the
    // items and the selection.
    if (FLoading) Loaded();
    QComboBox::showEvent(event);
}

void TCustomRegistryComboBox::Changed()
{
    if (!FLoading) Refresh();
}
