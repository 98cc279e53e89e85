/*
 * Reads on/off settings through the text settings: the default goes in as "1" or "0", and only the
 * exact text "1" comes back as true, so "true" counts as off.
 */
#include "core/config/ConfigFlag.h"

#include "core/config/Config.h"

namespace {

QString flagText(bool On)
{
    return On ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

bool ReadConfigFlag(const QString& Section, const QString& Key, bool Default)
{
    return ReadConfig(Section, Key, flagText(Default)) == QLatin1String("1");
}

bool ReadComputerConfigFlag(const QString& Section, const QString& Key, bool Default)
{
    return ReadComputerConfig(Section, Key, flagText(Default)) == QLatin1String("1");
}
