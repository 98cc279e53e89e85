/*
 * Keeps entries in a list in the order they were added, with a hash from each key's folded form to
 * its list position. Lookups go through the hash to the list, so the two must change together;
 * entries are only appended or cleared as a whole, which keeps stored positions valid.
 */
#include "forms/translation/TranslationDictionary.h"

QString TTranslationDictionary::ComparerKey(const QString& Key)
{
    QString folded = Key;
    for (QChar& c : folded)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - (u'a' - u'A'));
    return folded;
}

bool TTranslationDictionary::Contains(const QString& Key) const
{
    return FIndex.contains(ComparerKey(Key));
}

std::optional<QString> TTranslationDictionary::Find(const QString& Key) const
{
    const auto found = FIndex.constFind(ComparerKey(Key));
    if (found == FIndex.cend()) return std::nullopt;
    return FEntries.at(*found).Translation;
}

bool TTranslationDictionary::Add(const QString& Key, const QString& Translation)
{
    const QString key = ComparerKey(Key);
    if (FIndex.contains(key)) return false;
    // The size before the append is the new entry's position, 0 for the first.
    FIndex.insert(key, FEntries.size());
    FEntries.append({Key, Translation});
    return true;
}

void TTranslationDictionary::Set(const QString& Key, const QString& Translation)
{
    const auto found = FIndex.constFind(ComparerKey(Key));
    if (found == FIndex.cend())
        Add(Key, Translation);
    else
        FEntries[*found].Translation = Translation;
}

void TTranslationDictionary::Clear()
{
    FEntries.clear();
    FIndex.clear();
}
