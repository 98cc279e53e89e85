// SOAP response envelopes read into the typed result of a document-style
// operation of the runtime's test contract (classes, arrays, derived types,
// headers, faults).
#include "FuzzInput.h"
#include "platform/soap/SoapError.h"
#include "platform/soap/TestContract.h"
#include "platform/soap/client/Bindings.h"
#include "platform/soap/client/CallArguments.h"
#include "platform/soap/message/EnvelopeReader_p.h"

// Input bytes are parsed as XML and read as the response to one fixed operation, Echo, whose call
// record is assembled by hand instead of by a client. Registration comes first because the static
// lookups need the binding. A SoapError is an ordinary refusal, and the result is not examined.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    soaptest::Registersoaptest({});
    static const soap::Binding& binding = soap::Bindings::instance().get(QStringLiteral("soaptest"));
    static const soap::InterfaceRegistration* service =
        binding.interfaces().find(soaptest::DocService::soapInterface());
    static const soap::OperationRegistration* echo = service->operation(QStringLiteral("Echo"));

    soaptest::Item item;
    soap::CallArguments arguments;
    arguments.add<soaptest::Item>(&item);
    soap::ResultOf<soaptest::Item> result{};
    soap::Invocation call;
    call.interface = service;
    // The slot is the operation's index, taken as the distance of its pointer from the start of
    // the operations array.
    call.slot = std::size_t(echo - service->operations.data());
    call.arguments = arguments.refs();
    call.result = {&soap::typeOf<soaptest::Item>(), &result, false};
    std::vector<std::unique_ptr<soap::Remotable>> headers;
    try {
        soap::detail::readResponse(binding, call, soap::XmlNode::parse(fuzz::bytes(data, size)), headers);
    } catch (const soap::SoapError&) {
    }
    return 0;
}
