#include "ServiceFixtures.h"

#include <QFile>

#include <stdexcept>

QByteArray serviceFixture(const QString& name)
{
    QFile f(QStringLiteral(SERVICE_FIXTURES "/") + name);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("missing fixture " + name.toStdString());
    return f.readAll();
}
