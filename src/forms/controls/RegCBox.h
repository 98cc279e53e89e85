#pragma once

#include <QComboBox>
#include <QStringList>

// What the registry combo lists of its key.
enum class TRegistryComboBoxListType
{
    rcbltKeyList,
    rcbltValueList
};

// The registry root the combo reads from.
enum class TRegistryComboBoxKey
{
    KEY_CLASSES_ROOT,
    KEY_CURRENT_USER,
    KEY_LOCAL_MACHINE,
    KEY_USERS,
    KEY_CURRENT_CONFIG
};

// A drop-down of the sub-keys or value names of one registry key. Until Loaded
// runs (explicitly, or when the control is first shown) the setters only store
// their value; afterwards each change refreshes the items.
class TCustomRegistryComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TCustomRegistryComboBox(QWidget* parent = nullptr);

    TRegistryComboBoxListType ListType() const { return FListType; }
    void SetListType(TRegistryComboBoxListType value);
    TRegistryComboBoxKey Key() const { return FKey; }
    void SetKey(TRegistryComboBoxKey value);
    QString Path() const { return FPath; }
    void SetPath(const QString& value);

    // Fills Params with the names under the key; empty when it cannot be opened.
    virtual void ReadList(QStringList& Params);
    // The end of setting the control up: refreshes the items.
    virtual void Loaded();
    bool IsLoading() const { return FLoading; }

protected:
    // Re-reads the list into the items, the first one selected (only with a parent window).
    void Refresh();
    void showEvent(QShowEvent* event) override;

private:
    void Changed();

    TRegistryComboBoxListType FListType = TRegistryComboBoxListType::rcbltKeyList;
    TRegistryComboBoxKey FKey = TRegistryComboBoxKey::KEY_CURRENT_USER;
    QString FPath;
    QStringList fParams;
    bool FLoading = true;
};
