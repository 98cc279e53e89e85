#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace testsupport {

// What the dynamic loader itself says about opening path and finding entry there;
// empty when both succeed.
QString loaderReason(const QString& path, const char* entry);

// A file placed where a program looks for one of its modules, which it cannot use.
struct UnusableModuleCase
{
    const char* name;
    // Puts the case's file (or none) at the module's path.
    std::function<void(const QString& modulePath)> place;
};

// Missing, not a library, and anotherModule's library, which lacks the entry.
std::vector<UnusableModuleCase> unusableModuleCases(const QString& anotherModule);

} // namespace testsupport
