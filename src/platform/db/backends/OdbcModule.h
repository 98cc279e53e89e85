#pragma once

#include "platform/db/backends/OdbcSession.h"
#include "platform/dynload/ProgramModule.h"

#include <QString>
#include <memory>

namespace db {

// The ODBC module file ("korvana_odbc.so") in a folder, opened on the first
// session asked of it and kept open.
class OdbcModule
{
public:
    explicit OdbcModule(const QString& folder);

    // The module beside the running program.
    static OdbcModule& besideProgram();

    // A closed session under connectionName. Throws a connection DbError
    // naming the file and the loader's reason when the module cannot be used.
    std::unique_ptr<qodbc::Session> createSession(const QString& connectionName);

    const QString& fileName() const { return m_module.fileName(); }

private:
    dynload::ProgramModule m_module;
};

} // namespace db
