/*
 * Reads integer settings by passing the default as decimal text and converting what comes back;
 * the two readers differ in how they treat text that does not convert.
 */
#include "core/data/ConfigInteger.h"

#include "core/data/Config.h"
#include "platform/text/IntegerText.h"

int ReadConfigInteger(const QString& Section, const QString& Key, int Default)
{
    return text::strToInt(ReadConfig(Section, Key, QString::number(Default)));
}

int ReadConfigIntegerOr(const QString& Section, const QString& Key, int Default, int Fallback)
{
    bool ok = false;
    const int value = ReadConfig(Section, Key, QString::number(Default)).toInt(&ok);
    // Default serves a missing row, Fallback a stored text such as "12a" or an empty one.
    return ok ? value : Fallback;
}
