#include "forms/dictionary/LangDictXmlImport.h"

#include "core/schema/FrameworkTables.h"
#include "forms/list/AdoXmlRowset.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"

#include <QVariantList>

namespace {

struct TImportColumn
{
    QString Name;
    int Size; // characters of a text column; 0 for the others
};

// LANGDICT's columns a file row may fill: all but the key.
const QList<TImportColumn>& importColumns()
{
    static const QList<TImportColumn> columns = [] {
        QList<TImportColumn> list;
        const db::TableDefinition* table =
            FindFrameworkTable(TFrameworkTableSet::Setup, QStringLiteral("LANGDICT"));
        for (const db::ColumnDefinition& column : table->columns)
            if (!column.key)
                list.append(
                    {column.name, column.type == db::ColumnType::String ? column.effectiveSize() : 0});
        return list;
    }();
    return columns;
}

// The row's non-empty values by column, as texts cut to their columns.
QList<QPair<QString, QString>> rowValues(const QVariantMap& Row)
{
    QList<QPair<QString, QString>> values;
    for (auto value = Row.constBegin(); value != Row.constEnd(); ++value) {
        QString text = value.value().toString();
        if (value.value().isNull() || text.isEmpty()) continue;
        for (const TImportColumn& column : importColumns()) {
            if (column.Name.compare(value.key(), Qt::CaseInsensitive) != 0) continue;
            if (column.Size > 0) text.truncate(column.Size);
            values.append({column.Name, text});
        }
    }
    return values;
}

QString textOf(const QList<QPair<QString, QString>>& Values, const QString& Column)
{
    for (const auto& value : Values)
        if (value.first == Column) return value.second;
    return {};
}

class TLangDictImporter
{
public:
    explicit TLangDictImporter(db::Connection& Connection) : FConnection(Connection)
    {
        const db::SqlDialect& dialect = Connection.dialect();
        FFindSql = QStringLiteral("SELECT ") + dialect.top(1) +
                   QStringLiteral("ID FROM LANGDICT WHERE TR = ? AND APPNAME = ? ORDER BY ID") +
                   dialect.limit(1);
    }

    void Take(const QVariantMap& Row)
    {
        const QList<QPair<QString, QString>> values = rowValues(Row);
        if (values.isEmpty()) return;
        const db::ResultSet found = FConnection.query(
            FFindSql, {textOf(values, QStringLiteral("TR")), textOf(values, QStringLiteral("APPNAME"))});
        QStringList names;
        QVariantList parameters;
        for (const auto& [name, text] : values) {
            names << name;
            parameters << text;
        }
        if (found.rows.size() > 0) {
            parameters << found.rows[0][0];
            FConnection.execute(QStringLiteral("UPDATE LANGDICT SET ") +
                                    names.join(QStringLiteral(" = ?, ")) +
                                    QStringLiteral(" = ? WHERE ID = ?"),
                                parameters);
        } else {
            const QString marks = QStringLiteral("?,").repeated(names.size()).chopped(1);
            FConnection.execute(QStringLiteral("INSERT INTO LANGDICT (") + names.join(QLatin1Char(',')) +
                                    QStringLiteral(") VALUES (") + marks + QLatin1Char(')'),
                                parameters);
        }
    }

private:
    db::Connection& FConnection;
    QString FFindSql;
};

} // namespace

void ImportLangDictRows(const TAdoXmlRowset& Rowset, db::Connection& Connection,
                        const std::function<void(int Count, int Current)>& Progress)
{
    TLangDictImporter importer(Connection);
    const int count = int(Rowset.Rows.size());
    Connection.beginTransaction();
    try {
        for (int i = 0; i < count; ++i) {
            if (Progress) Progress(count, i + 1);
            importer.Take(Rowset.Rows.at(i));
        }
    } catch (...) {
        try {
            Connection.commit();
        } catch (...) {
            Connection.rollback();
        }
        throw;
    }
    Connection.commit();
}
