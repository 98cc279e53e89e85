/*
 * Holds, for one binding, how the operations of each service interface are named and sent, keyed
 * by the address of the interface's static InterfaceInfo. registerInterface has to come first: it
 * creates an entry for each operation and parameter under the declared names. The other register
 * calls then overwrite or extend these entries and throw SoapError when the interface is not
 * there. Nothing here locks, so registration must be over before several threads read.
 */
#include "platform/soap/contract/InvokableRegistry.h"

#include "platform/soap/SoapError.h"

namespace soap {

// Matches the declared name, not the external one that registerMethodInfo may have set; null when
// there is no such operation.
const OperationRegistration* InterfaceRegistration::operation(const QString& name) const
{
    for (const OperationRegistration& op : operations)
        if (QLatin1String(op.info->name) == name) return &op;
    return nullptr;
}

QString InterfaceRegistration::soapActionOf(const OperationRegistration& op) const
{
    // An operation's own action is returned as it stands, without replacing a placeholder.
    // Otherwise a default of "svc/%operationName%" and the external name "GetItem" give
    // "svc/GetItem"; the copy keeps the stored pattern intact.
    if (!op.soapAction.isEmpty()) return op.soapAction;
    QString action = defaultAction;
    return action.replace(QLatin1String("%operationName%"), op.xmlName);
}

QString InterfaceRegistration::returnNameOf(std::size_t slot) const
{
    // The slot is the operation's position in the interface descriptor and must be below the
    // operation count.
    const OperationRegistration& op = operations[slot];
    if (op.hasMethodInfo && !op.returnName.isEmpty()) return op.returnName;
    // The list is matched by position: with "a;b", slot 1 gets "b", and slot 2 falls through to an
    // empty name.
    if (std::size_t(rpcReturnNames.size()) > slot) return rpcReturnNames[qsizetype(slot)];
    return {};
}

InterfaceRegistration& InvokableRegistry::registerInterface(const InterfaceInfo& info, const QString& ns,
                                                            const QString& encoding)
{
    // A repeated registration returns the existing entry and ignores the namespace and encoding
    // passed this time. The cast only removes the const that find adds; the entry itself is not
    // const.
    if (const InterfaceRegistration* existing = find(info))
        return const_cast<InterfaceRegistration&>(*existing);
    auto reg = std::make_unique<InterfaceRegistration>();
    reg->info = &info;
    reg->ns = ns;
    reg->encoding = encoding;
    for (std::size_t i = 0; i < info.operationCount; ++i) {
        const OperationInfo& op = info.operations[i];
        OperationRegistration o;
        o.info = &op;
        o.xmlName = QString::fromUtf8(op.name);
        // The parameters stay parallel to info.params, index for index; registerParamInfo relies
        // on that to get from a declared name to its entry.
        for (std::size_t p = 0; p < op.paramCount; ++p)
            o.params.push_back({QString::fromUtf8(op.params[p].name), {}, {}, None});
        reg->operations.push_back(std::move(o));
    }
    // Entries sit behind unique_ptr, so a returned reference stays valid when the vector grows.
    m_interfaces.push_back(std::move(reg));
    return *m_interfaces.back();
}

InterfaceRegistration& InvokableRegistry::get(const InterfaceInfo& info)
{
    for (auto& r : m_interfaces)
        if (r->info == &info) return *r;
    throw SoapError(QStringLiteral("interface %1 is not registered").arg(QString::fromUtf8(info.name)));
}

// Throws for an unknown name, where the public lookup by QString returns null. If a name occurs
// twice, the first slot is taken.
OperationRegistration& InvokableRegistry::operation(const InterfaceInfo& info, const char* name)
{
    for (OperationRegistration& op : get(info).operations)
        if (qstrcmp(op.info->name, name) == 0) return op;
    throw SoapError(QStringLiteral("interface %1 has no operation %2")
                        .arg(QString::fromUtf8(info.name), QString::fromUtf8(name)));
}

void InvokableRegistry::registerDefaultSoapAction(const InterfaceInfo& info, const QString& pattern)
{
    get(info).defaultAction = pattern;
}

void InvokableRegistry::registerInvokeOptions(const InterfaceInfo& info, InvokeOptions options)
{
    get(info).options |= options;
}

void InvokableRegistry::markHttpPort(const InterfaceInfo& info)
{
    get(info).httpPort = true;
}

void InvokableRegistry::registerMethodInfo(const InterfaceInfo& info, const char* name,
                                           const QString& externalName, const QString& returnName,
                                           MemberFlags returnFlags)
{
    OperationRegistration& op = operation(info, name);
    // An empty external name keeps the current one, whereas the return name and flags below are
    // overwritten even by empty values.
    if (!externalName.isEmpty()) op.xmlName = externalName;
    op.hasMethodInfo = true;
    op.returnName = returnName;
    op.returnFlags = returnFlags;
    // This assigns the flags of the result, so it must run before registerParamInfo describes the
    // result: that call finds it by the return name, and flags it had added earlier would be lost
    // here.
    op.result.xmlName = returnName;
    op.result.flags = returnFlags;
}

void InvokableRegistry::registerSoapAction(const InterfaceInfo& info, const char* name, const QString& action)
{
    operation(info, name).soapAction = action;
}

void InvokableRegistry::registerParamInfo(const InterfaceInfo& info, const char* name, const char* param,
                                          const QString& externalName, const QString& ns,
                                          const QString& itemName, MemberFlags flags)
{
    OperationRegistration& op = operation(info, name);
    // Declared parameters are tried first, so one that shares its name with the result hides the
    // result.
    for (std::size_t i = 0; i < op.info->paramCount; ++i) {
        if (qstrcmp(op.info->params[i].name, param) != 0) continue;
        ParamRegistration& p = op.params[i];
        if (!externalName.isEmpty()) p.xmlName = externalName;
        p.ns = ns;
        p.itemName = itemName;
        p.flags = flags;
        return;
    }
    // The result part: the return name, or "result" for an operation without method information.
    if (op.returnName == QString::fromUtf8(param) || (!op.hasMethodInfo && qstrcmp(param, "result") == 0)) {
        // Flags are added here, while those of a parameter are replaced, so the ones from
        // registerMethodInfo survive: Nillable (4) and then Unqualified (8) give 12. The external
        // name is not used for a result.
        op.result.ns = ns;
        op.result.itemName = itemName;
        op.result.flags |= flags;
        return;
    }
    throw SoapError(QStringLiteral("operation %1 has no parameter %2")
                        .arg(QString::fromUtf8(name), QString::fromUtf8(param)));
}

// Replaces any earlier list. Empty parts are kept so that later names hold their slots: "a;;c"
// leaves slot 1 empty and gives "c" to slot 2.
void InvokableRegistry::registerReturnParamNames(const InterfaceInfo& info, const QString& semicolonList)
{
    get(info).rpcReturnNames = semicolonList.split(QLatin1Char(';'));
}

// Stores the address of the type, so the descriptor must outlive the registry. Duplicates are
// kept.
void InvokableRegistry::registerHeaderClass(const InterfaceInfo& info, const TypeInfo& type,
                                            const QString& xmlName, const QString& ns, bool required,
                                            HeaderRegistration::Use use)
{
    get(info).headers.push_back({&type, xmlName, ns, required, use});
}

void InvokableRegistry::registerException(const InterfaceInfo& info, const TypeInfo& faultType)
{
    get(info).faults.push_back(&faultType);
}

const InterfaceRegistration* InvokableRegistry::find(const InterfaceInfo& info) const
{
    for (const auto& r : m_interfaces)
        if (r->info == &info) return r.get();
    return nullptr;
}

// Takes the first match in registration order. A header registered with an empty namespace gives
// the same result as a class that is not registered.
QString InvokableRegistry::headerNamespace(const TypeInfo& type) const
{
    for (const auto& r : m_interfaces)
        for (const HeaderRegistration& h : r->headers)
            if (h.type == &type) return h.ns;
    return {};
}

} // namespace soap
