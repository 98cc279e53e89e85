#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace db {
class Dataset;
class Field;
} // namespace db

namespace grid {

struct EditorSettings;

// The open list of a lookup combo: its key field and the fields it shows.
class LookupList
{
public:
    explicit LookupList(const EditorSettings& settings);

    // False while the list has no open dataset or no key field.
    bool isValid() const { return m_list && m_key; }
    int count() const;
    QVariant keyAt(int row) const;
    // The shown fields' texts of a row, joined by blanks.
    QString textAt(int row) const;
    // The text of the entry whose key is the value; false when no entry has it.
    bool textOf(const QVariant& key, QString* text) const;
    // The key of the entry whose text is the given one (Turkish letter case and
    // outer blanks aside); false when none.
    bool keyOf(const QString& text, QVariant* key) const;

private:
    const db::Dataset* m_list = nullptr;
    const db::Field* m_key = nullptr;
    QList<const db::Field*> m_shown;
};

} // namespace grid
