#pragma once

#include "platform/soap/SoapError.h"

namespace soap {

// A value or envelope that does not match the contract: malformed XML, a value
// outside its type, a missing required result.
class ConversionError : public SoapError
{
public:
    using SoapError::SoapError;
};

} // namespace soap
