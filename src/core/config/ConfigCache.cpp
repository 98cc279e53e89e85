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

TStringCache& ConfigCache()
{
    static TStringCache cache;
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

namespace {

// The key of a lookup, built in a buffer kept for the run: cached reads sit in
// loops and form events and need no allocation (main thread only).
const QString& lookupKey(const QString& Section, const QString& Key)
{
    static QString buffer;
    buffer.resize(0);
    buffer.append(Section).append(u' ').append(Key);
    return buffer;
}

} // namespace

bool FindCachedConfig(const QString& Section, const QString& Key, QString& Value)
{
    return ConfigCache().Find(lookupKey(Section, Key), Value);
}

void CacheConfigValue(const QString& Section, const QString& Key, const QString& Value)
{
    ConfigCache().AddIfMissing(ConfigCacheKey(Section, Key), Value);
}

bool GetCachedConfig(const QString& Section, const QString& Key, QString& Value)
{
    if (!KeepParametersInMemory || !FindCachedConfig(Section, Key, Value)) return false;
    if (ShowConfigReads)
        SQLMonitorAdd(Section + QStringLiteral(" : ") + Key + QStringLiteral(" : ") + Value, false);
    return true;
}

void RemoveCachedConfig(const QString& Section, const QString& Key)
{
    ConfigCache().Remove(ConfigCacheKey(Section, Key));
}

bool ClearConfigCache()
{
    return ConfigCache().Clear();
}

bool ClearRightsCache()
{
    return RightsCache().Clear();
}
