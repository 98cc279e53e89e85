#pragma once

// Declares the registration function <Unit>::Register<Unit> of a contract unit
// without the unit's types, for callers that only register it; the unit's own
// header declares the same function.
#include "platform/soap/client/BindingSettings.h"

#define SOAP_DECLARE_REGISTRATION(Unit)                                                                      \
    namespace Unit {                                                                                         \
    void Register##Unit(const ::soap::BindingSettings& settings);                                            \
    }
