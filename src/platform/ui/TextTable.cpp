/*
 * Keeps the current texts in a list parallel to the fixed entries: the constructor fills it with
 * the defaults, and load reads a locale's texts and passes them to apply.
 */
#include "platform/ui/TextTable.h"

#include "platform/ini/IniFile.h"

namespace ui {

TextTable::TextTable(std::span<const TextEntry> entries) : m_entries(entries), m_current(entries.size())
{
    reset();
}

int TextTable::apply(const QHash<QString, QString>& byResourceName)
{
    // Counts the rows matched by name, even where the new text equals the old one.
    int replaced = 0;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const auto it = byResourceName.constFind(QString::fromLatin1(m_entries[i].resourceName));
        if (it == byResourceName.constEnd()) continue;
        m_current[i] = *it;
        ++replaced;
    }
    return replaced;
}

int TextTable::load(const QString& path, int locale)
{
    return apply(localizerTexts(path, locale));
}

QHash<QString, QString> TextTable::localizerTexts(const QString& path, int locale)
{
    const ini::IniFile file(path);
    QHash<QString, QString> texts;
    // A key met twice keeps its last value.
    for (const auto& [key, value] : file.sectionValues(QString::number(locale)))
        texts.insert(key, value);
    return texts;
}

void TextTable::reset()
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        m_current[i] = QString::fromUtf8(m_entries[i].english);
}

} // namespace ui
