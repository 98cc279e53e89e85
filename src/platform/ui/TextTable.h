#pragma once

#include <QHash>
#include <QString>
#include <span>
#include <type_traits>
#include <vector>

namespace ui {

// One text a stand-in shows by itself: the key a localizer file uses, the
// English default and the text the shipped Turkish file gives it.
struct TextEntry
{
    const char* resourceName;
    const char* english;
    const char* turkish;
};

// A stand-in's own texts: the defaults until a localizer replaces them.
class TextTable
{
public:
    explicit TextTable(std::span<const TextEntry> entries);

    std::span<const TextEntry> entries() const { return m_entries; }
    // The text as it stands now.
    const QString& text(size_t index) const { return m_current.at(index); }
    // The same by a stand-in's text id (its table's enum, one value per row in order).
    template <typename Id>
    requires std::is_enum_v<Id>
    const QString& text(Id id) const { return text(size_t(id)); }

    // Replaces texts by resource name; unknown names are ignored. Returns
    // how many texts were replaced.
    int apply(const QHash<QString, QString>& byResourceName);
    // A localizer file: an INI file with one section per locale id ("[1055]")
    // whose keys are resource names. Returns how many texts were replaced (0
    // when the file or the section is missing).
    int load(const QString& path, int locale);
    // The texts of a localizer file's locale section by resource name, for
    // applying one reading of the file to several tables.
    static QHash<QString, QString> localizerTexts(const QString& path, int locale);
    // Back to the English defaults.
    void reset();

private:
    std::span<const TextEntry> m_entries;
    std::vector<QString> m_current;
};

// The one table over a stand-in's rows (its .def file expanded into
// TextEntry rows), made on first use.
template <const auto& Entries> TextTable& tableOver()
{
    static TextTable table(Entries);
    return table;
}

} // namespace ui
