#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/ResultSet.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

namespace db {

// A buffered dataset: opening runs its SQL on its connection, fetches every
// row and frees the statement (a FreeTDS connection without MARS takes no
// second statement while results are pending). Fields are typed; the cursor
// moves over the buffered records. Records carry an internal id that stays
// with the record (the bookmark).
class Dataset
{
public:
    explicit Dataset(const QString& name = {});
    virtual ~Dataset();
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    Connection* connection() const { return m_connection; }
    void setConnection(Connection* connection);

    // The command text; setting it closes the dataset.
    const QString& sql() const { return m_sql; }
    void setSql(const QString& sql);
    // Values bound to "?" in the command text.
    void setParameters(const QVariantList& values) { m_parameters = values; }

    // Seconds; 0 means the connection's command time-out.
    int commandTimeout() const { return m_commandTimeout; }
    void setCommandTimeout(int seconds) { m_commandTimeout = seconds; }

    void open();
    void close();
    bool isActive() const { return m_active; }

    // Cursor.
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return m_records.empty(); }
    int recordCount() const { return int(m_records.size()); }
    // 1-based; 0 when there is no current record.
    int recNo() const { return m_records.empty() ? 0 : m_current + 1; }
    void setRecNo(int recNo);

    // Fields; names compare case-insensitively.
    int fieldCount() const { return int(m_fields.size()); }
    Field& field(int index) const { return *m_fields.at(index); }
    Field* findField(const QString& name) const;
    // Throws DbError (MissingColumn) naming the dataset and the field.
    Field& fieldByName(const QString& name) const;
    QStringList fieldNames() const;

    // The value of a column in the current record (null when there is none);
    // valid until the cursor moves or the dataset closes.
    const QVariant& value(int column) const;
    // The internal id of the current record, 0 when there is none.
    qint64 recordId() const;

protected:
    struct Record
    {
        qint64 id;
        QVariant* values; // fieldCount() values in m_store
    };

    // The text that open() runs; the suite's dataset builds its own.
    virtual QString commandText() const { return m_sql; }
    void requireActive(const char* action) const;
    void setCursor(int index);

    RowStore m_store;
    std::vector<Record> m_records;
    int m_current = 0;

private:
    void buildFields(const QList<ColumnInfo>& columns);

    QString m_name;
    QPointer<Connection> m_connection;
    QString m_sql;
    QVariantList m_parameters;
    int m_commandTimeout = 0;
    bool m_active = false;
    bool m_eof = true;
    bool m_bof = true;
    qint64 m_nextRecordId = 1;
    std::vector<std::unique_ptr<Field>> m_fields;
    QHash<QString, int> m_fieldIndex; // upper-cased name -> index
};

} // namespace db
