#pragma once

#include <QByteArray>

#include <gtest/gtest.h>

namespace testsupport {

// Compares two XML documents as trees: elements and attributes by namespace
// and local name, prefixes and whitespace-only text ignored, QName values of
// xsi:type and soapenc:arrayType compared by their namespaces. On a difference
// the message names its path.
testing::AssertionResult xmlEquivalent(const QByteArray& actual, const QByteArray& expected);

} // namespace testsupport
