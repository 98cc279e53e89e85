// Import of a legacy list layout (.rpr) into a report definition.

#include "platform/stop/UserError.h"
#include "reporting/tool/definition/Report.Designer.h"
#include "reporting/tool/definition/RprImport.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

// Reading and parsing are done before the first assignment, so a file that cannot be opened or has
// no lines throws while Report is still unchanged.
QString TKrvReportDesigner::RprToGridDesign(TKrvReportDesigner& Report, const QString& AFileName)
{
    QFile File(AFileName);
    if (!File.open(QIODevice::ReadOnly))
        throw stop::UserError(QStringLiteral("%1 açılamadı.").arg(AFileName));
    const QStringList Lines = RprLines(File.readAll());
    if (Lines.isEmpty()) throw stop::UserError(QStringLiteral("%1 boş.").arg(AFileName));
    const TRprLayout Layout = ParseRprLayout(Lines);
    // SQL and layout name are always replaced, whereas an empty title or grid design in the layout
    // keeps what Report already holds.
    Report.FReportSql = QStringList{Layout.Sql};
    Report.FRprName = QFileInfo(AFileName).fileName();
    if (!Layout.Title.isEmpty()) Report.FReportCaption = Layout.Title;
    if (!Layout.GridDesign.isEmpty()) Report.FGridDesign = Layout.GridDesign;
    return Layout.Sql;
}
