/*
 * Keeps host functions in a hash under their upper-cased names and checks the argument count
 * before calling one.
 */
#include "platform/report/expressions/FunctionRegistry.h"

#include "platform/report/ReportError.h"

namespace report {

// Adding a name again, in whatever case, replaces the earlier entry. The entry keeps the original
// spelling for messages.
void FunctionRegistry::add(const QString& name, int minArgs, int maxArgs, Function function,
                           const QString& declaration, const QString& description)
{
    m_entries.insert(name.toUpper(),
                     Entry{name, minArgs, maxArgs, std::move(function), declaration, description});
}

void FunctionRegistry::remove(const QString& name)
{
    m_entries.remove(name.toUpper());
}

// The pointer leads into the hash, so do not keep it across add() or remove().
const FunctionRegistry::Entry* FunctionRegistry::find(const QString& name) const
{
    auto it = m_entries.constFind(name.toUpper());
    return it == m_entries.constEnd() ? nullptr : &it.value();
}

QList<FunctionRegistry::Entry> FunctionRegistry::entries() const
{
    // The order is that of the hash, which is arbitrary; sort the list before showing it.
    return m_entries.values();
}

QVariant FunctionRegistry::invoke(const Entry& entry, const QVariantList& args)
{
    const int count = static_cast<int>(args.size());
    if (count < entry.minArgs || (entry.maxArgs >= 0 && count > entry.maxArgs))
        throw ExpressionError(QStringLiteral("Wrong number of arguments to %1").arg(entry.name));
    return entry.function(args);
}

} // namespace report
