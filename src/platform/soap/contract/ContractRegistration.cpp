/*
 * Translates rows of the contract tables into entries of a binding's interface and type
 * registries. Namespace labels are resolved through the binding, and flag and option words are
 * parsed into bits before they are stored. Order matters for leaf classes, which copy the entry of
 * a base that must already be there.
 */
#include "platform/soap/contract/ContractRegistration.h"

#include "platform/soap/SoapError.h"

namespace soap {

namespace {

QString utf8(const char* s)
{
    // Absent table cells may be null; they become empty strings.
    return QString::fromUtf8(s ? s : "");
}

} // namespace

void registerInterface(Binding& binding, const InterfaceInfo& info, const char* nsLabel, const char* encoding,
                       const char* defaultAction, const char* invokeOptions)
{
    const QString ns = binding.ns(nsLabel);
    InvokableRegistry& r = binding.interfaces();
    r.registerInterface(info, ns, utf8(encoding));
    // The placeholder takes the resolved namespace, not the label: "%namespace%Get" with namespace
    // "urn:a/" becomes "urn:a/Get".
    r.registerDefaultSoapAction(info, utf8(defaultAction).replace(QLatin1String("%namespace%"), ns));
    const InvokeOptions options = parseInvokeOptions(invokeOptions);
    // HttpPort is kept as a mark on the interface, apart from the other options, and
    // HttpRio::invoke refuses to send calls to an interface marked so. The remaining bits are
    // registered only if there are any.
    if (options & HttpPort) r.markHttpPort(info);
    if (options & ~HttpPort) r.registerInvokeOptions(info, options & ~HttpPort);
}

void registerMethod(Binding& binding, const InterfaceInfo& info, const char* operation,
                    const char* returnName, const char* returnFlags)
{
    // Without a return name nothing is registered, and the return flags are not even parsed.
    if (!returnName || !*returnName) return;
    binding.interfaces().registerMethodInfo(info, operation, QString(), utf8(returnName),
                                            parseMemberFlags(returnFlags));
}

void registerParam(Binding& binding, const InterfaceInfo& info, const char* operation, const char* param,
                   const char* xmlName, const char* nsLabel, const char* itemName, const char* flags)
{
    binding.interfaces().registerParamInfo(info, operation, param, utf8(xmlName), binding.ns(nsLabel),
                                           utf8(itemName), parseMemberFlags(flags));
}

void registerHeader(Binding& binding, const InterfaceInfo& info, const TypeInfo& type, const char* xmlName,
                    const char* nsLabel, bool required, const char* use)
{
    const QString u = utf8(use);
    // A use must be spelled out as request, response or all; null or an empty string ends in the
    // exception too.
    HeaderRegistration::Use which = HeaderRegistration::Use::All;
    if (u == QLatin1String("request"))
        which = HeaderRegistration::Use::Request;
    else if (u == QLatin1String("response"))
        which = HeaderRegistration::Use::Response;
    else if (u != QLatin1String("all"))
        throw SoapError(QStringLiteral("unknown header use \"%1\"").arg(u));
    binding.interfaces().registerHeaderClass(info, type, utf8(xmlName), binding.ns(nsLabel), required, which);
}

void registerType(Binding& binding, const TypeInfo& type, const char* nsLabel, const char* xmlName,
                  const char* options)
{
    // The parsed flags are discarded here. Parsing them ahead of registerType means that an
    // exception from a bad flag word would come before the type is entered.
    if (type.kind == TypeKind::Class)
        for (std::size_t i = 0; i < type.cls->memberCount; ++i)
            parseMemberFlags(type.cls->members[i].flags);
    TypeRegistry& types = binding.types();
    types.registerType(type, binding.ns(nsLabel), utf8(xmlName));
    const SerializeOptions o = parseSerializeOptions(options);
    // No entry is made when no option is set.
    if (o) types.registerSerializeOptions(type, o);
}

void registerLeafClass(Binding& binding, const TypeInfo& leaf, const TypeInfo& base)
{
    TypeRegistry& types = binding.types();
    const TypeRegistration* reg = types.find(base);
    if (!reg)
        throw SoapError(QStringLiteral("%1 is registered before its base %2")
                            .arg(QString::fromUtf8(leaf.name), QString::fromUtf8(base.name)));
    // Copied because reg points into the registry that registerType is about to change; the names
    // passed on must not depend on that entry staying where it is.
    const TypeRegistration copy = *reg;
    types.registerType(leaf, copy.ns, copy.xmlName);
}

} // namespace soap
