/*
 * Copies a pivot model cell by cell into one worksheet. exportPivot() goes through the model's
 * visible rows and columns only, so groups hidden under a collapsed one stay out of the sheet, and
 * numberFormatOf() picks the format of each number.
 */
#include "platform/grid/pivot/PivotExport.h"

#include "platform/grid/export/XlsxSheetWriter.h"
#include "platform/grid/pivot/PivotModel.h"
#include "platform/xlsx/XlsxFileName.h"

#include <algorithm>

namespace grid {

namespace {

QString numberFormatOf(const PivotModel& model, int modelColumn)
{
    const QList<PivotDataField>& data = model.layout().dataFields;
    const int field = model.dataFieldOf(modelColumn);
    // Without data fields the model still reports slot 0, which lies past the empty list, so the
    // format stays empty.
    if (field >= data.size()) return {};
    return data.at(field).summary == PivotSummary::Count ? QStringLiteral("0") : QStringLiteral("#,##0.##");
}

} // namespace

QString exportPivot(const PivotModel& model, const QString& path, const QString& title)
{
    const QString fileName = xlsx::xlsxFileName(path);
    XlsxSheetWriter sheet(fileName, title);
    for (int column = 0; column < model.columnCount(); ++column) {
        const QString label = model.columnLabel(column);
        sheet.writeText(0, column, label, true);
        sheet.setColumnWidth(column, std::max(10.0, label.size() + 2.0));
    }
    for (int row = 0; row < model.rowCount(); ++row) {
        // Node 0 is the root of the row axis, so this is true for the grand total row alone.
        const bool total = model.rowEntries().at(size_t(row)) == 0;
        sheet.writeText(row + 1, 0, model.rowLabel(row), total);
        for (int column = 1; column < model.columnCount(); ++column) {
            const QVariant value = model.cellValue(row, column);
            if (!value.isNull())
                sheet.writeNumber(row + 1, column, value.toDouble(), numberFormatOf(model, column));
        }
    }
    sheet.close();
    return fileName;
}

} // namespace grid
