#include "platform/db/GuidText.h"

#include <QRegularExpression>

namespace db {

QString guidText(const QUuid& guid)
{
    return guid.toString(QUuid::WithBraces).toUpper();
}

QString newGuidText()
{
    return guidText(QUuid::createUuid());
}

QUuid parseGuidText(const QString& text)
{
    const QString trimmed = text.trimmed();
    static const QRegularExpression pattern(QStringLiteral(
        "^\\{?[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}?$"));
    if (!pattern.match(trimmed).hasMatch()) return {};
    return QUuid::fromString(trimmed);
}

} // namespace db
