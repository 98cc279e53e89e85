/*
 * Reaches the printers through a module loaded at run time: newPrinter() asks support(), which
 * looks up the module's entry function and calls it for the interface.
 */
#include "platform/printsupport/PrintModule.h"

#include "platform/stop/UserError.h"

#include <QCoreApplication>

namespace printsupport {

PrintModule::PrintModule(const QString& folder) : m_module(folder, "korvana_print.so", "Yazdırma") {}

PrintModule& PrintModule::besideProgram()
{
    // Built on the first call, which must come after the QCoreApplication exists, since the folder
    // is taken from it.
    static PrintModule module(QCoreApplication::applicationDirPath());
    return module;
}

const PrintSupport& PrintModule::support()
{
    QString failure;
    // A null entry means that the lookup failed and the reason is in failure.
    auto* entry = m_module.entry<PrintSupportFunction>(PrintSupportName, failure);
    if (!entry) throw stop::UserError(failure);
    return *entry();
}

std::unique_ptr<Printer> PrintModule::newPrinter(Resolution resolution)
{
    // The module hands over a raw pointer that the caller owns; it is wrapped at once.
    return std::unique_ptr<Printer>(support().newPrinter(resolution));
}

} // namespace printsupport
