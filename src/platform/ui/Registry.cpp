/*
 * Keeps a registry-like tree of keys and values in one JSON file. A read loads the file and walks
 * from the root to the key, while a change loads it, rebuilds the objects along the path and saves
 * the whole store. A RegistryKey therefore needs just a root and a path, and no content is cached
 * between calls. Names match without regard to case but keep their stored spelling. Reads treat a
 * missing or unreadable store as holding nothing, whereas changes throw RegistryError if the store
 * is damaged.
 */
#include "platform/ui/Registry.h"

#include "platform/files/FileError.h"
#include "platform/files/SafeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <functional>

// The file holds one object per root with storage; a key is
// {"name": ..., "keys": [key...], "values": [{"name": ..., "string"|"integer": ...}]}.

namespace ui {

namespace {

// While this is empty, registryFile uses the default location.
QString overriddenFile;

const auto kKeys = QStringLiteral("keys");
const auto kValues = QStringLiteral("values");
const auto kName = QStringLiteral("name");
const auto kString = QStringLiteral("string");
const auto kInteger = QStringLiteral("integer");

// For a root without storage, loadKey finds nothing and changeKey throws.
std::optional<QString> rootName(RegistryRoot root)
{
    switch (root) {
    case RegistryRoot::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case RegistryRoot::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case RegistryRoot::ClassesRoot:
    case RegistryRoot::Users:
    case RegistryRoot::CurrentConfig:
        break;
    }
    return std::nullopt;
}

QStringList splitPath(const QString& path)
{
    QString normalised = path;
    normalised.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return normalised.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index of the entry named name in a "keys" or "values" array, or -1.
qsizetype indexOf(const QJsonArray& entries, const QString& name)
{
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (sameName(entries[i].toObject().value(kName).toString(), name)) return i;
    return -1;
}

QStringList namesOf(const QJsonArray& entries)
{
    QStringList names;
    for (const QJsonValue& entry : entries)
        names << entry.toObject().value(kName).toString();
    return names;
}

// The whole store; nullopt when the file exists but cannot be read as a store.
std::optional<QJsonObject> loadStore()
{
    QFile file(registryFile());
    // A missing file is a valid empty store, so the first change can create it. An unreadable file
    // must stay distinct from that, or the next save would replace its content.
    if (!file.exists()) return QJsonObject();
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return document.object();
}

void saveStore(const QJsonObject& store)
{
    const QString path = registryFile();
    try {
        files::SafeFileWriter::write(path, QJsonDocument(store).toJson(),
                                     files::SafeFileWriter::Target::ProgramChosen,
                                     files::SafeFileWriter::Folders::Create);
    } catch (const files::FileError& e) {
        // File errors become the same type that changeKey throws itself, so code that writes has
        // one exception type to handle.
        throw RegistryError(e.what());
    }
}

// The key at path under root; spelled (when given) receives the path as stored.
std::optional<QJsonObject> findKey(const QJsonObject& root, const QStringList& path,
                                   QStringList* spelled = nullptr)
{
    // An empty path returns the root itself. When a part is missing, spelled already holds the
    // parts matched before it, so it is meaningful only on success.
    QJsonObject key = root;
    for (const QString& name : path) {
        const QJsonArray children = key.value(kKeys).toArray();
        const qsizetype i = indexOf(children, name);
        if (i < 0) return std::nullopt;
        key = children[i].toObject();
        if (spelled) *spelled << key.value(kName).toString();
    }
    return key;
}

// Applies change to the key at path under key, creating missing keys; spelled
// receives the path as stored.
QJsonObject changedKey(QJsonObject key, const QStringList& path, QStringList& spelled,
                       const std::function<void(QJsonObject&)>& change)
{
    // The path is used up here, so this is the target key. For the path a, b the outer call
    // handles a, the next one b, and the third arrives here with nothing left.
    if (path.isEmpty()) {
        change(key);
        return key;
    }
    QJsonArray children = key.value(kKeys).toArray();
    qsizetype i = indexOf(children, path.first());
    if (i < 0) {
        // A new key starts with just its name, as readers take absent arrays for empty ones.
        children.append(QJsonObject{{kName, path.first()}});
        i = children.size() - 1;
    }
    QJsonObject child = children[i].toObject();
    spelled << child.value(kName).toString();
    // JSON objects and arrays are held by value, so the changed child has to be put back into its
    // array, and the array into its key, at each level on the way up.
    children[i] = changedKey(child, path.mid(1), spelled, change);
    key[kKeys] = children;
    return key;
}

// Loads the store, applies change to the key (created when missing) and saves.
QStringList changeKey(RegistryRoot root, const QStringList& path,
                      const std::function<void(QJsonObject&)>& change)
{
    const std::optional<QString> name = rootName(root);
    if (!name) throw RegistryError("this registry root has no storage");
    std::optional<QJsonObject> store = loadStore();
    // Stopping before the save leaves the damaged file as it is.
    if (!store) throw RegistryError("the registry store " + registryFile().toStdString() + " is damaged");
    QStringList spelled;
    (*store)[*name] = changedKey(store->value(*name).toObject(), path, spelled, change);
    saveStore(*store);
    return spelled;
}

std::optional<QJsonObject> loadKey(RegistryRoot root, const QStringList& path, QStringList* spelled = nullptr)
{
    const std::optional<QString> name = rootName(root);
    if (!name) return std::nullopt;
    const std::optional<QJsonObject> store = loadStore();
    if (!store) return std::nullopt;
    const QJsonValue rootKey = store->value(*name);
    // A root that has never been written has no object yet, so even an empty path finds nothing
    // there until a key is created.
    if (!rootKey.isObject()) return std::nullopt;
    return findKey(rootKey.toObject(), path, spelled);
}

QVariant valueOf(const QJsonObject& entry)
{
    // The integer member takes precedence, and an entry with neither member reads as an empty
    // string.
    if (entry.contains(kInteger)) return QVariant(qint64(entry.value(kInteger).toDouble()));
    return QVariant(entry.value(kString).toString());
}

} // namespace

std::optional<RegistryKey> RegistryKey::open(RegistryRoot root, const QString& path)
{
    QStringList spelled;
    if (!loadKey(root, splitPath(path), &spelled)) return std::nullopt;
    // The key keeps the spelling found in the store, which may differ in case from the path asked
    // for.
    return RegistryKey(root, spelled);
}

RegistryKey RegistryKey::create(RegistryRoot root, const QString& path)
{
    // The empty change is enough, because changedKey creates the missing keys on its way down.
    // Existing keys keep their content.
    return RegistryKey(root, changeKey(root, splitPath(path), [](QJsonObject&) {}));
}

QStringList RegistryKey::subKeyNames() const
{
    // The key is looked up again on each call and may have left the file since it was opened, in
    // which case the list is empty.
    const std::optional<QJsonObject> key = loadKey(m_root, m_path);
    return key ? namesOf(key->value(kKeys).toArray()) : QStringList();
}

QStringList RegistryKey::valueNames() const
{
    const std::optional<QJsonObject> key = loadKey(m_root, m_path);
    return key ? namesOf(key->value(kValues).toArray()) : QStringList();
}

std::optional<QVariant> RegistryKey::value(const QString& name) const
{
    const std::optional<QJsonObject> key = loadKey(m_root, m_path);
    if (!key) return std::nullopt;
    const QJsonArray values = key->value(kValues).toArray();
    const qsizetype i = indexOf(values, name);
    if (i < 0) return std::nullopt;
    return valueOf(values[i].toObject());
}

QString RegistryKey::readString(const QString& name) const
{
    const std::optional<QVariant> stored = value(name);
    // An integer comes back as decimal text. A missing value and a stored empty string look the
    // same here, while value() tells them apart.
    return stored ? stored->toString() : QString();
}

void RegistryKey::writeString(const QString& name, const QString& value)
{
    writeValue(name, QVariant(value));
}

void RegistryKey::writeInteger(const QString& name, qint64 value)
{
    writeValue(name, QVariant(value));
}

void RegistryKey::writeValue(const QString& name, const QVariant& value)
{
    // If the key has gone from the file, changeKey creates it again, and m_path takes over the
    // spelling now stored.
    m_path = changeKey(m_root, m_path, [&](QJsonObject& key) {
        QJsonArray values = key.value(kValues).toArray();
        const qsizetype i = indexOf(values, name);
        // Building the entry afresh drops the old type. If the integer 5 were overwritten with a
        // string in place, the integer member would remain and valueOf would still return 5. An
        // existing name keeps its stored spelling.
        QJsonObject entry{{kName, i < 0 ? name : values[i].toObject().value(kName).toString()}};
        if (value.typeId() == QMetaType::QString)
            entry[kString] = value.toString();
        else
            entry[kInteger] = double(value.toLongLong());
        if (i < 0)
            values.append(entry);
        else
            values[i] = entry;
        key[kValues] = values;
    });
}

bool RegistryKey::deleteValue(const QString& name)
{
    // Set from inside the change, because changeKey itself returns only the path.
    bool found = false;
    m_path = changeKey(m_root, m_path, [&](QJsonObject& key) {
        QJsonArray values = key.value(kValues).toArray();
        const qsizetype i = indexOf(values, name);
        found = i >= 0;
        if (found) values.removeAt(i);
        key[kValues] = values;
    });
    return found;
}

QString registryFile()
{
    if (!overriddenFile.isEmpty()) return overriddenFile;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Korvana/registry.json"));
}

void setRegistryFile(const QString& path)
{
    // Takes effect from the next read or change, also for keys already open, since they do not
    // remember the file. An empty path restores the default location.
    overriddenFile = path;
}

} // namespace ui
