#pragma once

#include "platform/db/dataset/RowStore.h"
#include "platform/grid/filter/FilterCriteria.h"
#include "platform/grid/model/ServerModeSql.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QVariantList>
#include <memory>
#include <vector>

namespace db {
class Connection;
class Dataset;
class Field;
} // namespace db

namespace grid {

class GridColumn;
class GridColumns;

// One group of a server-side grouping: the group fields' values, the number
// of rows and the wanted aggregates (summary kinds as summary() gives them);
// with groupRows() also the row where the group starts.
struct ServerGroup
{
    QVariantList values;
    qlonglong rowCount = 0;
    QVariantList summaries;
    int firstRow = 0;
};

// Server mode: a table model over a connection, a SELECT and its key fields
// that never fetches the whole result. Opening asks the SELECT's columns and
// the row count; rows come a page at a time as the view asks for them (a few
// pages are kept). The columns' sorting, the filter criteria, the summaries
// and the groups are computed by the server (ORDER BY, a WHERE of bound
// values, aggregates, GROUP BY). Read-only.
//
// The fields of the result (fields()) carry the display settings that the
// cells are shown with (display format, label, alignment).
class ServerModeModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role
    {
        FieldValueRole = Qt::UserRole + 2, // as GridDataModel::FieldValueRole
    };

    ServerModeModel(const GridColumns* columns, QObject* parent = nullptr);
    ~ServerModeModel() override;

    db::Connection* connection() const { return m_connection; }
    void setConnection(db::Connection* connection);
    const QString& sql() const { return m_sqlText; }
    // Closes the model.
    void setSql(const QString& sql);
    // Empty: the first column of the result.
    const QStringList& keyFieldNames() const { return m_keyFields; }
    void setKeyFieldNames(const QStringList& names);
    int pageSize() const { return m_pageSize; }
    void setPageSize(int rows);

    // Throws db::DbError when the SQL fails; the model stays closed then.
    void open();
    void close();
    bool isActive() const { return m_sql != nullptr; }

    // The result's fields (the dataset holds no rows).
    db::Dataset* fields() const { return m_probe.get(); }
    db::Field* fieldAt(int modelColumn) const;
    QStringList fieldNames() const;

    // Rows that pass the filter.
    int totalCount() const { return m_count; }
    // Re-runs the count and drops the fetched pages (sorting and filter kept).
    void refresh();

    // Replaces the filter and reloads. A filter naming no column of the SQL
    // throws ServerModeError and leaves the filter unchanged.
    void setFilter(const FilterCriteria& criteria);
    const FilterCriteria& filter() const { return m_criteria; }

    // The value of a row's field (fetching its page when needed); null for a
    // row out of range or a page that failed (lastError() tells).
    QVariant value(int row, const QString& fieldName) const;
    QString displayText(int row, int modelColumn) const;
    // The key fields' values of a row.
    QVariantList keyValues(int row) const;

    // One aggregate over the filtered rows, as SummaryCalculator computes it:
    // nulls ignored, Count of values, Currency and BCD at their scale.
    QVariant summary(const QString& fieldName, SummaryKind kind) const;
    QString footerText(const GridColumn* column) const;
    // The groups of the filtered rows by the fields, in their order.
    QList<ServerGroup> groups(const QStringList& groupFields,
                              const QList<ServerAggregate>& wanted = {}) const;

    // Groups the rows by the keys (outer first): from now on the rows are
    // ordered by the keys before the columns' sorting, and a page holds the
    // rows of one innermost group only, so a group's rows come page by page
    // and no other group's rows with them. Returns the groups of each level
    // in row order, each with its first row; no keys ungroup. A failing
    // query is reported by loadError and leaves the rows ungrouped.
    QList<QList<ServerGroup>> groupRows(const QList<ServerSortKey>& keys,
                                        const QList<ServerAggregate>& wanted = {});
    const QList<ServerSortKey>& groupKeys() const { return m_groupKeys; }

    // The text of the last failure while fetching; empty after a success.
    const QString& lastError() const { return m_lastError; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // A page could not be fetched.
    void loadError(const QString& message);

private:
    struct Page
    {
        int first = 0;
        db::RowStore rows;
    };

    QList<ServerSortKey> sorting() const;
    void reload();
    const Page* pageOf(int row) const;
    // The first row and the length of the page that holds the row.
    std::pair<int, int> pageRange(int row) const;
    QList<ServerGroup> queryGroups(const QList<ServerSortKey>& keys,
                                   const QList<ServerAggregate>& wanted) const;
    void reportLoadError(const std::exception& error) const;
    int fieldIndex(const QString& fieldName) const;

    const GridColumns* m_columns;
    QPointer<db::Connection> m_connection;
    QString m_sqlText;
    QStringList m_keyFields;
    int m_pageSize = 100;
    std::unique_ptr<db::Dataset> m_probe;
    std::unique_ptr<ServerModeSql> m_sql;
    FilterCriteria m_criteria;
    QList<ServerSortKey> m_groupKeys;
    std::vector<int> m_groupStarts; // first rows of the innermost groups, until the next reload
    int m_count = 0;
    mutable std::vector<Page> m_pages; // most recently used last
    mutable QString m_lastError;
    mutable QHash<QString, QVariant> m_summaries; // "FIELD/kind" -> value, until the next reload
};

// Aggregates read back from the server as the local summaries give them
// (integers as qlonglong, Currency and BCD rounded to their scale).
QVariant serverSummaryValue(const db::Field& field, SummaryKind kind, const QVariant& value,
                            const QVariant& count = {});

} // namespace grid
