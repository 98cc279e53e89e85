#pragma once

#include "platform/db/DbError.h"
#include "platform/db/backends/Backend.h"

#include <QStringList>
#include <optional>

namespace db {

class SqlDialect;

// The recording connection of the tests: records every statement text it is
// sent (and BEGIN/COMMIT/ROLLBACK TRANSACTION) and answers from a script.
// A statement without a scripted answer returns no columns and 0 rows affected.
class RecordingBackend : public Backend
{
public:
    explicit RecordingBackend(const SqlDialect& dialect);

    // Answers for statements whose text contains `fragment`; the first rule
    // that matches wins. A rule added with once = true answers one time.
    void answer(const QString& fragment, const ResultSet& result, bool once = false);
    void fail(const QString& fragment, const DbError& error, bool once = false);
    void failOpen(const DbError& error) { m_openError = error; }
    void setDatabaseName(const QString& name) { m_databaseName = name; }

    const QStringList& statements() const { return m_statements; }
    QList<QVariantList> parameters() const { return m_parameters; }
    void clearStatements();
    int openCount() const { return m_openCount; }

    const SqlDialect& dialect() const override { return m_dialect; }
    void open() override;
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    QString databaseName() const override { return m_databaseName; }

    ResultSet query(const QString& sql, const QVariantList& params, int timeoutSeconds) override;
    qint64 execute(const QString& sql, const QVariantList& params, int timeoutSeconds) override;

    void beginTransaction() override;
    void commit() override;
    void rollback() override;

private:
    struct Rule
    {
        QString fragment;
        std::optional<ResultSet> result;
        std::optional<DbError> error;
        bool once;
    };
    ResultSet respond(const QString& sql, const QVariantList& params);

    const SqlDialect& m_dialect;
    QList<Rule> m_rules;
    QStringList m_statements;
    QList<QVariantList> m_parameters;
    std::optional<DbError> m_openError;
    QString m_databaseName;
    bool m_open = false;
    int m_openCount = 0;
};

} // namespace db
