/*
 * Expands the MerozServis contract into its definitions and converts report designs to and from
 * their wire text.
 */
#include "services/MerozServis.h"

#define SOAP_UNIT MerozServis
#define SOAP_CONTRACT "services/MerozServis.def"
#include "platform/soap/contract/ContractDefinitions.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT

namespace MerozServis {

namespace {
const QString kApostropheMark = QStringLiteral("#$$#");
}

QString EncodeReportDesign(const QString& design)
{
    // replace changes its string in place, so it works on a copy: a'b becomes a#$$#b.
    QString s = design;
    return s.replace(QLatin1Char('\''), kApostropheMark);
}

QString DecodeReportDesign(const QString& wireText)
{
    QString s = wireText;
    return s.replace(kApostropheMark, QStringLiteral("'"));
}

} // namespace MerozServis
