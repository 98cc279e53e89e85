#pragma once

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

namespace ui {

// Ends the exception being handled the way the application does: SilentAbort
// says nothing, any other is shown. Call it only inside a catch block.
void endEscapedException();

// Counts the guarded handlers running inside the current event delivery. The
// outermost one was called by Qt and ends an exception there; one that our own
// code set off (a page switched, an action triggered) passes it on to the
// handler that runs it, so a stop still ends that handler.
class GuardedScope
{
public:
    GuardedScope();
    ~GuardedScope();
    GuardedScope(const GuardedScope&) = delete;
    GuardedScope& operator=(const GuardedScope&) = delete;
    bool outermost() const { return m_outermost; }

private:
    bool m_outermost;
};

// Each event delivery starts with no guarded handler running (a modal loop
// inside a handler delivers its own events).
class EventDeliveryScope
{
public:
    EventDeliveryScope();
    ~EventDeliveryScope();
    EventDeliveryScope(const EventDeliveryScope&) = delete;
    EventDeliveryScope& operator=(const EventDeliveryScope&) = delete;

private:
    int m_outerDepth;
};

// Runs a handler of ours where Qt calls it (a slot, an event override, an
// event filter) and lets no exception out into Qt's event delivery: Qt's own
// frames do not unwind, so an exception passing through them leaks the events
// and guards they hold on the stack. False when the handler ended in one.
template <typename Handler> bool runGuarded(Handler&& handler)
{
    GuardedScope scope;
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (...) {
        if (!scope.outermost()) throw;
        endEscapedException();
        return false;
    }
}

// The handler as a slot run by runGuarded. The slot takes the arguments the
// handler takes, so a signal with more arguments still connects.
template <typename Handler> auto guarded(Handler handler)
{
    return [handler =
                std::move(handler)](auto&&... args) requires std::invocable<const Handler&, decltype(args)...>
    {
        runGuarded([&] { handler(std::forward<decltype(args)>(args)...); });
    };
}

// A member slot of the receiver as a slot run by runGuarded; like the handler
// above, it connects to a signal with more arguments than the slot takes.
template <typename Receiver, typename Method>
requires std::is_member_function_pointer_v<Method>
auto guarded(Receiver* receiver, Method method)
{
    return guarded(std::bind_front(method, receiver));
}

} // namespace ui
