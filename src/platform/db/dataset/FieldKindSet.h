/*
 * Keeps a set of field kinds as one 32-bit mask, so that membership, union and difference are
 * single bit operations that also work in constant expressions. The named sets at the end are
 * built from it and group the kinds.
 */
#pragma once

#include "platform/db/dataset/FieldKind.h"

#include <cstdint>
#include <initializer_list>

namespace db {

// A set of field kinds, written as a list: FieldKindSet{FieldKind::Integer, FieldKind::Float}.
class FieldKindSet
{
public:
    constexpr FieldKindSet() = default;
    constexpr FieldKindSet(std::initializer_list<FieldKind> kinds)
    {
        for (FieldKind kind : kinds)
            m_bits |= bit(kind);
    }

    constexpr bool contains(FieldKind kind) const { return (m_bits & bit(kind)) != 0; }

    constexpr FieldKindSet operator|(FieldKindSet other) const { return fromBits(m_bits | other.m_bits); }
    constexpr FieldKindSet operator-(FieldKindSet other) const { return fromBits(m_bits & ~other.m_bits); }
    constexpr bool operator==(const FieldKindSet&) const = default;

private:
    // The enumerator's number is the bit's place: number 3 gives 1 << 3 = 8.
    static constexpr std::uint32_t bit(FieldKind kind) { return std::uint32_t(1) << unsigned(kind); }
    static constexpr FieldKindSet fromBits(std::uint32_t bits)
    {
        FieldKindSet set;
        set.m_bits = bits;
        return set;
    }

    std::uint32_t m_bits = 0;
};

// Every FIELD_KIND entry expands to +1, so the sum is the number of kinds; a 33rd would need a
// wider mask and stops the build.
static_assert(0
#define FIELD_KIND(Name, ValueType, Description) +1
#include "platform/db/dataset/FieldKinds.def"
                  <= 32,
              "FieldKindSet holds one bit per kind");

inline constexpr FieldKindSet IntegerKinds{FieldKind::SmallInt, FieldKind::Integer, FieldKind::Word,
                                           FieldKind::AutoInc, FieldKind::LargeInt};
inline constexpr FieldKindSet FloatKinds{FieldKind::Float, FieldKind::Currency, FieldKind::BCD};
inline constexpr FieldKindSet NumericKinds = IntegerKinds | FloatKinds;
inline constexpr FieldKindSet DateTimeKinds{FieldKind::Date, FieldKind::Time, FieldKind::DateTime};
// Unknown belongs here, so isTextKind() is true for it.
inline constexpr FieldKindSet TextKinds{FieldKind::String, FieldKind::Memo, FieldKind::Unknown};

} // namespace db
