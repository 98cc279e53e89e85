// Writing and reading a SOAP envelope with 10,000 array items, against a bare
// QXmlStreamReader pass over the same bytes. Goals: reading within 4x, writing
// within 3x of the bare pass. Registering the seven contract units of the
// identity, customer, CRM, sales-invoice, tour-operator and gendarmerie
// services: goal under 5 ms for all seven. "faults" is the minor page faults per iteration:
// the received tree's memory is given back to the system when it is freed and
// faulted in again by the next read.
#include "BenchmarkProgram.h"
#include "platform/soap/client/Bindings.h"
#include "platform/soap/message/EnvelopeReader_p.h"
#include "platform/soap/message/EnvelopeWriter_p.h"
#include "platform/soap/message/SoapNamespaces.h"
#include "platform/soap/values/XmlNode.h"
#include "services/JandarmaKBS.h"
#include "services/KVDCRM.h"
#include "services/MerozServis.h"
#include "services/NavisionHotelWebService.h"
#include "services/OdeonHotel.h"
#include "services/OdeonKeyDefinition.h"
#include "services/WsTamsoOtel.h"
#include "services/kpsPublic.h"

#include <QXmlStreamReader>

#include <malloc.h>
#include <sys/resource.h>

#include <benchmark/benchmark.h>

namespace {

const int kItems = bench::size(10000, 200);

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void countFaults(benchmark::State& state, long before)
{
    state.counters["faults"] = double(minorFaults() - before) / double(state.iterations());
}

const soap::Binding& binding()
{
    MerozServis::RegisterMerozServis({});
    return soap::Bindings::instance().get(QStringLiteral("MerozServis"));
}

const soap::InterfaceRegistration& service()
{
    return *binding().interfaces().find(MerozServis::MerozServisSoap::soapInterface());
}

std::size_t slotOf(const char* name)
{
    const auto& ops = service().operations;
    return std::size_t(service().operation(QString::fromLatin1(name)) - ops.data());
}

MerozServis::ArrayOfLocations locations()
{
    MerozServis::ArrayOfLocations items;
    for (int i = 0; i < kItems; ++i) {
        auto l = std::make_unique<MerozServis::Locations>();
        l->Id = i;
        l->setName_(QStringLiteral("Konum %1 Şişli").arg(i));
        l->RefId = i / 10;
        l->RefType = i % 3;
        items.push_back(std::move(l));
    }
    return items;
}

// The response of GetLocations, written by the runtime itself: the writer's
// envelope of the same array under the response names.
QByteArray responseBytes()
{
    QByteArray xml = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                     "<GetLocationsResponse xmlns=\"http://tempuri.org/\"><GetLocationsResult>";
    for (int i = 0; i < kItems; ++i)
        xml += QStringLiteral("<Locations><Id>%1</Id><Name>Konum %1 "
                              "Şişli</Name><RefId>%2</RefId><RefType>%3</RefType></Locations>")
                   .arg(i)
                   .arg(i / 10)
                   .arg(i % 3)
                   .toUtf8();
    return xml + "</GetLocationsResult></GetLocationsResponse></soap:Body></soap:Envelope>";
}

void BM_BareStreamReaderPass(benchmark::State& state)
{
    const QByteArray bytes = responseBytes();
    const long faults = minorFaults();
    for (auto _ : state) {
        QXmlStreamReader reader(bytes);
        qsizetype chars = 0;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement())
                chars += reader.name().size();
            else if (reader.isCharacters())
                chars += reader.text().size();
        }
        benchmark::DoNotOptimize(chars);
    }
    countFaults(state, faults);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_ReadEnvelope(benchmark::State& state)
{
    const QByteArray bytes = responseBytes();
    const soap::Binding& b = binding();
    const long faults = minorFaults();
    for (auto _ : state) {
        MerozServis::ArrayOfLocations result;
        soap::Invocation call;
        call.interface = &service();
        call.slot = slotOf("GetLocations");
        call.result = {&soap::typeOf<MerozServis::ArrayOfLocations>(), &result};
        std::vector<std::unique_ptr<soap::Remotable>> headers;
        soap::detail::readResponse(b, call, soap::XmlNode::parse(bytes), headers);
        if (result.size() != std::size_t(kItems)) state.SkipWithError("wrong item count");
        benchmark::DoNotOptimize(result);
    }
    countFaults(state, faults);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// A request carrying the same 10,000 items: the array as the value of a
// wrapped-document parameter.
void BM_WriteEnvelope(benchmark::State& state)
{
    const soap::Binding& b = binding();
    MerozServis::ArrayOfLocations items = locations();
    static const soap::ParamInfo param{"GetLocationsResult", &soap::typeOf<MerozServis::ArrayOfLocations>,
                                       false};
    static const soap::OperationInfo op{"GetLocations", nullptr, &param, 1};
    soap::InterfaceRegistration iface = service();
    soap::OperationRegistration& reg = iface.operations[slotOf("GetLocations")];
    reg.info = &op;
    reg.params = {{QStringLiteral("GetLocationsResult"), {}, QStringLiteral("Locations"), soap::None}};
    qsizetype size = 0;
    const long faults = minorFaults();
    for (auto _ : state) {
        soap::Invocation call;
        call.interface = &iface;
        call.slot = slotOf("GetLocations");
        call.arguments = {{&soap::typeOf<MerozServis::ArrayOfLocations>(), &items}};
        const QByteArray bytes = soap::detail::writeRequest(b, call, {}, soap::soapEnvelopeNs());
        size = bytes.size();
        benchmark::DoNotOptimize(bytes);
    }
    countFaults(state, faults);
    state.SetBytesProcessed(state.iterations() * size);
}

// Each iteration registers the seven units afresh.
void BM_RegisterSevenContractUnits(benchmark::State& state)
{
    const char* units[] = {"kpsPublic",  "NavisionHotelWebService", "KVDCRM",     "WsTamsoOtel",
                           "OdeonHotel", "OdeonKeyDefinition",      "JandarmaKBS"};
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* unit : units)
            soap::Bindings::instance().remove(QString::fromLatin1(unit));
        state.ResumeTiming();
        kpsPublic::RegisterkpsPublic({});
        NavisionHotelWebService::RegisterNavisionHotelWebService({});
        KVDCRM::RegisterKVDCRM({});
        WsTamsoOtel::RegisterWsTamsoOtel({});
        OdeonHotel::RegisterOdeonHotel({});
        OdeonKeyDefinition::RegisterOdeonKeyDefinition({});
        JandarmaKBS::RegisterJandarmaKBS({});
    }
}

} // namespace

BENCHMARK(BM_BareStreamReaderPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEnvelope)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteEnvelope)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegisterSevenContractUnits)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // SOAP_BENCH_NO_TRIM=1 keeps freed heap memory in the process between
    // iterations, which separates the parsing cost from page-fault cost.
    if (getenv("SOAP_BENCH_NO_TRIM")) {
        mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
        mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    }
    return bench::runBenchmarksWithRatios(argc, argv,
                                          {{"BM_ReadEnvelope", "BM_BareStreamReaderPass", "4x"},
                                           {"BM_WriteEnvelope", "BM_BareStreamReaderPass", "3x"}});
}
