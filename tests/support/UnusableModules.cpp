/*
 * Reports why the dynamic loader rejects a module and prepares files that it cannot use as one.
 */
#include "support/UnusableModules.h"

#include <QByteArray>
#include <QFile>
#include <dlfcn.h>

namespace testsupport {

QString loaderReason(const QString& path, const char* entry)
{
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (library && dlsym(library, entry)) return {};
    // dlerror() describes the latest failure, from dlopen or dlsym, so no other loader call may
    // come in between.
    return QString::fromLocal8Bit(dlerror());
}

std::vector<UnusableModuleCase> unusableModuleCases(const QString& anotherModule)
{
    // The "missing" case removes nothing; it needs a path without a file.
    return {
        {"missing", [](const QString&) {}},
        {"not a library",
         [](const QString& modulePath) {
             QFile file(modulePath);
             if (file.open(QIODevice::WriteOnly)) file.write(QByteArray(256, 'x'));
         }},
        {"a library without the entry",
         [anotherModule](const QString& modulePath) { QFile::copy(anotherModule, modulePath); }},
    };
}

} // namespace testsupport
