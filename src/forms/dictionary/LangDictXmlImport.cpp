#include "forms/dictionary/LangDictXmlImport.h"

#include "core/schema/FrameworkTables.h"
#include "forms/list/AdoXmlRowset.h"
#include "platform/db/Connection.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/text/NumberText.h"
#include "platform/text/TurkishText.h"

#include <QHash>
#include <QVariantList>

namespace {

struct TImportColumn
{
    QString Name;
    int Size; // characters of a text column; 0 for the others
    db::ColumnType Type;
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
                list.append({column.name, column.type == db::ColumnType::String ? column.effectiveSize() : 0,
                             column.type});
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

// A text a numeric column can take; texts of other columns always read.
bool readsAs(db::ColumnType Type, const QString& Text)
{
    bool ok = true;
    switch (Type) {
    case db::ColumnType::SmallInt: {
        const qlonglong value = Text.trimmed().toLongLong(&ok);
        return ok && value >= -32768 && value <= 32767;
    }
    case db::ColumnType::Integer:
    case db::ColumnType::LargeInt:
        Text.trimmed().toLongLong(&ok);
        return ok;
    case db::ColumnType::Float:
    case db::ColumnType::Decimal:
        return text::numberFromText(Text).has_value();
    default:
        return true;
    }
}

// Every row's values must read as their columns' types before any is taken.
void checkColumnTypes(const TAdoXmlRowset& Rowset)
{
    for (qsizetype line = 0; line < Rowset.Rows.size(); ++line)
        for (const auto& [name, text] : rowValues(Rowset.Rows.at(line)))
            for (const TImportColumn& column : importColumns())
                if (column.Name == name && !readsAs(column.Type, text))
                    RefuseAdoXmlValue(line + 1, name, text);
}

QString textOf(const QList<QPair<QString, QString>>& Values, const QString& Column)
{
    for (const auto& value : Values)
        if (value.first == Column) return value.second;
    return {};
}

// The key of a text as the dictionary's columns compare it: case-insensitive
// Turkish, trailing blanks ignored.
QString matchKey(const QString& Text)
{
    QString key = text::turkishUpper(Text);
    while (key.endsWith(QLatin1Char(' ')))
        key.chop(1);
    return key;
}

// The first entry of each (APPNAME, TR), read once and kept up to date while
// the rows are taken; entries without APPNAME are never matched.
class TLangDictImporter
{
public:
    explicit TLangDictImporter(db::Connection& Connection) : FConnection(Connection)
    {
        for (const QVariantList& row :
             Connection.query(QStringLiteral("SELECT ID,APPNAME,TR FROM LANGDICT ORDER BY ID")).rows)
            if (!row[1].isNull()) FEntries.insert(entryKey(row[1].toString(), row[2].toString()), row[0]);
    }

    void Take(const QVariantMap& Row)
    {
        const QList<QPair<QString, QString>> values = rowValues(Row);
        if (values.isEmpty()) return;
        QStringList names;
        QVariantList parameters;
        for (const auto& [name, text] : values) {
            names << name;
            parameters << text;
        }
        const QString app = textOf(values, QStringLiteral("APPNAME"));
        const QString key = entryKey(app, textOf(values, QStringLiteral("TR")));
        if (const auto found = FEntries.constFind(key); found != FEntries.constEnd()) {
            parameters << *found;
            FConnection.execute(QStringLiteral("UPDATE LANGDICT SET ") +
                                    names.join(QStringLiteral(" = ?, ")) +
                                    QStringLiteral(" = ? WHERE ID = ?"),
                                parameters);
            return;
        }
        const QString marks = QStringLiteral("?,").repeated(names.size()).chopped(1);
        const qint64 inserted =
            FConnection.execute(QStringLiteral("INSERT INTO LANGDICT (") + names.join(QLatin1Char(',')) +
                                    QStringLiteral(") VALUES (") + marks + QLatin1Char(')'),
                                parameters);
        // A row the unique index dropped, or one without APPNAME, is never matched.
        if (inserted > 0 && !app.isEmpty())
            FEntries.insert(key, FConnection.query(FConnection.dialect().lastIdentityQuery()).rows[0][0]);
    }

private:
    static QString entryKey(const QString& App, const QString& Text)
    {
        return matchKey(App) + QChar(0) + matchKey(Text);
    }

    db::Connection& FConnection;
    QHash<QString, QVariant> FEntries;
};

} // namespace

void ImportLangDictRows(const TAdoXmlRowset& Rowset, db::Connection& Connection,
                        const std::function<void(int Count, int Current)>& Progress)
{
    checkColumnTypes(Rowset);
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
