/*
 * Keeps settings and rights in memory as text, in two process-wide caches made on first use. The
 * settings cache holds a value in two places: nested by section and key for the quick lookup, and
 * under the joined text of both, which decides whether a setting is already present. Adding does
 * not overwrite, so a changed value shows up only after the old entry is removed. The free
 * functions at the end are the entry points that the CONFIG readers and writers call.
 */
#include "core/config/ConfigCache.h"

#include "core/logs/SQLMonitor.h"

bool KeepParametersInMemory = false;
bool ShowConfigReads = false;

void TStringCache::Create()
{
    if (!m_values) m_values.emplace();
}

bool TStringCache::Find(const QString& Key, QString& Value) const
{
    if (!m_values) return false;
    const auto it = m_values->constFind(Key);
    if (it == m_values->constEnd()) return false;
    Value = it.value();
    return true;
}

void TStringCache::AddIfMissing(const QString& Key, const QString& Value)
{
    Create();
    // The first value stays: adding "2" under a key that holds "1" leaves "1".
    if (!m_values->contains(Key)) m_values->insert(Key, Value);
}

void TStringCache::Remove(const QString& Key)
{
    if (m_values) m_values->remove(Key);
}

bool TStringCache::Clear()
{
    if (!m_values) return false;
    m_values->clear();
    return true;
}

bool TConfigCache::Find(const QString& Section, const QString& Key, QString& Value) const
{
    if (!Exists()) return false;
    // The nested lookup comes first because it needs no joined string to be built.
    const auto section = m_bySection.constFind(Section);
    if (section != m_bySection.cend()) {
        const auto entry = section->constFind(Key);
        if (entry != section->cend()) {
            Value = *entry;
            return true;
        }
    }
    // Another section and key may have made the same joined key.
    return m_joined.Find(ConfigCacheKey(Section, Key), Value);
}

void TConfigCache::AddIfMissing(const QString& Section, const QString& Key, const QString& Value)
{
    const QString joined = ConfigCacheKey(Section, Key);
    QString existing;
    // "A" with "B C" and "A B" with "C" both join to "A B C". The second one added is dropped
    // here, and its Find then gets the first one's value from m_joined.
    if (m_joined.Find(joined, existing)) return;
    m_joined.AddIfMissing(joined, Value);
    m_bySection[Section].insert(Key, Value);
}

void TConfigCache::Remove(const QString& Section, const QString& Key)
{
    const QString joined = ConfigCacheKey(Section, Key);
    m_joined.Remove(joined);
    // Every split of the joined key at a space.
    for (qsizetype at = joined.indexOf(u' '); at >= 0; at = joined.indexOf(u' ', at + 1)) {
        // For "A B C" this tries "A" with "B C", then "A B" with "C". Without it, Find could still
        // return a removed value from the nested map.
        const auto section = m_bySection.find(joined.left(at));
        if (section == m_bySection.end()) continue;
        section->remove(joined.mid(at + 1));
        if (section->isEmpty()) m_bySection.erase(section);
    }
}

bool TConfigCache::Clear()
{
    m_bySection.clear();
    return m_joined.Clear();
}

TConfigCache& ConfigCache()
{
    static TConfigCache cache;
    return cache;
}

TStringCache& RightsCache()
{
    static TStringCache cache;
    return cache;
}

QString ConfigCacheKey(const QString& Section, const QString& Key)
{
    QString key;
    key.reserve(Section.size() + 1 + Key.size());
    key.append(Section).append(u' ').append(Key);
    return key;
}

bool FindCachedConfig(const QString& Section, const QString& Key, QString& Value)
{
    return ConfigCache().Find(Section, Key, Value);
}

void CacheConfigValue(const QString& Section, const QString& Key, const QString& Value)
{
    ConfigCache().AddIfMissing(Section, Key, Value);
}

bool GetCachedConfig(const QString& Section, const QString& Key, QString& Value)
{
    // KeepParametersInMemory gates this function alone; FindCachedConfig answers from the cache
    // even with the switch off.
    if (!KeepParametersInMemory || !FindCachedConfig(Section, Key, Value)) return false;
    if (ShowConfigReads)
        SQLMonitorAdd(Section + QStringLiteral(" : ") + Key + QStringLiteral(" : ") + Value, false);
    return true;
}

void RemoveCachedConfig(const QString& Section, const QString& Key)
{
    ConfigCache().Remove(Section, Key);
}

bool ClearConfigCache()
{
    return ConfigCache().Clear();
}

bool ClearRightsCache()
{
    return RightsCache().Clear();
}
