#pragma once

#include "platform/report/expressions/ExpressionContext.h"

namespace report {

class AggregateTable;
class Band;
class DataSet;
class Report;

// What expressions see while a report is prepared: fields of the bound data
// sets, page and line numbers, band record counts and aggregates, then the
// report's variables, the host's values and functions.
class EngineContext : public ExpressionContext
{
public:
    EngineContext(const Report& report, AggregateTable& aggregates);

    void setPageNumber(int page) { m_page = page; }
    void setTotalPages(int total) { m_totalPages = total; }
    // Line numbers of the data band printing now: within its group and overall.
    void setLine(int lineInGroup, int lineOverall)
    {
        m_line = lineInGroup;
        m_lineOverall = lineOverall;
    }
    int line() const { return m_line; }
    int lineOverall() const { return m_lineOverall; }

    QVariant fieldValue(const FieldNode& node) override;
    QVariant aggregateValue(const AggregateNode& node) override;

protected:
    std::optional<QVariant> systemVariable(const QString& name) override;

private:
    DataSet* requireDataSet(const QString& name) const;
    std::optional<QVariant> dottedValue(const QString& name);

    const Report& m_report;
    AggregateTable& m_aggregates;
    int m_page = 0;
    int m_totalPages = 0;
    int m_line = 0;
    int m_lineOverall = 0;
    quint64 m_token;
};

} // namespace report
