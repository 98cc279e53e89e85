// Messages of the tour operators' contracts (vouchers, reference data, the
// provider user and booking services), read as documents of every class of
// those bindings registered under the document element's name; what reads
// is written, read again and written again to the same bytes.
#include "FuzzInput.h"
#include "platform/soap/SoapError.h"
#include "platform/soap/client/Bindings.h"
#include "platform/soap/contract/TypeRegistry.h"
#include "platform/soap/message/Document.h"
#include "services/OdeonHotel.h"
#include "services/OdeonKeyDefinition.h"
#include "services/PEGAS_ProviderBookingManagement.h"
#include "services/PEGAS_ProviderUser.h"

#include <QXmlStreamReader>

#include <cstdio>
#include <vector>

namespace {

// Pairs each creatable class of the four bindings with its binding, once per process, and uses
// that list to pick readers for an input. The entry point finds the document element's namespace
// and name, and each registration that matches both sends the bytes through checkRoundTrip. There
// a first refusal is accepted, but a message that was read must survive writing and reading again
// unchanged.
struct Message
{
    // Both pointers lead into the bindings' registries and own nothing, so the registrations must
    // stay in place once messages() has collected them.
    const soap::Binding* binding;
    const soap::TypeRegistration* type;
};

const std::vector<Message>& messages()
{
    static const std::vector<Message> all = [] {
        // Registration comes before the lookups by name below, and the static initializer runs it
        // once for all inputs.
        OdeonHotel::RegisterOdeonHotel({});
        OdeonKeyDefinition::RegisterOdeonKeyDefinition({});
        PEGAS_ProviderUser::RegisterPEGAS_ProviderUser({});
        PEGAS_ProviderBookingManagement::RegisterPEGAS_ProviderBookingManagement({});
        std::vector<Message> out;
        for (const char* name :
             {"OdeonHotel", "OdeonKeyDefinition", "PEGAS_ProviderUser", "PEGAS_ProviderBookingManagement"}) {
            const soap::Binding& binding = soap::Bindings::instance().get(QString::fromLatin1(name));
            // Keeps only class types with a create function, since reading a document has to make
            // an object of the type.
            for (const soap::TypeRegistration& type : binding.types().registrations())
                if (type.type->kind == soap::TypeKind::Class && type.type->cls && type.type->cls->create)
                    out.push_back({&binding, &type});
        }
        return out;
    }();
    return all;
}

// The namespace and name of the document element; empty when none is read.
QPair<QString, QString> documentElement(const QByteArray& bytes)
{
    QXmlStreamReader xml(bytes);
    // Stops at the first start element, so faults later in the text are left for readDocument to
    // find. A text broken before any element ends the loop through atEnd() and gives the empty
    // pair.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement)
            return {xml.namespaceUri().toString(), xml.name().toString()};
    return {};
}

void checkRoundTrip(const Message& message, const QByteArray& bytes)
{
    const soap::Binding& binding = *message.binding;
    const soap::TypeRegistration& type = *message.type;
    std::unique_ptr<soap::Remotable> read;
    try {
        read = soap::readDocument(binding, *type.type, bytes, type.ns, type.xmlName);
    } catch (const soap::SoapError&) {
        return;
    }
    // The reference for the comparison is this first output, not the input, whose spacing or
    // prefixes may rightly differ from what the writer produces.
    const QByteArray written = soap::writeDocument(binding, *read, type.ns, type.xmlName);
    std::unique_ptr<soap::Remotable> again;
    try {
        again = soap::readDocument(binding, *type.type, written, type.ns, type.xmlName);
    } catch (const soap::SoapError& e) {
        std::fprintf(stderr, "%s: the written message does not read: %s\n%s\n", type.type->name, e.what(),
                     written.constData());
        __builtin_trap();
    }
    const QByteArray rewritten = soap::writeDocument(binding, *again, type.ns, type.xmlName);
    if (rewritten != written) {
        std::fprintf(stderr, "%s: read, write, read, write differs:\n%s\n---\n%s\n", type.type->name,
                     written.constData(), rewritten.constData());
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytes(data, size);
    const auto [ns, name] = documentElement(bytes);
    if (name.isEmpty()) return 0;
    // The search goes on after a match, because several bindings or classes may be registered
    // under the same element name and each must hold the round trip.
    for (const Message& message : messages())
        if (message.type->xmlName == name && message.type->ns == ns) checkRoundTrip(message, bytes);
    return 0;
}
