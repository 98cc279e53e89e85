/*
 * Answers the names that expressions ask for during a run. Fields go through a data set and index
 * cached in the expression node, aggregates go to the aggregate table, and system names are tried
 * here before the base class. Page and line numbers are only as current as the last setter call,
 * so they must be set before an expression that uses them is evaluated.
 */
#include "platform/report/engine/EngineContext.h"

#include "platform/report/ReportError.h"
#include "platform/report/data/DataSet.h"
#include "platform/report/engine/Aggregates.h"
#include "platform/report/expressions/Ast.h"
#include "platform/report/model/Report.h"

namespace report {

EngineContext::EngineContext(const Report& report, AggregateTable& aggregates)
    : ExpressionContext(report.formatSettings()), m_report(report), m_aggregates(aggregates)
{
    static quint64 lastToken = 0;
    // Each context gets its own number, so nodes that cached a data set for an earlier context
    // look it up again.
    m_token = ++lastToken;
    setVariables(report.variables());
    setVariableCallback(report.variableCallback());
    setFunctions(&report.functions());
}

DataSet* EngineContext::requireDataSet(const QString& name) const
{
    DataSet* ds = m_report.dataSet(name);
    if (!ds) throw ExpressionError(QStringLiteral("Data set '%1' is not available").arg(name));
    return ds;
}

QVariant EngineContext::fieldValue(const FieldNode& node)
{
    // On a match the name lookups are skipped. The cached pointer relies on the data set staying
    // in place as long as this context is used.
    if (node.cacheToken != m_token) {
        DataSet* ds = requireDataSet(node.dataSetName());
        int index = ds->fieldIndex(node.fieldName());
        if (index < 0)
            throw ExpressionError(QStringLiteral("Field '%1' not found in data set '%2'")
                                      .arg(node.fieldName(), node.dataSetName()));
        node.cachedDataSet = ds;
        node.cachedIndex = index;
        node.cacheToken = m_token;
    }
    return static_cast<DataSet*>(node.cachedDataSet)->value(node.cachedIndex);
}

QVariant EngineContext::aggregateValue(const AggregateNode& node)
{
    return m_aggregates.value(node);
}

std::optional<QVariant> EngineContext::systemVariable(const QString& name)
{
    auto is = [&](const char* n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    if (is("Page#") || is("Page")) return m_page;
    if (is("TotalPages#") || is("TotalPages")) return m_totalPages;
    if (is("Line")) return m_line;
    if (is("Line#")) return m_lineOverall;
    // A dotted name ends here: if dottedValue() finds nothing, the base class is not asked.
    if (name.contains(QLatin1Char('.'))) return dottedValue(name);
    return ExpressionContext::systemVariable(name);
}

// Band.Dataset.RecordCount, DataSet.RecordCount and DataSet.Field.
std::optional<QVariant> EngineContext::dottedValue(const QString& name)
{
    QStringList parts = name.split(QLatin1Char('.'));
    const QString& last = parts.last();
    // Checked before the fields, so Orders.RecordCount gives the row count of a data set Orders
    // even if it has a field of that name.
    if (last.compare(QLatin1String("RecordCount"), Qt::CaseInsensitive) == 0) {
        if (parts.size() == 3 && parts[1].compare(QLatin1String("Dataset"), Qt::CaseInsensitive) == 0) {
            auto* band = m_report.findObject<Band>(parts[0]);
            if (band && band->isDataBand()) {
                DataSet* ds = m_report.dataSet(band->dataSetName());
                // A data band whose data set is missing counts 0 rows.
                return ds ? ds->rowCount() : 0;
            }
        }
        if (parts.size() == 2)
            if (DataSet* ds = m_report.dataSet(parts[0])) return ds->rowCount();
    }
    if (parts.size() == 2)
        if (DataSet* ds = m_report.dataSet(parts[0]))
            if (int index = ds->fieldIndex(parts[1]); index >= 0) return ds->value(index);
    return std::nullopt;
}

} // namespace report
