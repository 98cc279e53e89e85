#pragma once

#include "platform/soap/client/Binding.h"

#include <QSet>
#include <QStringList>

namespace testsupport {

// The classes of a binding whose own members are not in ordinal (code-point)
// order of their XML names, as "Class: Later before Earlier"; empty when all are.
inline QStringList soapMembersOutOfOrder(const soap::Binding& binding)
{
    QStringList faults;
    QSet<const soap::TypeInfo*> seen;
    for (const soap::TypeRegistration& reg : binding.types().registrations()) {
        const soap::TypeInfo& type = *reg.type;
        if (type.kind != soap::TypeKind::Class || seen.contains(&type)) continue;
        seen.insert(&type);
        QString previous;
        for (std::size_t i = 0; i < type.cls->memberCount; ++i) {
            const soap::MemberInfo& m = type.cls->members[i];
            const QString name = QString::fromUtf8(*m.xmlName ? m.xmlName : m.name);
            if (i > 0 && QString::compare(previous, name, Qt::CaseSensitive) > 0)
                faults
                    << QStringLiteral("%1: %2 before %3").arg(QString::fromUtf8(type.name), previous, name);
            previous = name;
        }
    }
    return faults;
}

} // namespace testsupport
