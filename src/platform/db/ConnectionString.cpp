/*
 * Turns connection text into an ordered list of keys and values, and that list back into text or
 * into an ODBC string for FreeTDS. parse walks the text with one index, which readValue moves past
 * each value and its ";". quoteValue is the counterpart of readValue: what the one quotes, the
 * other unquotes. The Provider value alone decides isSqlServer and isJet; toOdbc does not check
 * it, so callers ask first.
 */
#include "platform/db/ConnectionString.h"

#include "platform/db/DbError.h"

namespace db {

namespace {

// Reads a value starting at i up to the next ";" (or a quoted value); i ends after the ";".
QString readValue(const QString& text, qsizetype& i)
{
    // Blanks are skipped first so that a quote after them still starts a quoted value.
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    if (i < text.size() && (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\''))) {
        const QChar quote = text[i++];
        QString value;
        while (i < text.size()) {
            if (text[i] == quote) {
                // A doubled quote stands for one quote character: "a""b" is read as a"b. A single
                // one ends the value; without it the value runs to the end of the text.
                if (i + 1 < text.size() && text[i + 1] == quote) {
                    value += quote;
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            value += text[i++];
        }
        // Continues after the next ";" behind the closing quote; anything between the two is not
        // part of the value.
        const qsizetype semicolon = text.indexOf(QLatin1Char(';'), i);
        i = semicolon < 0 ? text.size() : semicolon + 1;
        return value;
    }
    const qsizetype semicolon = text.indexOf(QLatin1Char(';'), i);
    const qsizetype end = semicolon < 0 ? text.size() : semicolon;
    const QString value = text.mid(i, end - i).trimmed();
    i = semicolon < 0 ? text.size() : semicolon + 1;
    return value;
}

bool containsPrefix(const QString& provider, QLatin1String prefix)
{
    return provider.startsWith(prefix, Qt::CaseInsensitive);
}

} // namespace

ConnectionString ConnectionString::parse(const QString& text)
{
    ConnectionString result;
    qsizetype i = 0;
    while (i < text.size()) {
        // Searched from the start of the current piece, after the previous value was consumed, so
        // "A=x=y" gives A the value x=y.
        const qsizetype equals = text.indexOf(QLatin1Char('='), i);
        if (equals < 0) break;
        const qsizetype semicolon = text.indexOf(QLatin1Char(';'), i);
        // In "A;B=1" the ";" at 1 comes before the "=" at 3, so reading goes on at 2 with B.
        if (semicolon >= 0 && semicolon < equals) { // a piece without "=": skipped
            i = semicolon + 1;
            continue;
        }
        const QString key = text.mid(i, equals - i).trimmed();
        i = equals + 1;
        const QString value = readValue(text, i);
        // A repeated key takes its last value but keeps its first place, as setValue replaces in
        // place.
        if (!key.isEmpty()) result.setValue(key, value);
    }
    return result;
}

QString ConnectionString::value(const QString& key) const
{
    for (const auto& item : m_items)
        if (item.first.compare(key, Qt::CaseInsensitive) == 0) return item.second;
    // A missing key and an empty value look alike here; contains tells them apart.
    return {};
}

bool ConnectionString::contains(const QString& key) const
{
    for (const auto& item : m_items)
        if (item.first.compare(key, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void ConnectionString::setValue(const QString& key, const QString& value)
{
    for (auto& item : m_items)
        if (item.first.compare(key, Qt::CaseInsensitive) == 0) {
            // Only the value changes; the key keeps the spelling it was first stored with.
            item.second = value;
            return;
        }
    m_items.append({key, value});
}

QString ConnectionString::quoteValue(const QString& value)
{
    // These are the cases readValue would read differently if left bare: it stops at ";", treats a
    // leading quote as a delimiter and trims blanks. A quote further inside, as in a"b, needs no
    // quoting.
    const bool plain = !value.contains(QLatin1Char(';')) && !value.startsWith(QLatin1Char('"')) &&
                       !value.startsWith(QLatin1Char('\'')) && value.trimmed() == value;
    if (plain) return value;
    QString doubled = value;
    // Doubling keeps an inner quote from ending the value: a;"b is written as "a;""b".
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString ConnectionString::toString() const
{
    QStringList parts;
    for (const auto& item : m_items)
        parts.append(item.first + QLatin1Char('=') + quoteValue(item.second));
    return parts.join(QLatin1Char(';'));
}

bool ConnectionString::isSqlServer() const
{
    // Compared by prefix, so names with a version suffix such as SQLNCLI11 or SQLOLEDB.1 match
    // too.
    const QString provider = value(QStringLiteral("Provider"));
    return containsPrefix(provider, QLatin1String("SQLOLEDB")) ||
           containsPrefix(provider, QLatin1String("SQLNCLI")) ||
           containsPrefix(provider, QLatin1String("MSOLEDBSQL"));
}

bool ConnectionString::isJet() const
{
    const QString provider = value(QStringLiteral("Provider"));
    return containsPrefix(provider, QLatin1String("Microsoft.Jet.OLEDB")) ||
           containsPrefix(provider, QLatin1String("Microsoft.ACE.OLEDB"));
}

QString ConnectionString::jetFile(const QString& file)
{
    // Quoting keeps a ";" in the path inside Data Source.
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + quoteValue(file) +
           QStringLiteral(";Persist Security Info=False");
}

QString ConnectionString::braceQuoted(const QString& value)
{
    return QLatin1Char('{') + value + QLatin1Char('}');
}

QString ConnectionString::odbcValue(const QString& value)
{
    // So a;b becomes {a;b}, while a}b stays bare. This does not check that the bare form is
    // allowed; canBeOdbcValue must have accepted the value.
    return value.contains(QLatin1Char('}')) ? value : braceQuoted(value);
}

bool ConnectionString::canBeOdbcValue(const QString& value)
{
    // Braces protect ";" and outer blanks, so the limits below apply only to values that must be
    // written bare.
    if (!value.contains(QLatin1Char('}'))) return true;
    return !value.contains(QLatin1Char(';')) && !value.startsWith(QLatin1Char('{')) &&
           value.trimmed() == value;
}

QString ConnectionString::toOdbc(const QStringList& freeTdsEntries, const QString& localHost) const
{
    // key=value of the ODBC form; the value must be one both readers read alike.
    auto attribute = [](const char* odbcKey, const QString& value, const char* key) {
        // The message names the key and not the value, so a password does not show up in it.
        if (!canBeOdbcValue(value))
            throw DbError(DbErrorKind::Configuration,
                          QStringLiteral("\"}\" içeren SQL Server bağlantı değeri \"%1\" \";\" içeremez, "
                                         "\"{\" ile başlayamaz, boşlukla başlayıp bitemez.")
                              .arg(QLatin1String(key)));
        return QLatin1String(odbcKey) + QLatin1Char('=') + odbcValue(value);
    };
    const char* serverKey = "Data Source";
    const QString server = value(QLatin1String(serverKey));
    auto isEntry = [&](const QString& name) { return freeTdsEntries.contains(name, Qt::CaseInsensitive); };
    QStringList parts{QStringLiteral("DRIVER={FreeTDS}")};
    const qsizetype backslash = server.indexOf(QLatin1Char('\\'));
    const qsizetype comma = server.indexOf(QLatin1Char(','));
    // The whole server text is tried as a FreeTDS entry before it is taken apart, so an entry
    // whose name holds a backslash or comma wins. SERVERNAME refers to such an entry, while SERVER
    // gives a host directly.
    if (isEntry(server)) {
        parts.append(attribute("SERVERNAME", server, serverKey));
    } else if (backslash > 0 && isEntry(server.mid(backslash + 1)) &&
               server.left(backslash).compare(localHost, Qt::CaseInsensitive) == 0) {
        // A named instance on this computer may be listed under its instance name alone: with
        // localHost pc1 and an entry SQLX, "PC1\SQLX" gives SERVERNAME={SQLX}.
        parts.append(attribute("SERVERNAME", server.mid(backslash + 1), serverKey));
    } else if (comma > 0) {
        // "host, 1433" becomes SERVER={host};PORT={1433}; both parts are trimmed.
        parts.append(attribute("SERVER", server.left(comma).trimmed(), serverKey));
        parts.append(attribute("PORT", server.mid(comma + 1).trimmed(), serverKey));
    } else {
        // Also takes host\instance when no entry matches, with the instance name left in.
        parts.append(attribute("SERVER", server, serverKey));
    }
    if (const QString database = value(QStringLiteral("Initial Catalog")); !database.isEmpty())
        parts.append(attribute("DATABASE", database, "Initial Catalog"));
    // User and password are written even when empty, as UID={} and PWD={}, unlike the optional
    // attributes around them.
    parts.append(attribute("UID", value(QStringLiteral("User ID")), "User ID"));
    parts.append(attribute("PWD", value(QStringLiteral("Password")), "Password"));
    // The server shows which program, version and user a connection belongs to.
    if (const QString app = value(QStringLiteral("Application Name")); !app.isEmpty())
        parts.append(attribute("APP", app, "Application Name"));
    if (const QString workstation = value(QStringLiteral("Workstation ID")); !workstation.isEmpty())
        parts.append(attribute("WSID", workstation, "Workstation ID"));
    parts.append(QStringLiteral("TDS_Version=7.4"));
    // Makes FreeTDS exchange narrow text with the program as UTF-8.
    parts.append(QStringLiteral("ClientCharset=UTF-8"));
    return parts.join(QLatin1Char(';'));
}

} // namespace db
