/*
 * Reads the rows of a lookup list straight from its open dataset and translates between keys and
 * shown texts by scanning from the first row, so the first match wins among duplicates.
 */
#include "platform/grid/columns/LookupList.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/Field.h"
#include "platform/grid/columns/EditorSettings.h"
#include "platform/text/TurkishText.h"

namespace grid {

LookupList::LookupList(const EditorSettings& settings)
{
    const db::Dataset* list = settings.listSource ? settings.listSource->dataset() : nullptr;
    if (!list || !list->isActive()) return;
    // Of several key names only the first counts: "ID;CODE" looks up ID.
    m_key = list->findField(settings.keyFieldNames.section(QLatin1Char(';'), 0, 0));
    if (!m_key) return;
    // Set only once the key field is found, so a failed lookup leaves the list invalid.
    m_list = list;
    // Names without a field are skipped; the key itself is shown when none remain.
    for (const QString& name : settings.listFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (const db::Field* field = list->findField(name)) m_shown << field;
    if (m_shown.isEmpty()) m_shown << m_key;
}

int LookupList::count() const
{
    // Returning 0 for an invalid list keeps the searches below from reaching keyAt, which needs
    // m_key.
    return isValid() ? m_list->recordCount() : 0;
}

QVariant LookupList::keyAt(int row) const
{
    return m_key->valueAt(row);
}

QString LookupList::textAt(int row) const
{
    QStringList parts;
    for (const db::Field* field : m_shown)
        parts << field->displayTextAt(row);
    return parts.join(QLatin1Char(' '));
}

bool LookupList::textOf(const QVariant& key, QString* text) const
{
    if (key.isNull()) return false;
    const QString wanted = key.toString();
    for (int row = 0; row < count(); ++row) {
        const QVariant candidate = keyAt(row);
        // Comparing texts as well lets the string "5" match the number 5.
        if (candidate == key || (!candidate.isNull() && candidate.toString() == wanted)) {
            *text = textAt(row);
            return true;
        }
    }
    return false;
}

bool LookupList::keyOf(const QString& text, QVariant* key) const
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty()) return false;
    for (int row = 0; row < count(); ++row) {
        if (text::turkishCompareCaseInsensitive(textAt(row).trimmed(), wanted) != 0) continue;
        *key = keyAt(row);
        return true;
    }
    return false;
}

} // namespace grid
