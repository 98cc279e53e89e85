#pragma once

// The descriptors of the contract tables are built by code on their first use
// and kept for the rest of the run. Held as static tables of addresses instead,
// every page of them would be relocated, and so copied, at each start of the
// program, whether it speaks to a service or not.
#include "platform/soap/contract/Descriptors.h"

#include <cstddef>
#include <vector>

namespace soap {

// The member rows of a class, in wire order.
class MemberRows
{
public:
    void add(const char* name, const char* xmlName, const char* flags, const char* itemName,
             const char* nsLabel, TypeGetter type, void* (*field)(Remotable&),
             bool* (*specified)(Remotable&));
    const std::vector<MemberInfo>& rows() const { return m_rows; }

private:
    std::vector<MemberInfo> m_rows;
};

// The values of an enumeration, in declaration order.
class EnumRows
{
public:
    void add(const char* name, const char* xmlName);
    const std::vector<EnumValueInfo>& rows() const { return m_rows; }

private:
    std::vector<EnumValueInfo> m_rows;
};

// Kept descriptors of the three generated kinds.
const TypeInfo& keptClassType(const char* name, TypeGetter base, Remotable* (*create)(), const char* options,
                              unsigned traits, ObjectOps object, const MemberRows& members);
const TypeInfo& keptEnumType(const char* name, EnumOps enumeration, const EnumRows& values);
const TypeInfo& keptArrayType(const char* name, ArrayOps array);

} // namespace soap
