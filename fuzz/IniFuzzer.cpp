// INI files as they come from disk: reading and listing.
#include "FuzzInput.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

// Writes the input to a scratch file and reads each key that the parser lists, both as text and as
// a number. The values are dropped, so a run fails only by crashing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The process ID keeps fuzzers running side by side off each other's file.
    static const QString path = QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/fuzz_ini_%1.ini").arg(getpid())
                                    : QDir::temp().filePath(QStringLiteral("fuzz_ini_%1.ini").arg(getpid()));
    {
        // This scope closes the file, flushing it before IniFile opens the same path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        file.write(fuzz::bytes(data, size));
    }
    ini::IniFile ini(path);
    for (const QString& section : ini.sections()) {
        for (const QString& key : ini.keys(section)) {
            ini.readString(section, key, {});
            ini.readInteger(section, key, 0);
        }
    }
    return 0;
}
