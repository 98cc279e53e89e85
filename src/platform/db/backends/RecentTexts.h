#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <cstring>
#include <optional>

namespace db {

// The last few texts looked up, with what was found for them. A text used
// again soon (the statements of a loop) is found by comparing texts, without
// hashing it again. Each text is kept as a copy of its own, so that no
// caller's buffer changes what it holds.
template <class Value, std::size_t Size = 4> class RecentTexts
{
public:
    const Value* find(const QString& text) const
    {
        for (const Entry& entry : m_entries)
            if (entry.value && sameText(entry.text, text)) return &*entry.value;
        return nullptr;
    }

    void remember(const QString& text, Value value)
    {
        Entry& entry = m_entries[m_next];
        m_next = (m_next + 1) % Size;
        entry.text = QString(text.constData(), text.size());
        entry.value = std::move(value);
    }

    void clear()
    {
        for (Entry& entry : m_entries)
            entry.value.reset();
    }

private:
    // Equal code units, compared as bytes: no order worked out on the way.
    static bool sameText(const QString& a, const QString& b)
    {
        return a.size() == b.size() &&
               std::memcmp(a.constData(), b.constData(), std::size_t(a.size()) * sizeof(QChar)) == 0;
    }

    struct Entry
    {
        QString text;
        std::optional<Value> value;
    };
    std::array<Entry, Size> m_entries;
    std::size_t m_next = 0;
};

} // namespace db
