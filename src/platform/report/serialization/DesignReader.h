#pragma once

#include <QByteArray>

namespace report {

class Report;

// Reads a design written by writeDesign (plain or gzip) into an empty report.
// Throws DesignError naming the element and line of the first fault; the
// target may then hold a part of the design and must be thrown away (Report::
// loadFromBytes reads into a scratch report for that reason).
void readDesign(const QByteArray& bytes, Report& target);

} // namespace report
