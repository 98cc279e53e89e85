#include "core/settings/ConfigCache.h"

#include "core/logs/SQLMonitor.h"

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

namespace {

using SectionValues = QHash<QString, QString>;

// The configuration values by section and key beside the joined store, so
// that a cached read needs no joined key. Holds only pairs whose joined key
// is in configStore() with the same value; the routines below keep both.
struct ConfigBySection
{
    QHash<QString, SectionValues> sections;
    // The section the last read found (reads come in runs of one section);
    // dropped at every change, which may move it.
    QString lastName;
    const SectionValues* last = nullptr;
};

ConfigBySection& configBySection()
{
    static ConfigBySection values;
    return values;
}

QHash<QString, SectionValues>& sectionsToChange()
{
    ConfigBySection& values = configBySection();
    values.last = nullptr;
    return values.sections;
}

const SectionValues* sectionValues(const QString& Section)
{
    ConfigBySection& values = configBySection();
    // A caller's literal is the same text each time: its data is compared before its characters.
    if (values.last && values.lastName.size() == Section.size() &&
        (values.lastName.constData() == Section.constData() || values.lastName == Section))
        return values.last;
    const auto found = values.sections.constFind(Section);
    if (found == values.sections.cend()) return nullptr;
    values.lastName = Section;
    values.last = &found.value();
    return values.last;
}

TStringCache& configStore()
{
    static TStringCache cache;
    return cache;
}

} // namespace

void CreateConfigCache()
{
    configStore().Create();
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
    if (!configStore().Exists()) return false;
    if (const SectionValues* section = sectionValues(Section)) {
        const auto entry = section->constFind(Key);
        if (entry != section->cend()) {
            Value = *entry;
            return true;
        }
    }
    // Another section and key may have made the same joined key.
    return configStore().Find(ConfigCacheKey(Section, Key), Value);
}

// An existing entry of the same joined key stays.
void CacheConfigValue(const QString& Section, const QString& Key, const QString& Value)
{
    const QString joined = ConfigCacheKey(Section, Key);
    QString existing;
    if (configStore().Find(joined, existing)) return;
    configStore().AddIfMissing(joined, Value);
    sectionsToChange()[Section].insert(Key, Value);
}

bool GetCachedConfig(const QString& Section, const QString& Key, QString& Value)
{
    if (!KeepParametersInMemory || !FindCachedConfig(Section, Key, Value)) return false;
    if (ShowConfigReads)
        SQLMonitorAdd(Section + QStringLiteral(" : ") + Key + QStringLiteral(" : ") + Value, false);
    return true;
}

// Drops the entry of the joined key, whichever section and key made it.
void RemoveCachedConfig(const QString& Section, const QString& Key)
{
    const QString joined = ConfigCacheKey(Section, Key);
    configStore().Remove(joined);
    auto& bySection = sectionsToChange();
    for (qsizetype at = joined.indexOf(u' '); at >= 0; at = joined.indexOf(u' ', at + 1)) {
        const auto section = bySection.find(joined.left(at));
        if (section == bySection.end()) continue;
        section->remove(joined.mid(at + 1));
        if (section->isEmpty()) bySection.erase(section);
    }
}

bool ClearConfigCache()
{
    sectionsToChange().clear();
    return configStore().Clear();
}

bool ClearRightsCache()
{
    return RightsCache().Clear();
}
