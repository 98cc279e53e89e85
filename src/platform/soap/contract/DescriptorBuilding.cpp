/*
 * Turns collected member and enumeration rows into descriptors that stay valid for the whole run.
 * Rows gather in a short-lived vector, are copied into a heap array, and the new TypeInfo points
 * at that copy. Each call makes a fresh descriptor, and the registries compare descriptors by
 * address, so a caller has to keep the returned reference, as handWrittenType does with its
 * static.
 */
#include "platform/soap/contract/DescriptorBuilding.h"

#include <algorithm>

namespace soap {

namespace {

// A copy of the rows that lives as long as the program.
template <class Row> const Row* keptRows(const std::vector<Row>& rows)
{
    // A class without members gets a null pointer together with count 0, so loops bounded by the
    // count do not touch it.
    if (rows.empty()) return nullptr;
    Row* kept = new Row[rows.size()];
    std::copy(rows.begin(), rows.end(), kept);
    return kept;
}

} // namespace

void MemberRows::add(const char* name, const char* xmlName, const char* flags, const char* itemName,
                     const char* nsLabel, TypeGetter type, void* (*field)(Remotable&),
                     bool* (*specified)(Remotable&))
{
    m_rows.push_back({name, xmlName, flags, itemName, nsLabel, type, field, specified});
}

void EnumRows::add(const char* name, const char* xmlName)
{
    m_rows.push_back({name, xmlName});
}

const TypeInfo& keptClassType(const char* name, TypeGetter base, Remotable* (*create)(), const char* options,
                              unsigned traits, ObjectOps object, const MemberRows& members)
{
    // Only the pointers to name and options are stored, so the texts must live as long as the
    // descriptor, as string literals do.
    const auto* cls =
        new ClassInfo{name, base, create, keptRows(members.rows()), members.rows().size(), options, traits};
    return *new TypeInfo{TypeKind::Class, name, {}, object, cls};
}

const TypeInfo& keptEnumType(const char* name, EnumOps enumeration, const EnumRows& values)
{
    enumeration.values = keptRows(values.rows());
    enumeration.count = values.rows().size();
    return *new TypeInfo{TypeKind::Enum, name, {}, {}, nullptr, {}, enumeration};
}

const TypeInfo& keptArrayType(const char* name, ArrayOps array)
{
    return *new TypeInfo{TypeKind::Array, name, {}, {}, nullptr, {}, {}, array};
}

} // namespace soap
