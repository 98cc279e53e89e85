#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace db {

// An OLE DB style connection string ("Provider=SQLOLEDB;User ID=SA;..."), the
// stored and shown form of a connection. Keys compare case-insensitively and
// keep their order; a value holding ";" or quotes is written between double
// quotes, so no value can add attributes.
class ConnectionString
{
public:
    ConnectionString() = default;
    static ConnectionString parse(const QString& text);

    QString value(const QString& key) const;
    bool contains(const QString& key) const;
    void setValue(const QString& key, const QString& value);
    bool isEmpty() const { return m_items.isEmpty(); }

    // The text form; plain values as they are, others quoted.
    QString toString() const;
    static QString quoteValue(const QString& value);

    bool isSqlServer() const; // SQLOLEDB and its successors
    bool isJet() const;       // Jet / ACE: realised on SQLite

    // The Jet form naming a database file (opened as SQLite):
    // "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<file>;Persist Security Info=False".
    static QString jetFile(const QString& file);

    // ODBC form for FreeTDS, each value as odbcValue writes it. freeTdsEntries
    // are the server entries of the FreeTDS configuration; localHost the
    // computer name. A value odbcValue cannot write: a Configuration DbError
    // naming its key.
    QString toOdbc(const QStringList& freeTdsEntries, const QString& localHost) const;
    // A value as the driver manager and FreeTDS both read it alike: between
    // braces, or bare when it holds "}" (the driver manager ends a braced value
    // at the first single "}", FreeTDS at the "}" before ";"), which both read
    // up to ";". A value holding "}" can be written only bare: without ";",
    // not starting with "{" and without blanks at its ends.
    static QString odbcValue(const QString& value);
    static bool canBeOdbcValue(const QString& value);
    // A value between braces, as both read it when it holds no "}".
    static QString braceQuoted(const QString& value);

private:
    QList<QPair<QString, QString>> m_items;
};

} // namespace db
