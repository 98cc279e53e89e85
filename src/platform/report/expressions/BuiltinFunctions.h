#pragma once

#include "platform/text/FormatSettings.h"

#include <QStringList>
#include <QVariantList>

namespace report {

struct BuiltinFunction
{
    const char* name;
    int minArgs;
    int maxArgs; // -1: any number
    QVariant (*call)(const QVariantList& args, const text::FormatSettings& fs);
    const char* declaration;
};

// The functions every design may call (IIF, FormatFloat, Copy, Round, ...);
// nullptr for an unknown name (case-insensitive).
const BuiltinFunction* findBuiltinFunction(const QString& name);
QStringList builtinFunctionNames();

} // namespace report
