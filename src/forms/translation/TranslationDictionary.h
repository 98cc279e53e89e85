#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// A dictionary from text key to translation. Two keys are equal when they are
// the same string, or both non-empty and equal ignoring the case of the
// letters a to z. Entries are enumerated in the order they were added.
class TTranslationDictionary
{
public:
    struct Entry
    {
        QString Key;
        QString Translation;
    };

    bool Contains(const QString& Key) const;
    // The translation of Key; nullopt when the key is missing.
    std::optional<QString> Find(const QString& Key) const;
    // Adds Key -> Translation; an existing entry is kept (false then).
    bool Add(const QString& Key, const QString& Translation);
    // Sets Key -> Translation, adding the entry when missing.
    void Set(const QString& Key, const QString& Translation);
    void Clear();
    int Count() const { return int(FEntries.size()); }
    const QList<Entry>& Entries() const { return FEntries; }

private:
    // The comparer's form of a key: a to z upper-cased.
    static QString ComparerKey(const QString& Key);

    QList<Entry> FEntries;
    QHash<QString, qsizetype> FIndex;
};
