// Import of a legacy list layout (.rpr) into a report definition.

#include "reporting/tool/definition/Report.Designer.h"
#include "reporting/tool/definition/RprImport.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

QString TKrvReportDesigner::RprToGridDesign(TKrvReportDesigner& Report, const QString& AFileName)
{
    QFile File(AFileName);
    if (!File.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("%1 açılamadı.").arg(AFileName).toStdString());
    const QStringList Lines = RprLines(File.readAll());
    if (Lines.isEmpty()) throw std::runtime_error(QStringLiteral("%1 boş.").arg(AFileName).toStdString());
    const TRprLayout Layout = ParseRprLayout(Lines);
    Report.FReportSql = QStringList{Layout.Sql};
    Report.FRprName = QFileInfo(AFileName).fileName();
    if (!Layout.Title.isEmpty()) Report.FReportCaption = Layout.Title;
    if (!Layout.GridDesign.isEmpty()) Report.FGridDesign = Layout.GridDesign;
    return Layout.Sql;
}
