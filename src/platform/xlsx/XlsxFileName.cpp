/*
 * Derives the name a workbook is saved under: "Report.XLS" loses its last four characters and
 * becomes "Report.xlsx".
 */
#include "platform/xlsx/XlsxFileName.h"

namespace xlsx {

QString xlsxFileName(const QString& requested)
{
    if (requested.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) return requested;
    if (requested.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        return requested.left(requested.size() - 4) + QStringLiteral(".xlsx");
    return requested + QStringLiteral(".xlsx");
}

} // namespace xlsx
