/*
 * Converts decimal text through QString::toInt and throws when that fails, which includes empty
 * text and numbers beyond int's range.
 */
#include "platform/text/IntegerText.h"

#include <stdexcept>

namespace text {

QString notAnIntegerMessage(const QString& text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

int strToInt(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok) throw std::invalid_argument(notAnIntegerMessage(text).toStdString());
    return value;
}

} // namespace text
