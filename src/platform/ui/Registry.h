#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <stdexcept>

namespace ui {

// The roots of the Windows registry. Only the current-user and local-machine
// roots have storage here; the others hold nothing.
enum class RegistryRoot
{
    ClassesRoot,
    CurrentUser,
    LocalMachine,
    Users,
    CurrentConfig
};

struct RegistryError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// A key of the registry stand-in: a tree of keys with named string and integer
// values, kept in one settings file. Key paths use "\" (or "/") between keys;
// key and value names are matched case-insensitively and keep their spelling
// and order. Every read sees the file as it is now; every write replaces the
// file atomically.
class RegistryKey
{
public:
    // The key, or nullopt when it does not exist (or the store is unreadable).
    static std::optional<RegistryKey> open(RegistryRoot root, const QString& path);
    // The key, created with its missing parents. Throws RegistryError for a
    // root without storage or when the store cannot be written.
    static RegistryKey create(RegistryRoot root, const QString& path);

    QStringList subKeyNames() const;
    QStringList valueNames() const;
    // A QString or a qint64; nullopt when the value (or the key) is missing.
    std::optional<QVariant> value(const QString& name) const;
    // The value as text; empty when missing.
    QString readString(const QString& name) const;

    // Write or replace a value; throws RegistryError when the store cannot be written.
    void writeString(const QString& name, const QString& value);
    void writeInteger(const QString& name, qint64 value);
    // Returns false when there was no such value.
    bool deleteValue(const QString& name);

    RegistryRoot root() const { return m_root; }
    QString path() const { return m_path.join(QLatin1Char('\\')); }

private:
    RegistryKey(RegistryRoot root, QStringList path) : m_root(root), m_path(std::move(path)) {}
    void writeValue(const QString& name, const QVariant& value);

    RegistryRoot m_root;
    QStringList m_path; // spelled as stored
};

// The settings file behind the registry stand-in: "registry.json" in the
// user's config folder unless overridden.
QString registryFile();
// Overrides the settings file (tests); an empty path restores the default.
void setRegistryFile(const QString& path);

} // namespace ui
