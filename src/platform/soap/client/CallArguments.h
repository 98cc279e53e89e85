#pragma once

#include "platform/soap/client/Invocation.h"
#include "platform/soap/values/TypeTraits.h"

#include <memory>
#include <vector>

namespace soap {

// The arguments of one call as value references; copies of value objects
// passed by pointer are kept here for the length of the call.
class CallArguments
{
public:
    template <class P> void add(typename ParamOf<P>::type value)
    {
        using T = typename ParamOf<P>::value;
        using H = Held<T>;
        const TypeInfo& type = typeOf<T>();
        if constexpr (ParamOf<P>::inOut) {
            m_refs.push_back({&type, &value, false});
        } else if constexpr (isOwnedObject<T>) {
            if constexpr (std::is_base_of_v<Remotable, H>) {
                // Direct references point at the Remotable part of the object.
                m_refs.push_back({&type, static_cast<Remotable*>(const_cast<H*>(value)), true});
            } else {
                m_refs.push_back(
                    {&type, keep(value ? std::make_unique<H>(*value) : std::unique_ptr<H>()), false});
            }
        } else {
            m_refs.push_back({&type, const_cast<H*>(&value), false});
        }
    }

    const std::vector<ValueRef>& refs() const { return m_refs; }

private:
    template <class T> void* keep(std::unique_ptr<T> value)
    {
        auto holder = std::make_shared<std::unique_ptr<T>>(std::move(value));
        m_kept.push_back(holder);
        return holder.get();
    }

    std::vector<ValueRef> m_refs;
    std::vector<std::shared_ptr<void>> m_kept;
};

} // namespace soap
