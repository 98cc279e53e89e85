#pragma once

// A module file of the program in a folder (beside the program), opened on
// the first entry asked of it and kept open.
#include "platform/dynload/LazyLibrary.h"

#include <QString>

namespace dynload {

class ProgramModule
{
public:
    // file: the module's file name ("korvana_charts.so"); what: the work it
    // does, as the message of an unusable module names it ("Grafik").
    ProgramModule(const QString& folder, const char* file, const char* what);

    // The module's entry typed as its declaration; null when the module
    // cannot be used, and failure then says so, naming the file and the
    // loader's reason. A file cut short (a copy that stopped) is refused
    // before the loader maps it: touching its missing pages would end the run.
    template <typename Function> Function* entry(const char* name, QString& failure)
    {
        return reinterpret_cast<Function*>(address(name, failure));
    }

    const QString& fileName() const { return m_fileName; }

private:
    void* address(const char* name, QString& failure);
    // The words for a module that cannot be used, with the reason.
    QString unusable(const QString& reason) const;

    QString m_fileName;
    const char* m_what;
    LazyLibrary m_library;
    bool m_fileChecked = false;
};

} // namespace dynload
