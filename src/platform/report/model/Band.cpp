/*
 * Maps band kinds to names and back through one table, and lets a band find its page, its width
 * and its objects through the QObject parent tree.
 */
#include "platform/report/model/Band.h"

#include "platform/report/model/ComponentNames.h"
#include "platform/report/model/ReportObject.h"
#include "platform/report/model/ReportPage.h"

namespace report {

namespace {
struct BandTypeRow
{
    BandType type;
    const char* name;
};
// Built from the same list as the BandType enum, so a kind added there gets its row here, and
// allBandTypes keeps the list's order.
constexpr BandTypeRow kBandTypes[] = {
#define BAND_TYPE(Name, Description) {BandType::Name, #Name},
#include "platform/report/model/BandTypes.def"
};
} // namespace

QString bandTypeName(BandType type)
{
    for (const auto& row : kBandTypes)
        if (row.type == type) return QString::fromLatin1(row.name);
    return {};
}

std::optional<BandType> bandTypeFromName(const QString& name)
{
    for (const auto& row : kBandTypes)
        if (name.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0) return row.type;
    return std::nullopt;
}

QList<BandType> allBandTypes()
{
    QList<BandType> types;
    for (const auto& row : kBandTypes)
        types.append(row.type);
    return types;
}

Band::Band(BandType type, QObject* parent) : ReportComponent(parent), m_type(type) {}

ReportPage* Band::page() const
{
    // Null while the band has no parent or its parent is no page; width() then gives 0.
    return qobject_cast<ReportPage*>(parent());
}

double Band::width() const
{
    const ReportPage* p = page();
    return p ? p->printableRect().width() : 0;
}

QList<ReportObject*> Band::objects() const
{
    return findChildren<ReportObject*>(QString(), Qt::FindDirectChildrenOnly);
}

void Band::nameNewObject(ReportObject* object)
{
    // The object is already a child here, but its empty name cannot clash with a candidate.
    if (object->name().isEmpty()) object->setName(freeComponentName(designRoot(this), object->tagName()));
}

} // namespace report
