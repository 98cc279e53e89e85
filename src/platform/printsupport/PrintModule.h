#pragma once

#include "platform/dynload/ProgramModule.h"
#include "platform/printsupport/PrintSupport.h"

#include <QString>
#include <memory>

namespace printsupport {

// The print module file ("korvana_print.so") in a folder, opened on the
// first print support asked of it and kept open.
class PrintModule
{
public:
    explicit PrintModule(const QString& folder);

    // The module beside the running program.
    static PrintModule& besideProgram();

    // The module's print support. Throws stop::UserError naming the file and
    // the loader's reason when the module cannot be used.
    const PrintSupport& support();
    // A new printer on the default printer; throws as support().
    std::unique_ptr<Printer> newPrinter(Resolution resolution);

    const QString& fileName() const { return m_module.fileName(); }

private:
    dynload::ProgramModule m_module;
};

} // namespace printsupport
