// Free SQL conditions: what the one-condition checker accepts must read as one
// condition to an independent scan too.
#include "ConditionOracle.h"
#include "FuzzInput.h"
#include "core/data/SQLCondition.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzz::text(data, size);
    const qsizetype fault = SQLConditionFaultPosition(text);
    if (fault < -1 || fault > text.size()) __builtin_trap();
    if (IsSingleSQLCondition(text) != (fault < 0)) __builtin_trap();
    if (fault >= 0) return 0;
    if (const char* why = fuzz::conditionFault(text)) {
        std::fprintf(stderr, "accepted, but %s: %s\n", why, text.toUtf8().constData());
        __builtin_trap();
    }
    return 0;
}
