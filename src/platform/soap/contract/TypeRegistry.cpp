/*
 * Maps type descriptors to XML names within one binding and back, and works out the wire layout of
 * classes. Registrations go into one list, with two indexes holding positions in it, by type and
 * by qualified name. Options and layouts are worked out on first request and cached under a mutex;
 * a new registration or option drops the layouts, which depend on both. The list and its indexes
 * are read without the lock, so registration must be finished before other threads look anything
 * up.
 */
#include "platform/soap/contract/TypeRegistry.h"

namespace soap {

namespace {

QString key(const QString& ns, const QString& name)
{
    return QLatin1Char('{') + ns + QLatin1Char('}') + name;
}

QString utf8(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

} // namespace

// Climbs the chain of base getters and compares addresses. A type counts as derived from itself,
// and one that is not a class matches nothing else.
bool derivesFrom(const TypeInfo& type, const TypeInfo& base)
{
    for (const TypeInfo* t = &type; t;) {
        if (t == &base) return true;
        if (t->kind != TypeKind::Class || !t->cls->base) return false;
        t = &t->cls->base();
    }
    return false;
}

TypeRegistry::TypeRegistry(NamespaceResolver resolver, const void* context)
    : m_resolver(resolver), m_context(context)
{
}

TypeRegistry::~TypeRegistry() = default;

QString TypeRegistry::resolveNamespace(const char* label) const
{
    if (!label || !*label) return {};
    return m_resolver(m_context, label);
}

void TypeRegistry::registerType(const TypeInfo& type, const QString& ns, const QString& xmlName)
{
    const QString name = xmlName.isEmpty() ? utf8(type.name) : xmlName;
    // An identical registration is ignored, but the same type may be added again under another
    // name or namespace.
    for (const TypeRegistration& r : m_registrations)
        if (r.type == &type && r.ns == ns && r.xmlName == name) return;
    m_registrations.push_back({&type, ns, name});
    // The indexes hold positions rather than pointers because push_back may move the entries. For
    // the same reason a pointer from find does not outlast the next registration.
    const int index = int(m_registrations.size()) - 1;
    // The first registration decides what find returns; later ones add further names under which
    // the type can be looked up.
    if (!m_firstByType.contains(&type)) m_firstByType.insert(&type, index);
    m_byName[key(ns, name)].push_back(index);
    const std::lock_guard lock(m_cacheLock);
    m_layouts.clear();
}

void TypeRegistry::registerSerializeOptions(const TypeInfo& type, SerializeOptions options)
{
    // Must run before the lock is taken, since options() locks the same non-recursive mutex. The
    // stored entry replaces the class's own words, so they are merged in: "holder-class" (1) plus
    // InlineArrays (2) is kept as 3.
    const SerializeOptions merged = options | this->options(type);
    const std::lock_guard lock(m_cacheLock);
    m_options[&type] = merged;
    m_layouts.clear();
}

const TypeRegistration* TypeRegistry::find(const TypeInfo& type) const
{
    const auto it = m_firstByType.constFind(&type);
    return it == m_firstByType.cend() ? nullptr : &m_registrations[*it];
}

const TypeInfo* TypeRegistry::resolveClass(const QString& ns, const QString& name,
                                           const TypeInfo& declared) const
{
    const auto it = m_byName.constFind(key(ns, name));
    if (it == m_byName.cend()) return nullptr;
    const TypeInfo* best = nullptr;
    // The declared type wins even if a derived class was registered earlier under the name;
    // failing that, the first registered descendant is taken.
    for (int i : *it) {
        const TypeInfo* t = m_registrations[i].type;
        if (t == &declared) return t;
        if (!best && t->kind == TypeKind::Class && derivesFrom(*t, declared)) best = t;
    }
    return best;
}

const TypeInfo* TypeRegistry::findClassWithTrait(const QString& ns, const QString& name, unsigned trait) const
{
    const auto it = m_byName.constFind(key(ns, name));
    if (it == m_byName.cend()) return nullptr;
    for (int i : *it) {
        const TypeInfo* t = m_registrations[i].type;
        if (t->kind == TypeKind::Class && (t->cls->traits & trait)) return t;
    }
    return nullptr;
}

bool TypeRegistry::sameXmlType(const TypeInfo& a, const TypeInfo& b) const
{
    const TypeRegistration* ra = find(a);
    const TypeRegistration* rb = find(b);
    // Compares the first registration of each type only; an unregistered type equals nothing, not
    // even itself.
    return ra && rb && ra->ns == rb->ns && ra->xmlName == rb->xmlName;
}

SerializeOptions TypeRegistry::options(const TypeInfo& type) const
{
    const std::lock_guard lock(m_cacheLock);
    const auto it = m_options.constFind(&type);
    if (it != m_options.cend()) return *it;
    // Only classes carry option words, so an array type has none until registerSerializeOptions
    // adds them. An unknown word throws before anything is cached.
    const SerializeOptions o =
        type.kind == TypeKind::Class ? parseSerializeOptions(type.cls->options) : NoOptions;
    m_options.insert(&type, o);
    return o;
}

// Takes class descriptors only. The reference points into the cache and ends with the next
// registration of a type or of options, which clears it.
const ClassLayout& TypeRegistry::layout(const TypeInfo& classType) const
{
    {
        const std::lock_guard lock(m_cacheLock);
        if (const auto it = m_layouts.constFind(&classType); it != m_layouts.cend()) return **it;
    }
    // Built unlocked (it reads the options); a layout another thread kept meanwhile stays.
    std::shared_ptr<ClassLayout> built(buildLayout(classType));
    const std::lock_guard lock(m_cacheLock);
    auto it = m_layouts.find(&classType);
    // Inserting over an existing entry would destroy a layout to which another thread may already
    // hold a reference.
    if (it == m_layouts.end()) it = m_layouts.insert(&classType, std::move(built));
    return **it;
}

std::unique_ptr<ClassLayout> TypeRegistry::buildLayout(const TypeInfo& classType) const
{
    auto l = std::make_unique<ClassLayout>();
    l->type = &classType;
    const TypeRegistration* own = find(classType);
    l->ns = own ? own->ns : QString();
    l->xmlName = own ? own->xmlName : utf8(classType.name);
    l->options = options(classType);
    // Putting each base in front turns the upward walk around: for C derived from B derived from A
    // the chain is A, B, C, so inherited members come first.
    for (const TypeInfo* t = &classType; t; t = t->cls->base ? &t->cls->base() : nullptr)
        l->chain.insert(l->chain.begin(), t);

    for (const TypeInfo* c : l->chain) {
        // A base without a registration of its own falls back to the namespace of the class being
        // laid out.
        const TypeRegistration* reg = find(*c);
        // Members travel in the namespace of the class that declares them.
        const QString classNs = reg ? reg->ns : l->ns;
        for (std::size_t i = 0; i < c->cls->memberCount; ++i) {
            const MemberInfo& m = c->cls->members[i];
            // A specified accessor makes the member Optional even without the word: "nillable"
            // with an accessor gives 4 | 1 = 5.
            const MemberFlags flags = parseMemberFlags(m.flags) | (m.specified ? Optional : None);
            MemberLayout ml{&m,
                            flags,
                            utf8(*m.xmlName ? m.xmlName : m.name),
                            resolveNamespace(m.nsLabel),
                            utf8(m.itemName),
                            &m.type()};
            const MemberFlags mflags = flags;
            // Items of an inline array member travel under its item name, when it has one.
            if (ml.type->kind == TypeKind::Array && !ml.itemName.isEmpty() &&
                ((mflags & Unbounded) || (options(*ml.type) & InlineArrays)))
                ml.xmlName = ml.itemName;
            // A namespace label that resolves to a URI wins in every branch, even over
            // Unqualified. Without one, an attribute has no namespace unless it is Qualified, a
            // Ref takes that of its type's first registration, and a plain element takes that of
            // the declaring class.
            if (mflags & Attribute) {
                if (!(mflags & Qualified) && !*m.nsLabel)
                    ml.ns.clear();
                else if (ml.ns.isEmpty())
                    ml.ns = classNs;
            } else if (mflags & Ref) {
                if (ml.ns.isEmpty()) {
                    const TypeRegistration* typeReg = find(*ml.type);
                    ml.ns = typeReg ? typeReg->ns : classNs;
                }
            } else if (ml.ns.isEmpty() && !(mflags & Unqualified)) {
                ml.ns = classNs;
            }
            // Taken before the push_back below, so it is the position this member will get. If two
            // elements share an XML name, the later one, such as a derived class's, replaces the
            // earlier in elementByName.
            const int index = int(l->members.size());
            if (mflags & Attribute)
                l->attributeMembers.push_back(index);
            else if (mflags & Text)
                l->textMember = index;
            else
                l->elementByName.insert(ml.xmlName, index);
            if (ml.type->kind == TypeKind::Class && (options(*ml.type) & HolderClass))
                l->hasHolderMembers = true;
            // The move comes last because the lines above still read the name and type from ml.
            l->members.push_back(std::move(ml));
        }
    }
    return l;
}

} // namespace soap
