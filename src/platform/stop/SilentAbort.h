#pragma once

#include <exception>

namespace stop {

// Stops the current action without a further message; the application's
// notify swallows it and the window that ran the action stays open.
struct SilentAbort : std::exception
{
    const char* what() const noexcept override { return "silent abort"; }
};

} // namespace stop
