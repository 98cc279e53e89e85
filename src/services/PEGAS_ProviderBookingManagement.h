#pragma once

// The tour operator's provider booking-management service: interface
// IProviderBookingManagementService (bookings and hotel services of a
// provider), its message classes, the booking data model and
// RegisterPEGAS_ProviderBookingManagement. Registered at start-up; nothing
// calls it yet.

#define SOAP_UNIT PEGAS_ProviderBookingManagement
#define SOAP_CONTRACT "services/PEGAS_ProviderBookingManagement.def"
#include "platform/soap/contract/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
