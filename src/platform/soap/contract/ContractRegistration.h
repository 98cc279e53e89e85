#pragma once

#include "platform/soap/client/Binding.h"

namespace soap {

// Registration steps of the generated registration functions: namespaces are
// given by label, flags and options as the words of the contract tables.
void registerInterface(Binding& binding, const InterfaceInfo& info, const char* nsLabel, const char* encoding,
                       const char* defaultAction, const char* invokeOptions);
void registerMethod(Binding& binding, const InterfaceInfo& info, const char* operation,
                    const char* returnName, const char* returnFlags);
void registerParam(Binding& binding, const InterfaceInfo& info, const char* operation, const char* param,
                   const char* xmlName, const char* nsLabel, const char* itemName, const char* flags);
void registerHeader(Binding& binding, const InterfaceInfo& info, const TypeInfo& type, const char* xmlName,
                    const char* nsLabel, bool required, const char* use);
void registerType(Binding& binding, const TypeInfo& type, const char* nsLabel, const char* xmlName,
                  const char* options);
// The leaf of a generator-suffix pair, under the XML name and namespace of its base.
void registerLeafClass(Binding& binding, const TypeInfo& leaf, const TypeInfo& base);

} // namespace soap
