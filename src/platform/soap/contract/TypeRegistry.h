#pragma once

#include "platform/soap/contract/Descriptors.h"

#include <QHash>
#include <QString>

#include <memory>
#include <mutex>
#include <vector>

namespace soap {

// One registration of a type: its namespace and XML name within a binding.
struct TypeRegistration
{
    const TypeInfo* type;
    QString ns;
    QString xmlName;
};

// Wire layout of one class of a chain, derived from its descriptor and registrations.
struct MemberLayout
{
    const MemberInfo* info;
    MemberFlags flags; // parsed words, with Optional for a member with a specified flag
    QString xmlName;
    QString ns;       // element namespace in document style (attributes: their namespace)
    QString itemName; // array items, may be empty
    const TypeInfo* type;
};

struct ClassLayout
{
    const TypeInfo* type;
    QString ns;      // registered namespace, empty when unregistered
    QString xmlName; // registered XML name, the class name when unregistered
    SerializeOptions options;
    std::vector<const TypeInfo*> chain; // base first, the class last
    std::vector<MemberLayout> members;  // over the whole chain, wire order
    QHash<QString, int> elementByName;  // element members by XML name
    std::vector<int> attributeMembers;
    int textMember = -1;
    bool hasHolderMembers = false;
};

// The remotable-type registry of one binding. Several registrations of the
// same (namespace, name) may exist; lookups resolve them against a declared type.
class TypeRegistry
{
public:
    using NamespaceResolver = QString (*)(const void* context, const char* label);

    TypeRegistry(NamespaceResolver resolver, const void* context);
    ~TypeRegistry();

    void registerType(const TypeInfo& type, const QString& ns, const QString& xmlName);
    void registerSerializeOptions(const TypeInfo& type, SerializeOptions options);

    // First registration of the type; null when it has none.
    const TypeRegistration* find(const TypeInfo& type) const;
    // Registered class of that name that is the declared class or derives from it.
    const TypeInfo* resolveClass(const QString& ns, const QString& name, const TypeInfo& declared) const;
    // Registered class of that name with the trait; null when none.
    const TypeInfo* findClassWithTrait(const QString& ns, const QString& name, unsigned trait) const;

    // Every registration in registration order.
    const std::vector<TypeRegistration>& registrations() const { return m_registrations; }
    // Whether both types are registered under the same namespace and XML name.
    bool sameXmlType(const TypeInfo& a, const TypeInfo& b) const;

    SerializeOptions options(const TypeInfo& type) const;
    const ClassLayout& layout(const TypeInfo& classType) const;
    QString resolveNamespace(const char* label) const;

private:
    std::unique_ptr<ClassLayout> buildLayout(const TypeInfo& classType) const;

    NamespaceResolver m_resolver;
    const void* m_context;
    std::vector<TypeRegistration> m_registrations;
    QHash<const TypeInfo*, int> m_firstByType;
    QHash<QString, std::vector<int>> m_byName; // "{ns}name"
    // Filled on first use, by whichever thread gets there first.
    mutable std::mutex m_cacheLock;
    mutable QHash<const TypeInfo*, SerializeOptions> m_options;
    mutable QHash<const TypeInfo*, std::shared_ptr<ClassLayout>> m_layouts;
};

bool derivesFrom(const TypeInfo& type, const TypeInfo& base);

} // namespace soap
