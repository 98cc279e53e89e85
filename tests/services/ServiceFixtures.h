#pragma once

#include <QByteArray>
#include <QString>

// Envelopes of the service contracts, as files under tests/services/fixtures.
QByteArray serviceFixture(const QString& name);
