#pragma once

#include "platform/soap/contract/Descriptors.h"

#include <cstddef>
#include <vector>

namespace soap {

struct InterfaceRegistration;

// A value to write or read: its descriptor and its storage. With direct, an
// object parameter points at the object itself rather than at its holder.
struct ValueRef
{
    const TypeInfo* type = nullptr;
    void* data = nullptr;
    bool direct = false;
};

// One operation call: the interface, the slot, the arguments in parameter
// order and the result storage (no type for a procedure).
struct Invocation
{
    const InterfaceRegistration* interface = nullptr;
    std::size_t slot = 0;
    std::vector<ValueRef> arguments;
    ValueRef result;
};

} // namespace soap
