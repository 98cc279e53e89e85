/*
 * Turns "1"/"0" settings into bool. Both readers pass the default as text and judge the result
 * with IsConfigFlagOn, so " 1" or an empty text is off even when Default is true.
 */
#include "core/data/ConfigFlag.h"

#include "core/data/Config.h"

namespace {

QString flagText(bool On)
{
    return On ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

bool IsConfigFlagOn(const QString& Value)
{
    return Value == QLatin1String("1");
}

bool ReadConfigFlag(const QString& Section, const QString& Key, bool Default)
{
    return IsConfigFlagOn(ReadConfig(Section, Key, flagText(Default)));
}

bool ReadComputerConfigFlag(const QString& Section, const QString& Key, bool Default)
{
    return IsConfigFlagOn(ReadComputerConfig(Section, Key, flagText(Default)));
}
