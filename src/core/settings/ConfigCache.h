#pragma once

#include "core/state/ProgramGlobals.h"

#include <QHash>
#include <QString>
#include <optional>

// An in-memory dictionary from text to text that exists only after its first
// use. The configuration store and the rights check each keep one.
class TStringCache
{
public:
    bool Exists() const { return m_values.has_value(); }
    // Creates the dictionary when missing.
    void Create();
    // True and the value when Key is cached.
    bool Find(const QString& Key, QString& Value) const;
    // Adds the entry when Key is not cached yet; an existing entry stays.
    void AddIfMissing(const QString& Key, const QString& Value);
    void Remove(const QString& Key);
    // Empties the dictionary; false when it does not exist yet.
    bool Clear();

private:
    std::optional<QHash<QString, QString>> m_values;
};

// The rights check's cache of the run. The configuration cache is reached
// only through the routines below, which keep its section index in step.
TStringCache& RightsCache();

// The configuration cache's key of a section and key: "<section> <key>".
// The program word is not part of it.
QString ConfigCacheKey(const QString& Section, const QString& Key);

// KeepParametersInMemory, ShowConfigReads: rows of core/state/ProgramGlobals.def.

// Creates the configuration cache when missing (the first CONFIG read).
void CreateConfigCache();
// True and the value when "<Section> <Key>" is cached, whatever
// KeepParametersInMemory says (the CONFIG reads always use the cache).
bool FindCachedConfig(const QString& Section, const QString& Key, QString& Value);
void CacheConfigValue(const QString& Section, const QString& Key, const QString& Value);
// Only while KeepParametersInMemory: true and the value when cached.
bool GetCachedConfig(const QString& Section, const QString& Key, QString& Value);
void RemoveCachedConfig(const QString& Section, const QString& Key);
bool ClearConfigCache();
bool ClearRightsCache();
