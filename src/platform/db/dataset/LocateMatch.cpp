/*
 * Decides whether one field value satisfies a search: both sides are converted to the domain of
 * the field's kind and compared there, so the text "12" finds a numeric 12.0.
 */
#include "platform/db/dataset/LocateMatch.h"

#include "platform/db/dataset/ValueComparison.h"

namespace db {

bool locateMatches(const QVariant& value, const QVariant& wanted, FieldKind kind, LocateOptions options)
{
    if (wanted.isNull()) return value.isNull();
    if (value.isNull()) return false;

    const comparison::Domain domain = comparison::domainOf(kind);
    const bool caseInsensitive = options.testFlag(LocateOption::CaseInsensitive);
    const QVariant have = comparison::convert(value, domain);
    const QVariant want = comparison::convert(wanted, domain);
    if (have.isNull() || want.isNull()) return false;

    // Prefixes exist for texts; for numbers and moments the PartialKey flag has no effect and full
    // equality decides.
    if (domain == comparison::Domain::Text && options.testFlag(LocateOption::PartialKey))
        return comparison::startsWith(have.toString(), want.toString(), caseInsensitive);
    return comparison::compare(have, want, domain, caseInsensitive) == 0;
}

} // namespace db
