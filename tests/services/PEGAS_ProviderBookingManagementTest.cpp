/*
 * Checks how the booking-management proxy writes requests and reads replies, and how its types are
 * registered. The builders at the top come in matching halves: authorize and nameService set
 * members on a parameters object, while kAuthorized and kServiceNamed hold the XML those members
 * must become, so a change to one half needs the same change in the other. A call test queues a
 * reply made by resultReply or read from a fixture, calls the proxy, then compares the recorded
 * body or the decoded objects. One test registers the user service as well, to set the two
 * bindings side by side.
 */
#include "services/PEGAS_ProviderBookingManagement.h"
#include "services/PEGAS_ProviderUser.h"

#include "ServiceFixtures.h"
#include "platform/soap/client/Bindings.h"
#include "support/SoapMemberOrder.h"
#include "support/XmlCompare.h"

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

using testsupport::HttpStubServer;
using testsupport::xmlEquivalent;
namespace bm = PEGAS_ProviderBookingManagement;

namespace {

const QByteArray kApiNs = "http://tour-operator.invalid/pegasys/api";
const QByteArray kBookingNs =
    "http://schemas.datacontract.org/2004/07/Pegas.Pegasys.API.Contracts.ProviderBookingManagement";
const QByteArray kSystemNs = "http://schemas.datacontract.org/2004/07/System";
const QByteArray kArraysNs = "http://schemas.microsoft.com/2003/10/Serialization/Arrays";
const QString kSession = QStringLiteral("5f0c1e2a-9b7d-4c3e-a1f2-0d9e8c7b6a51");
const QString kService = QStringLiteral("22222222-0000-0000-0000-000000000001");

// A reply of operation whose result element holds resultContent.
QByteArray resultReply(const QByteArray& operation, const QByteArray& resultContent)
{
    // The API namespace is the default and the prefix a stands for the booking contract, so in
    // reply content an unprefixed element belongs to the former and an a: element to the latter.
    return soapEnvelope("<" + operation + "Response xmlns=\"" + kApiNs + "\"><" + operation +
                        "Result xmlns:a=\"" + kBookingNs + "\">" + resultContent + "</" + operation +
                        "Result></" + operation + "Response>");
}

// Keeps the date text and the offset as two separate values; neither is adjusted to the other. For
// example, 21:00:00Z with 180 is written as exactly that pair.
std::unique_ptr<bm::DateTimeOffset2> offset(const char* dateTime, qint16 minutes)
{
    auto v = std::make_unique<bm::DateTimeOffset2>();
    v->DateTime = std::make_unique<soap::XsDateTime>(QString::fromLatin1(dateTime));
    v->OffsetMinutes = minutes;
    return v;
}

// Copies the items, since an initializer_list gives const access to its elements. It therefore
// suits arrays of numbers and enums but not arrays of unique_ptr, which the tests fill with
// push_back and std::move.
template <class Array> Array arrayOf(std::initializer_list<typename Array::value_type> items)
{
    Array a;
    for (const auto& item : items)
        a.push_back(item);
    return a;
}

// Writes the XML that offset() must turn into. The outer element has no xmlns and takes the one
// around it, while its two children switch to the System namespace.
QByteArray offsetXml(const char* name, const char* dateTime, const char* minutes)
{
    return "<" + QByteArray(name) + "><DateTime xmlns=\"" + kSystemNs + "\">" + dateTime +
           "</DateTime><OffsetMinutes xmlns=\"" + kSystemNs + "\">" + minutes + "</OffsetMinutes></" + name +
           ">";
}

// The opening of every request: the API key, the user id as an int and the session.
template <class Parameters> void authorize(Parameters& p)
{
    p.setApiUserKey(QStringLiteral("k"));
    // The member is a variant, so the type stored here decides the xsi:type on the wire: a qint32
    // gives xsd:int, which kAuthorized expects.
    p.setProviderUserId(QVariant(qint32(4711)));
    p.setProviderUserSessionId(kSession);
}

// Built from kApiNs and kSession, which have to be defined above it, because objects at namespace
// scope in one file are initialised in the order of their definitions. The elements name the API
// namespace themselves, as they are placed inside a parameters element of the booking namespace.
const QByteArray kAuthorized =
    "<ApiUserKey xmlns=\"" + kApiNs + "\">k</ApiUserKey><ProviderUserId xmlns=\"" + kApiNs +
    "\" xsi:type=\"xsd:int\">4711</ProviderUserId><ProviderUserSessionId xmlns=\"" + kApiNs + "\">" +
    kSession.toLatin1() + "</ProviderUserSessionId>";

// A hotel-service modification's opening members in the booking-contract namespace.
template <class Parameters> void nameService(Parameters& p)
{
    authorize(p);
    p.setBookingId(777001);
    p.setHotelServiceGuid(kService);
}

// Covers the case where the GUID directly follows the booking id. A message that sets a member
// sorted between the two has to spell out its XML instead.
const QByteArray kServiceNamed = kAuthorized + "<BookingId>777001</BookingId><HotelServiceGuid>" +
                                 kService.toLatin1() + "</HotelServiceGuid>";

// The operation element is in the API namespace and parameters in the booking namespace, so
// members without their own xmlns are taken as booking members.
QByteArray request(const char* operation, const QByteArray& parameters)
{
    return soapEnvelope("<" + QByteArray(operation) + " xmlns=\"" + kApiNs + "\"><parameters xmlns=\"" +
                        kBookingNs + "\">" + parameters + "</parameters></" + operation + ">");
}

} // namespace

class PEGAS_ProviderBookingManagementTest : public testing::Test
{
protected:
    void SetUp() override
    {
        bm::RegisterPEGAS_ProviderBookingManagement({});
        proxy = proxyOver<bm::IProviderBookingManagementService>(server);
    }

    // Looks the binding up by name in the shared registry, so it relies on SetUp having registered
    // it.
    static const soap::Binding& binding()
    {
        return soap::Bindings::instance().get(QStringLiteral("PEGAS_ProviderBookingManagement"));
    }

    // Comes before proxy so that the proxy is torn down while the server still exists.
    HttpStubServer server;
    std::unique_ptr<bm::IProviderBookingManagementService> proxy;
};

TEST_F(PEGAS_ProviderBookingManagementTest, ClassesKeepOrdinalOrderAndTheBookingVariantsOfTheSharedTypes)
{
    // The helper reports the members it finds out of order, so the expected answer is an empty
    // list.
    EXPECT_EQ(testsupport::soapMembersOutOfOrder(binding()), QStringList());
    // These checks are made by the compiler: a changed base class stops the build instead of
    // failing a test. The one-way person derives from the common flight person, the two-way person
    // does not.
    static_assert(!std::is_base_of_v<bm::ProviderBookingFlightServicePerson2,
                                     bm::ProviderBookingTwoWayFlightServicePerson2>);
    static_assert(std::is_base_of_v<bm::ProviderBookingFlightServicePerson2,
                                    bm::ProviderBookingOneWayFlightServicePerson2>);
    static_assert(
        std::is_base_of_v<
            bm::ProviderBookingHotelServiceModificationResultBaseOfConfirmProviderBookingHotelServiceErrorl7g2yQMl2,
            bm::ConfirmProviderBookingHotelServiceResult2>);
    static_assert(
        std::is_base_of_v<bm::ProviderAuthorizedOperationResultBaseOfGetProviderBookingsErrorl7g2yQMl2,
                          bm::GetProviderBookingsResult2>);

    // Wire names and namespaces, nillable against optional: (class, member, XML name, nillable).
    struct Case
    {
        const soap::TypeInfo& type;
        const char* member;
        const char* xmlName;
        bool nillable;
    };
    // A trailing underscore belongs to the C++ name alone, so Index_ is Index on the wire.
    // DateOfBirth and Sex occur twice on purpose: the same member name is nillable in one class
    // and not in another, so the flag has to be kept per class.
    const Case cases[] = {
        {bm::ProviderBookingListItemServiceBase2::soapType(), "Index_", "Index", false},
        {bm::FlightClass2::soapType(), "Type_", "Type", false},
        {bm::Provider2::soapType(), "Name_", "Name", true},
        {bm::AddProviderBookingHotelServiceMessageParameters2::soapType(), "Message_", "Message", true},
        {bm::ProviderBookingListItemPerson2::soapType(), "DateOfBirth", "DateOfBirth", true},
        {bm::ProviderBookingListItemPerson2::soapType(), "Sex", "Sex", true},
        {bm::ProviderBookingHotelServiceListItemPerson2::soapType(), "DateOfBirth", "DateOfBirth", false},
        {bm::ProviderBookingPerson2::soapType(), "Sex", "Sex", false},
        {bm::Location2::soapType(), "Code", "Code", true},
        {bm::DescriptionBase2::soapType(), "OptionalLanguageNames", "OptionalLanguageNames", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        const soap::ClassLayout& layout = binding().types().layout(c.type);
        const auto m =
            std::find_if(layout.members.begin(), layout.members.end(), [&](const soap::MemberLayout& m) {
                // The names are C strings, so they are wrapped to compare their text; comparing
                // the pointers would compare addresses.
                return QLatin1String(m.info->name) == QLatin1String(c.member);
            });
        // The iterator must be valid before it is followed, so a member that is not found ends the
        // test here.
        ASSERT_NE(m, layout.members.end());
        EXPECT_EQ(m->xmlName, QString::fromLatin1(c.xmlName));
        // The flags are a bit mask; the cast reduces the masked value to true or false so that it
        // can be compared with the expected bool.
        EXPECT_EQ(bool(m->flags & soap::Nillable), c.nillable);
    }
    // Types of a single binding come from several namespaces, so the namespace is checked per
    // type: System, the API and the serialization arrays.
    EXPECT_EQ(binding().types().find(bm::DateTimeOffset2::soapType())->ns, QString::fromLatin1(kSystemNs));
    EXPECT_EQ(binding().types().find(bm::Accommodation::soapType())->ns, QString::fromLatin1(kApiNs));
    EXPECT_EQ(binding().types().find(bm::ArrayOfguid::soapType())->ns, QString::fromLatin1(kArraysNs));
    // The null pointer is there for its type alone: it selects the overload for this enum, which
    // argument-dependent lookup finds in the enum's namespace.
    const soap::TypeInfo& structure = soapEnumType(static_cast<bm::PackageStructureType*>(nullptr));
    // The table is indexed by the enumerator's number, so its entries have to stay in the order of
    // the enum.
    EXPECT_STREQ(structure.enumeration.values[int(bm::PackageStructureType::Dynamic_)].xmlName, "Dynamic");
}

TEST_F(PEGAS_ProviderBookingManagementTest, BookingListRequestWritesTwoSearchSetsAndTheUserIdWithItsType)
{
    // The reply mixes namespaces on purpose: Accommodation is a booking element while the Adults
    // inside it is an API element. The two nil members test that nil is read as not specified.
    server.answer(
        resultReply("GetBookingList", R"(<IsSucceeded>true</IsSucceeded><a:Items><a:ProviderBookingListItem>
        <a:Id>777001</a:Id><a:Persons><a:ProviderBookingListItemPerson><a:DateOfBirth xsi:nil="true"/>
        <a:FirstName>Olga</a:FirstName><a:Sex xsi:nil="true"/></a:ProviderBookingListItemPerson></a:Persons>
        <a:Services><a:HotelServices><a:ProviderBookingListItemHotelService><a:Index>2</a:Index>
        <a:Status>ConfirmedCancellation</a:Status><a:Accommodation><Adults>3</Adults></a:Accommodation>
        </a:ProviderBookingListItemHotelService></a:HotelServices></a:Services><a:Status>Request</a:Status>
        </a:ProviderBookingListItem></a:Items><a:SortField>Id</a:SortField><a:SortOrder>Descending</a:SortOrder>
        <a:TotalItemsFound>1</a:TotalItemsFound>)"));
    bm::GetProviderBookingListParameters2 list;
    authorize(list);
    list.setReturnBookingPersons(false); // set: written although false
    bm::ArrayOfProviderBookingListSearchParametersSet sets;
    auto byId = std::make_unique<bm::ProviderBookingListSearchParametersSet2>();
    // The ids are written as int elements in the arrays namespace, not in that of the surrounding
    // set; the expected body below names it on both of them.
    byId->setBookingIds(arrayOf<bm::ArrayOfint>({777001, 777002}));
    byId->setBookingStatuses(arrayOf<bm::ArrayOfProviderBookingStatus>(
        {bm::ProviderBookingStatus::Request, bm::ProviderBookingStatus::Confirmed}));
    // The two dates differ in form, one with Z and an offset of 180 and one without a zone and an
    // offset of 0, and both must be written as given.
    byId->setMaxBookingDateTime(offset("2024-05-31T21:00:00Z", 180));
    byId->setMinBookingDateTime(offset("2024-05-01T00:00:00", 0));
    // The array owns its sets, so byId is null after this.
    sets.push_back(std::move(byId));
    // Nothing but the last name is set here, so the second set must be written with that one
    // element.
    auto byName = std::make_unique<bm::ProviderBookingListSearchParametersSet2>();
    byName->setPersonLastName(QStringLiteral("Öztürk"));
    sets.push_back(std::move(byName));
    list.setSearchParametersSets(std::move(sets));
    list.setSortField(bm::ProviderBookingListSortField::Id);
    list.setSortOrder(bm::SortOrder::Descending);
    list.setTakeResults(50);
    const auto result = proxy->GetBookingList(&list);

    EXPECT_TRUE(xmlEquivalent(
        server.lastRequest().body,
        request("GetBookingList",
                kAuthorized +
                    "<ReturnBookingPersons>false</ReturnBookingPersons><SearchParametersSets>"
                    "<ProviderBookingListSearchParametersSet><BookingIds><int xmlns=\"" +
                    kArraysNs + "\">777001</int><int xmlns=\"" + kArraysNs +
                    "\">777002</int></BookingIds><BookingStatuses>"
                    "<ProviderBookingStatus>Request</ProviderBookingStatus><ProviderBookingStatus>Confirmed"
                    "</ProviderBookingStatus></BookingStatuses>" +
                    offsetXml("MaxBookingDateTime", "2024-05-31T21:00:00Z", "180") +
                    offsetXml("MinBookingDateTime", "2024-05-01T00:00:00", "0") +
                    "</ProviderBookingListSearchParametersSet><ProviderBookingListSearchParametersSet>"
                    "<PersonLastName>Öztürk</PersonLastName></ProviderBookingListSearchParametersSet>"
                    "</SearchParametersSets><SortField>Id</SortField><SortOrder>Descending</SortOrder>"
                    "<TakeResults>50</TakeResults>")));
    // The action is made of the API namespace, the contract name and the operation, joined by
    // slashes and put in quotes.
    EXPECT_EQ(server.lastRequest().header("SOAPAction"),
              "\"" + kApiNs + "/IProviderBookingManagementService/GetBookingList\"");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->SortOrder(), bm::SortOrder::Descending);
    // The size is asserted before the first item is dereferenced; the same is done below for the
    // persons and the hotel services.
    ASSERT_EQ(result->Items().size(), 1u);
    const bm::ProviderBookingListItem2& item = *result->Items()[0];
    EXPECT_EQ(item.Status(), bm::ProviderBookingStatus::Request);
    ASSERT_EQ(item.Persons().size(), 1u);
    EXPECT_FALSE(item.Persons()[0]->DateOfBirth_Specified()); // nil
    EXPECT_FALSE(item.Persons()[0]->Sex_Specified());
    ASSERT_TRUE(item.Services());
    ASSERT_EQ(item.Services()->HotelServices().size(), 1u);
    const bm::ProviderBookingListItemHotelService2& hotel = *item.Services()->HotelServices()[0];
    EXPECT_EQ(hotel.Index_(), 2);
    EXPECT_EQ(hotel.Status(), bm::ProviderBookingServiceStatus::ConfirmedCancellation);
    EXPECT_EQ(hotel.Accommodation()->Adults(), 3);

    // No user id: nil, not left out.
    server.answer(resultReply("GetBookingList", "<IsSucceeded>true</IsSucceeded>"));
    bm::GetProviderBookingListParameters2 anonymous;
    // Setting an invalid variant still counts as setting the member, so it is written as nil. The
    // members never touched, such as the key and the session, are missing from the expected body.
    anonymous.setProviderUserId(QVariant());
    proxy->GetBookingList(&anonymous);
    EXPECT_TRUE(xmlEquivalent(
        server.lastRequest().body,
        request("GetBookingList", "<ProviderUserId xmlns=\"" + kApiNs + "\" xsi:nil=\"true\"/>")));
}

TEST_F(PEGAS_ProviderBookingManagementTest, HotelServiceModificationsCarryTheExpectedVersionAndTheMessage)
{
    // A row pairs a call with the parameters XML it must produce. The parameters object lives
    // inside the lambda, long enough for the call that receives its address.
    struct Case
    {
        const char* operation;
        std::function<void(bm::IProviderBookingManagementService&)> call;
        QByteArray parameters;
    };
    const Case cases[] = {
        {"ConfirmHotelService",
         [](bm::IProviderBookingManagementService& p) {
             bm::ConfirmProviderBookingHotelServiceParameters2 confirm;
             nameService(confirm);
             confirm.setConfirmationNumber(QStringLiteral("DNZ-4471"));
             // The version has seven digits after the seconds and must go out unchanged. A type
             // limited to milliseconds would drop the last four, and the text would no longer
             // equal the version that was read.
             confirm.setExpectedVersion(offset("2024-05-12T08:00:00.1234567Z", 180));
             p.ConfirmHotelService(&confirm);
         },
         kServiceNamed + "<ConfirmationNumber>DNZ-4471</ConfirmationNumber>" +
             offsetXml("ExpectedVersion", "2024-05-12T08:00:00.1234567Z", "180")},
        {"AddHotelServiceMessage",
         [](bm::IProviderBookingManagementService& p) {
             bm::AddProviderBookingHotelServiceMessageParameters2 message;
             nameService(message);
             // Called after nameService has set the GUID, yet the expected XML has this element
             // between BookingId and HotelServiceGuid: the order on the wire comes from the class
             // and not from the order of the setter calls.
             message.setReturnLastSavedBooking(true);
             message.setMessage_(QStringLiteral("Oda hazır."));
             p.AddHotelServiceMessage(&message);
         },
         kAuthorized +
             "<BookingId>777001</BookingId><ReturnLastSavedBooking>true</ReturnLastSavedBooking>"
             "<HotelServiceGuid>" +
             kService.toLatin1() + "</HotelServiceGuid><Message>Oda hazır.</Message>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // Queued inside the loop because the name of the result element depends on the operation.
        server.answer(resultReply(c.operation, "<IsSucceeded>true</IsSucceeded>"));
        c.call(*proxy);
        EXPECT_TRUE(xmlEquivalent(server.lastRequest().body, request(c.operation, c.parameters)));
    }

    server.answer(resultReply("ConfirmHotelService", R"(<IsSucceeded>false</IsSucceeded><Error>
        <ProviderAccessDenied>false</ProviderAccessDenied><a:VersionConflict>true</a:VersionConflict></Error>
        <a:LastSavedBooking><a:Id>777001</a:Id></a:LastSavedBooking>
        <a:HotelServiceAdditionalInformation><a:RelatedHotelServices><a:ProviderBookingHotelServiceListItem>
        <a:BookingId>777002</a:BookingId></a:ProviderBookingHotelServiceListItem></a:RelatedHotelServices>
        </a:HotelServiceAdditionalInformation>)"));
    // The parameters stay empty, as this part is about reading a refused modification and the
    // canned reply does not depend on the request.
    bm::ConfirmProviderBookingHotelServiceParameters2 confirm;
    const auto confirmed = proxy->ConfirmHotelService(&confirm);
    // A refusal is not an exception: the call returns a result with IsSucceeded false, and the
    // reason is found in its Error object.
    ASSERT_TRUE(confirmed && confirmed->Error());
    EXPECT_TRUE(confirmed->Error()->VersionConflict());
    // The reply does not mention this member, so it has to read as not specified, which differs
    // from a false that was sent.
    EXPECT_FALSE(confirmed->Error()->HotelServiceNotOnRequest_Specified());
    ASSERT_TRUE(confirmed->LastSavedBooking());
    EXPECT_EQ(confirmed->LastSavedBooking()->Id(), 777001);
    ASSERT_TRUE(confirmed->HotelServiceAdditionalInformation());
    EXPECT_EQ(confirmed->HotelServiceAdditionalInformation()->RelatedHotelServices().at(0)->BookingId(),
              777002);
}

TEST_F(PEGAS_ProviderBookingManagementTest, ABookingWithEveryKindOfServiceIsReadInFull)
{
    server.answer(serviceFixture("GetBookings.response.xml"));
    bm::GetProviderBookingsParameters2 get;
    authorize(get);
    get.setBookingIds(arrayOf<bm::ArrayOfint>({777001}));
    std::unique_ptr<bm::GetProviderBookingsResult2> result = proxy->GetBookings(&get);
    // Looks for the id right before a closing tag, so it holds whatever prefix the element is
    // written with.
    EXPECT_TRUE(server.lastRequest().body.contains("777001</"));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->Bookings().size(), 1u);
    // This and the references taken below point into objects that result owns, so they are valid
    // until the reset at the end.
    const bm::ProviderBooking2& b = *result->Bookings()[0];
    EXPECT_EQ(b.Id(), 777001);
    EXPECT_EQ(b.BookingDateTime()->DateTime->text(), QStringLiteral("2024-05-10T06:30:00Z"));
    EXPECT_EQ(b.BookingDateTime()->OffsetMinutes, 180);
    EXPECT_FALSE(b.LastCompleteConfirmationDateTime_Specified());

    ASSERT_EQ(b.HotelServices().size(), 1u);
    const bm::ProviderBookingHotelService2& h = *b.HotelServices()[0];
    EXPECT_EQ(h.Guid(), kService);
    EXPECT_EQ(h.Status(), bm::ProviderBookingServiceStatus::ChangeRequest);
    EXPECT_EQ(h.StatusLastUpdateDateTime()->OffsetMinutes, 0);
    // Compares the contents, so both the ages and their order must match.
    EXPECT_EQ(h.Accommodation()->ChildAges(), arrayOf<bm::ArrayOfint>({7, 12}));
    ASSERT_EQ(h.CancelledPeriods().size(), 1u);
    EXPECT_FALSE(h.CancelledPeriods()[0]->Accommodation()->ChildAges_Specified());
    EXPECT_EQ(h.ContractAdditionComments().at(0)->ContractAdditionType(),
              bm::ProviderBookingHotelServiceContractAdditionType::EarlyBookingReduction);
    ASSERT_TRUE(h.LastConfirmHotelServiceStructure());
    EXPECT_EQ(h.LastConfirmHotelServiceStructure()->Persons().at(0)->FirstName(), QStringLiteral("Olga"));
    ASSERT_EQ(h.Messages().size(), 2u);
    EXPECT_EQ(h.Messages()[0]->Direction(), bm::MessageDirection::FromTourOperator);
    EXPECT_EQ(h.Messages()[1]->Body(), QStringLiteral("Deniz manzaralı oda ayrıldı."));
    EXPECT_TRUE(h.Messages()[1]->IsRead());
    EXPECT_EQ(h.Supplements().at(0)->PersonGuids(),
              QStringList{QStringLiteral("11111111-0000-0000-0000-000000000002")});
    // All seven fractional digits survive reading; the confirmation test sends a value of this
    // form back as the expected version.
    EXPECT_EQ(h.Version()->DateTime->text(), QStringLiteral("2024-05-12T08:00:00.1234567Z"));
    EXPECT_TRUE(h.RequiresProviderAttention());

    const bm::ProviderBookingOneWayFlightServicePerson2& oneWay =
        *b.OneWayFlightServices().at(0)->Persons().at(0);
    EXPECT_EQ(oneWay.Seats(), 1);
    EXPECT_FALSE(oneWay.ResponsiblePersonGuid_Specified());
    EXPECT_EQ(oneWay.SpecialServiceRequests().at(0)->ConfirmationStatus(),
              bm::FlightSpecialServiceRequestConfirmationStatus::Request);
    const bm::ProviderBookingRoundTripFlightService2& roundTrip = *b.RoundTripFlightServices().at(0);
    EXPECT_EQ(roundTrip.Persons().at(0)->OutgoingSegmentFlightSpecialServiceRequests().at(0)->RequestId(),
              78);
    EXPECT_EQ(roundTrip.Supplements().at(0)->TypeId(), 4);
    EXPECT_EQ(b.OpenJawFlightServices().at(0)->ReturnStatus(),
              bm::ProviderBookingServiceStatus::CancellationRequest);
    // A service without persons gives an empty list, which can be read without a null check.
    EXPECT_TRUE(b.OpenJawFlightServices().at(0)->Persons().empty());

    EXPECT_EQ(b.TransferServices().at(0)->ArrivalHotelId(), 310);
    EXPECT_FALSE(b.TransferServices().at(0)->ArrivalAirportId_Specified());
    EXPECT_EQ(
        b.InsuranceServices().at(0)->Persons().at(0)->Risks().at(0)->FareModificators().at(0)->OptionId(), 2);
    EXPECT_TRUE(b.VisaServices().at(0)->IsOwnVisa());
    EXPECT_EQ(b.ExcursionServices().at(0)->PersonGuids().size(), 2u);
    EXPECT_EQ(b.AdditionalServices().at(0)->AdditionalServiceId(), 51);
    ASSERT_EQ(b.Persons().size(), 2u);
    EXPECT_EQ(b.Persons()[0]->Sex(), bm::Sex::Female);
    EXPECT_EQ(b.Persons()[1]->Sex(), bm::Sex::Male);
    EXPECT_TRUE(b.Persons()[1]->Cancelled());
    EXPECT_FALSE(b.Persons()[1]->DateOfBirth_Specified());
    // Every reference taken above dangles from here on, so further checks must go before this
    // line.
    result.reset(); // frees every object the booking holds
}

TEST_F(PEGAS_ProviderBookingManagementTest, EachBindingReadsOnlyItsOwnCurrencyList)
{
    // The fixture registers the booking binding alone, so the second service is added here. Both
    // then stand in the registry under their own names.
    PEGAS_ProviderUser::RegisterPEGAS_ProviderUser({});
    auto users = proxyOver<PEGAS_ProviderUser::IProviderUserService>(server);
    // One catalogue serves both replies and holds two lists whose names look alike. The first
    // starts with a Latin C and has EUR; the second starts with the bytes D0 A1, the UTF-8 form of
    // the Cyrillic letter, and has RUB and TRY. The escape ends at the u, which is not a
    // hexadecimal digit.
    const QByteArray catalogue =
        "<IsSucceeded>true</IsSucceeded><ReferenceDescription><Countries><Country><Id>90</Id></Country></"
        "Countries>"
        "<Currencies><Currency><Id "
        "xmlns=\"http://tour-operator.invalid/shared\">1</Id><Code>EUR</Code></Currency>"
        "</Currencies><FlightClasses><FlightClass><Type>Business</Type></FlightClass></FlightClasses>"
        "<Packages><Package><StructureType>Dynamic</StructureType></Package></Packages>"
        "<\xD0\xA1urrencies><Currency><Code>RUB</Code></Currency><Currency><Code>TRY</Code></Currency>"
        "</\xD0\xA1urrencies></ReferenceDescription>";

    server.answer(resultReply("GetHotelServiceListOptions", catalogue));
    bm::GetProviderBookingHotelServiceListOptionsParameters2 options;
    const auto booking = proxy->GetHotelServiceListOptions(&options);
    ASSERT_TRUE(booking && booking->ReferenceDescription());
    const bm::ReferenceDescription2& b = *booking->ReferenceDescription();
    // One entry proves that the other list was not read into this one: taking both would give
    // three.
    ASSERT_EQ(b.Currencies().size(), 1u);
    EXPECT_EQ(b.Currencies()[0]->Code(), QStringLiteral("EUR"));
    // The Id carries a namespace of its own in the catalogue, unlike the Code next to it, and must
    // still be found.
    EXPECT_EQ(b.Currencies()[0]->Id(), 1);
    EXPECT_EQ(b.FlightClasses().at(0)->Type_(), bm::FlightClassType::Business);
    EXPECT_EQ(b.Packages().at(0)->StructureType(), bm::PackageStructureType::Dynamic_);

    server.answer(resultReply("CheckProviderUserPassword", catalogue));
    PEGAS_ProviderUser::CheckProviderUserPasswordParameters2 check;
    const auto user = users->CheckProviderUserPassword(&check);
    ASSERT_TRUE(user && user->ReferenceDescription());
    const PEGAS_ProviderUser::ReferenceDescription2& u = *user->ReferenceDescription();
    // The accessor's first letter is Cyrillic. Typed with a Latin C it would be a different
    // identifier, so copy the name when editing.
    ASSERT_EQ(u.Сurrencies().size(), 2u);
    EXPECT_EQ(u.Сurrencies()[1]->Code(), QStringLiteral("TRY"));
    EXPECT_EQ(u.Countries().at(0)->Id(), 90);
    const soap::ClassLayout& layout = soap::Bindings::instance()
                                          .get(QStringLiteral("PEGAS_ProviderUser"))
                                          .types()
                                          .layout(PEGAS_ProviderUser::ReferenceDescription2::soapType());
    // The Cyrillic letter has a higher code than the Latin ones, so in ordinal order this member
    // comes last of the 44.
    EXPECT_EQ(layout.members.back().xmlName, QStringLiteral("Сurrencies"));
    EXPECT_EQ(layout.members.size(), 44u);
}

TEST_F(PEGAS_ProviderBookingManagementTest, AResultLeftOutOrSentNilGivesNoObject)
{
    // The two ways to send no result: the element is missing from the response, or it is present
    // and marked nil. Both must give a null pointer and not an empty object.
    const QByteArray replies[] = {
        soapEnvelope("<GetHotelServiceResponse xmlns=\"" + kApiNs + "\"/>"),
        soapEnvelope("<GetHotelServiceResponse xmlns=\"" + kApiNs +
                     "\"><GetHotelServiceResult xsi:nil=\"true\"/></GetHotelServiceResponse>"),
    };
    for (const QByteArray& reply : replies) {
        server.answer(reply);
        bm::GetProviderBookingHotelServiceParameters2 get;
        // Zero is written because the member was set; leaving it out for having a default value
        // would make the expected body fail.
        get.setBookingId(0);
        EXPECT_EQ(proxy->GetHotelService(&get), nullptr);
        EXPECT_TRUE(
            xmlEquivalent(server.lastRequest().body, request("GetHotelService", "<BookingId>0</BookingId>")));
    }
}
