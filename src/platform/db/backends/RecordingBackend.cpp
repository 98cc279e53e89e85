/*
 * Plays a database connection from a list of rules and logs what it is sent. query and execute
 * both go through respond, which logs the statement with its parameters, then takes the first rule
 * whose fragment the text contains. open must come first, or respond throws.
 */
#include "platform/db/backends/RecordingBackend.h"

namespace db {

RecordingBackend::RecordingBackend(const SqlDialect& dialect) : m_dialect(dialect) {}

void RecordingBackend::answer(const QString& fragment, const ResultSet& result, bool once)
{
    m_rules.append(Rule{fragment, result, std::nullopt, once});
}

void RecordingBackend::fail(const QString& fragment, const DbError& error, bool once)
{
    m_rules.append(Rule{fragment, std::nullopt, error, once});
}

void RecordingBackend::clearStatements()
{
    m_statements.clear();
    m_parameters.clear();
}

void RecordingBackend::open()
{
    if (m_openError) throw *m_openError;
    m_open = true;
    ++m_openCount;
}

ResultSet RecordingBackend::respond(const QString& sql, const QVariantList& params)
{
    if (!m_open)
        throw DbError(DbErrorKind::Connection, QStringLiteral("connection is not open"),
                      QStringLiteral("08003"));
    // Logged before the rules are tried, so a statement answered with an error is in the log too.
    m_statements.append(sql);
    m_parameters.append(params);
    for (int i = 0; i < m_rules.size(); ++i) {
        if (!sql.contains(m_rules[i].fragment)) continue;
        // A copy, since removeAt would leave a reference into the list dangling.
        const Rule rule = m_rules[i];
        if (rule.once) m_rules.removeAt(i);
        if (rule.error) throw *rule.error;
        return *rule.result;
    }
    ResultSet none;
    none.rowsAffected = 0;
    return none;
}

ResultSet RecordingBackend::query(const QString& sql, const QVariantList& params, int)
{
    return respond(sql, params);
}

qint64 RecordingBackend::execute(const QString& sql, const QVariantList& params, int)
{
    const ResultSet result = respond(sql, params);
    // fromValues leaves rowsAffected at -1, so a scripted answer of 3 rows counts as 3 here.
    return result.rowsAffected < 0 ? qint64(result.rows.size()) : result.rowsAffected;
}

void RecordingBackend::beginTransaction()
{
    // Adds no parameter entry, so from here on a statement's index differs from that of its
    // parameters.
    m_statements.append(QStringLiteral("BEGIN TRANSACTION"));
}

void RecordingBackend::commit()
{
    m_statements.append(QStringLiteral("COMMIT TRANSACTION"));
}

void RecordingBackend::rollback()
{
    m_statements.append(QStringLiteral("ROLLBACK TRANSACTION"));
}

} // namespace db
