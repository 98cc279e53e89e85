#pragma once

#include <QHash>
#include <QString>
#include <QVariantList>
#include <functional>

namespace report {

// Functions a host registers for its designs (and the built-in ones). Names
// are case-insensitive; a host function hides a built-in of the same name.
class FunctionRegistry
{
public:
    using Function = std::function<QVariant(const QVariantList& args)>;

    struct Entry
    {
        QString name;
        int minArgs = 0;
        int maxArgs = 0; // -1: any number
        Function function;
        QString declaration; // shown in the designer
        QString description;
    };

    void add(const QString& name, int minArgs, int maxArgs, Function function,
             const QString& declaration = {}, const QString& description = {});
    void remove(const QString& name);
    const Entry* find(const QString& name) const;
    QList<Entry> entries() const;

    // Calls a function; throws ExpressionError for a wrong argument count.
    static QVariant invoke(const Entry& entry, const QVariantList& args);

private:
    QHash<QString, Entry> m_entries;
};

} // namespace report
