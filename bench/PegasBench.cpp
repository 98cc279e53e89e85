// Reading a GetBookings reply of the tour operator's booking service with 500
// bookings (three persons, a hotel service with two messages, a round-trip
// flight and a transfer each), against a bare QXmlStreamReader pass over the
// same bytes: goal within 4x. Registering both tour-operator units: goal
// under 5 ms.
#include "BenchmarkProgram.h"
#include "platform/soap/client/Bindings.h"
#include "platform/soap/message/EnvelopeReader_p.h"
#include "platform/soap/values/XmlNode.h"
#include "services/PEGAS_ProviderBookingManagement.h"
#include "services/PEGAS_ProviderUser.h"

#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

namespace {

namespace bm = PEGAS_ProviderBookingManagement;

// Number of bookings in the reply. The size of the generated XML and the check on the result both
// follow from it.
const int kBookings = bench::size(500, 20);

// Registers the unit first, because the binding is then fetched by its name from the shared
// registry. The reference points into that registry.
const soap::Binding& binding()
{
    bm::RegisterPEGAS_ProviderBookingManagement({});
    return soap::Bindings::instance().get(QStringLiteral("PEGAS_ProviderBookingManagement"));
}

// The result of find() is dereferenced directly, so the interface has to be part of the registered
// binding.
const soap::InterfaceRegistration& service()
{
    return *binding().interfaces().find(bm::IProviderBookingManagementService::soapInterface());
}

// Builds a date element with a fixed offset of 180 minutes. The name is used for both the opening
// and the closing tag, and the prefixes a and c are declared only in the envelope, so the fragment
// is valid only inside it.
QByteArray offset(const char* name, const char* dateTime)
{
    return QByteArray("<a:") + name + "><c:DateTime>" + dateTime + "</c:DateTime><c:OffsetMinutes>180" +
           "</c:OffsetMinutes></a:" + name + ">";
}

// Makes a repeatable GUID from two decimal numbers padded with zeros: booking 700001 and n = 2
// give 00700001-0000-4000-8000-000000000002. Within a booking, n is 1 to 3 for persons, 11 and 12
// for messages, 20 for the hotel service, and 30 and 31 for the flights, so no two of these share
// a GUID.
QByteArray guid(int booking, int n)
{
    return QStringLiteral("%1-0000-4000-8000-%2")
        .arg(booking, 8, 10, QLatin1Char('0'))
        .arg(n, 12, 10, QLatin1Char('0'))
        .toLatin1();
}

// The persons differ only in their GUID, which is what the transfer service refers to.
QByteArray person(int booking, int n)
{
    return "<a:ProviderBookingPerson><a:Cancelled>false</a:Cancelled><a:CitizenshipId>643</a:CitizenshipId>"
           "<a:DateOfBirth>1980-04-02T00:00:00</a:DateOfBirth><a:FirstName>Olga</a:FirstName><a:Guid>" +
           guid(booking, n) +
           "</a:Guid><a:LastName>Ivanova</a:LastName><a:Sex>Female</a:Sex>"
           "<a:TravelDocumentNumber>75 1234567</a:TravelDocumentNumber></a:ProviderBookingPerson>";
}

// Adds 10 to n to keep the GUIDs of the messages apart from those of the persons. The body
// contains letters outside ASCII, so reading it includes decoding multi-byte characters.
QByteArray message(int booking, int n, const char* direction)
{
    return "<a:ProviderBookingHotelServiceMessage><a:Body>Deniz manzaralı oda ayrıldı.</a:Body>" +
           offset("DateTime", "2024-05-12T08:00:00Z") + "<a:Direction>" + direction +
           "</a:Direction><a:Guid>" + guid(booking, 10 + n) +
           "</a:Guid><a:IsRead>false</a:IsRead><a:Subject>Oda</a:Subject>"
           "</a:ProviderBookingHotelServiceMessage>";
}

// Assembles one complete booking, with all GUIDs derived from its id. Adults and ChildAges carry
// no prefix on purpose of the format used here: they fall into the default namespace declared on
// the response element, unlike their neighbours under a.
QByteArray booking(int id)
{
    QByteArray xml =
        "<a:ProviderBooking>" + offset("BookingDateTime", "2024-05-10T06:30:00Z") +
        "<a:EndDate>2024-07-08T00:00:00</a:EndDate><a:HotelServices><a:ProviderBookingHotelService>" +
        offset("BookingDateTime", "2024-05-10T06:30:00Z") + "<a:Guid>" + guid(id, 20) + "</a:Guid>" +
        offset("LastUpdateDateTime", "2024-05-12T08:00:00Z") + "<a:Status>Confirmed</a:Status>" +
        offset("StatusLastUpdateDateTime", "2024-05-12T08:00:00Z") +
        "<a:Accommodation><Adults>2</Adults><ChildAges><b:int>7</b:int></ChildAges></a:Accommodation>"
        "<a:CheckInDate>2024-07-02T00:00:00</a:CheckInDate><a:HotelId>310</a:HotelId>"
        "<a:MarketId>2</a:MarketId><a:MealId>4</a:MealId><a:Messages>" +
        message(id, 1, "FromTourOperator") + message(id, 2, "ToTourOperator") +
        "</a:Messages><a:PackageId>12</a:PackageId><a:RoomCategoryId>42</a:RoomCategoryId>"
        "<a:RoomsCount>1</a:RoomsCount><a:StayNights>6</a:StayNights>" +
        offset("Version", "2024-05-12T08:00:00.1234567Z") +
        "</a:ProviderBookingHotelService></a:HotelServices><a:Id>" + QByteArray::number(id) + "</a:Id>" +
        offset("LastUpdateDateTime", "2024-05-12T08:00:00Z") + "<a:Persons>";
    // Numbers the persons from 1. The transfer below lists the GUIDs 1 and 2, so it refers to the
    // first two of these three.
    for (int p = 1; p <= 3; ++p)
        xml += person(id, p);
    xml +=
        "</a:Persons><a:RoundTripFlightServices><a:ProviderBookingRoundTripFlightService>"
        "<a:OutgoingClassId>1</a:OutgoingClassId><a:OutgoingSegmentId>905</a:OutgoingSegmentId>"
        "<a:OutgoingServiceGuid>" +
        guid(id, 30) +
        "</a:OutgoingServiceGuid><a:OutgoingStatus>Confirmed</a:OutgoingStatus><a:Persons>"
        "<a:ProviderBookingTwoWayFlightServicePerson/><a:ProviderBookingTwoWayFlightServicePerson/>"
        "</a:Persons><a:ReturnClassId>1</a:ReturnClassId><a:ReturnSegmentId>906</a:ReturnSegmentId>"
        "<a:ReturnServiceGuid>" +
        guid(id, 31) +
        "</a:ReturnServiceGuid><a:ReturnStatus>NewRequest</a:ReturnStatus>"
        "</a:ProviderBookingRoundTripFlightService></a:RoundTripFlightServices>"
        "<a:StartDate>2024-07-01T00:00:00</a:StartDate><a:Status>Confirmed</a:Status><a:TransferServices>"
        "<a:ProviderBookingTransferService><a:ArrivalHotelId>310</a:ArrivalHotelId><a:PersonGuids><b:guid>" +
        guid(id, 1) + "</b:guid><b:guid>" + guid(id, 2) +
        "</b:guid></a:PersonGuids><a:StartDate>2024-07-01T00:00:00</a:StartDate><a:Status>Confirmed</"
        "a:Status>"
        "<a:TransferTypeId>2</a:TransferTypeId></a:ProviderBookingTransferService></a:TransferServices>"
        "</a:ProviderBooking>";
    return xml;
}

// Wraps the bookings in the SOAP envelope. The prefixes a, b and c used by the helpers above are
// declared here on the result element, so renaming one means changing it in both places.
QByteArray responseBytes()
{
    QByteArray xml =
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
        "<GetBookingsResponse xmlns=\"http://tour-operator.invalid/pegasys/api\"><GetBookingsResult "
        "xmlns:a=\"http://schemas.datacontract.org/2004/07/"
        "Pegas.Pegasys.API.Contracts.ProviderBookingManagement\" "
        "xmlns:b=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\" "
        "xmlns:c=\"http://schemas.datacontract.org/2004/07/System\"><IsSucceeded>true</"
        "IsSucceeded><a:Bookings>";
    // The ids run from 700000 to 700499 in the full run, which keeps all bookings and their GUIDs
    // distinct.
    for (int i = 0; i < kBookings; ++i)
        xml += booking(700000 + i);
    return xml + "</a:Bookings></GetBookingsResult></GetBookingsResponse></s:Body></s:Envelope>";
}

void BM_BareStreamReaderPass(benchmark::State& state)
{
    // The reply is built before the loop, so generating the text is not timed.
    const QByteArray bytes = responseBytes();
    for (auto _ : state) {
        QXmlStreamReader reader(bytes);
        qsizetype chars = 0;
        // Visits every token and adds up the lengths of element names and texts. The sum has no
        // meaning of its own; it makes the reader deliver these strings and gives the loop a
        // result that cannot be optimised away. The loop also ends on a parse error, since atEnd()
        // is then true.
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement())
                chars += reader.name().size();
            else if (reader.isCharacters())
                chars += reader.text().size();
        }
        benchmark::DoNotOptimize(chars);
    }
    // Reports the throughput in bytes as well, which stays comparable when the number of bookings
    // changes.
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_ReadGetBookings(benchmark::State& state)
{
    const QByteArray bytes = responseBytes();
    const soap::Binding& b = binding();
    const auto& ops = service().operations;
    // The slot is the position of GetBookings in the operations array, computed as the distance
    // from its first element; the third operation would give 2. This works because operation()
    // returns a pointer into the same array.
    const std::size_t slot = std::size_t(service().operation(QStringLiteral("GetBookings")) - ops.data());
    for (auto _ : state) {
        // Starts out null in each iteration, so the check below cannot be satisfied by the result
        // of an earlier pass.
        std::unique_ptr<bm::GetProviderBookingsResult2> result;
        soap::Invocation call;
        call.interface = &service();
        call.slot = slot;
        // Passes the type description together with the address of the pointer, so the generic
        // reader can create the object and store it in result.
        call.result = {&soap::typeOf<bm::GetProviderBookingsResult2>(), &result};
        std::vector<std::unique_ptr<soap::Remotable>> headers;
        // Timed are both steps: parsing the bytes into a node tree and turning that tree into
        // typed objects. The bare pass does neither, it only walks the tokens.
        soap::detail::readResponse(b, call, soap::XmlNode::parse(bytes), headers);
        // A missing result is tested first, so Bookings() is called only on an existing object.
        if (!result || result->Bookings().size() != std::size_t(kBookings))
            state.SkipWithError("wrong booking count");
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// Each iteration registers both units afresh.
void BM_RegisterBothTourOperatorUnits(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Both units are removed by name while the clock is stopped. Without this, later
        // iterations would find them already registered. After the last iteration both are
        // registered again.
        soap::Bindings::instance().remove(QStringLiteral("PEGAS_ProviderUser"));
        soap::Bindings::instance().remove(QStringLiteral("PEGAS_ProviderBookingManagement"));
        state.ResumeTiming();
        PEGAS_ProviderUser::RegisterPEGAS_ProviderUser({});
        bm::RegisterPEGAS_ProviderBookingManagement({});
    }
}

} // namespace

BENCHMARK(BM_BareStreamReaderPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadGetBookings)->Unit(benchmark::kMillisecond);
// Registration is reported in microseconds, so the goal of 5 ms corresponds to 5000 here.
BENCHMARK(BM_RegisterBothTourOperatorUnits)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // Only the reading has a bare counterpart to be compared with; registration is reported as a
    // plain time. No QApplication is created, since nothing here uses widgets.
    return bench::runBenchmarksWithRatios(argc, argv,
                                          {{"BM_ReadGetBookings", "BM_BareStreamReaderPass", "4x"}});
}
