#pragma once

#include <QByteArray>

namespace report {

class Report;

// The design as XML: element names follow the object model (Report,
// ReportPage, MasterData, Memo, DisplayFormat, Highlight, ...), properties
// that differ from their defaults as attributes. Only ASCII is written; other
// characters become character references, so the text survives storage in a
// text column. compressed gives the gzip form of the same XML. Throws
// ReportError for a text XML cannot hold (control characters), naming the
// object, rather than dropping it.
QByteArray writeDesign(const Report& report, bool compressed = false);

} // namespace report
