/*
 * Reads single column values of a fetched row through SQLGetData and turns failed ODBC calls into
 * DbError. readOdbcValue() picks a reader by field kind: numbers, dates and times go through
 * readFixed() into one C variable, while text, bytes and decimals go through readPieces(), which
 * loops until the value is complete. Both helpers answer false for a database null, which the
 * readers pass on as an empty QVariant, and both throw through odbcHandleError().
 */
#include "platform/db/backends/OdbcValues.h"

#include "platform/db/DbError.h"
#include "platform/db/GuidText.h"
#include "platform/text/WallClock.h"

#include <QByteArray>
#include <QString>
#include <sqlext.h>

namespace db {

namespace {

// The first diagnostic record of an ODBC handle.
bool readDiagnostic(SQLSMALLINT type, SQLHANDLE handle, QString* state, int* native, QString* message)
{
    // Five characters of SQLSTATE and the terminator.
    SQLWCHAR sqlState[6] = {};
    SQLINTEGER nativeError = 0;
    SQLWCHAR text[SQL_MAX_MESSAGE_LENGTH] = {};
    // The driver reports the full message length here, even when the buffer held less, so it is
    // capped below at the characters actually stored.
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(
            SQLGetDiagRecW(type, handle, 1, sqlState, &nativeError, text, SQL_MAX_MESSAGE_LENGTH, &length)))
        return false;
    *state = QString::fromUtf16(reinterpret_cast<const char16_t*>(sqlState), 5);
    *native = int(nativeError);
    *message = QString::fromUtf16(reinterpret_cast<const char16_t*>(text),
                                  qMin<int>(length, SQL_MAX_MESSAGE_LENGTH - 1));
    return true;
}

// A value read whole into a fixed C structure or number.
template <class T> bool readFixed(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT cType, T* value)
{
    SQLLEN indicator = 0;
    const SQLRETURN r = SQLGetData(statement, column, cType, value, sizeof(T), &indicator);
    if (!SQL_SUCCEEDED(r)) throw odbcHandleError(SQL_HANDLE_STMT, statement, QStringLiteral("SQLGetData"));
    // A null is a successful call: only the indicator shows it, and value then keeps what the
    // caller put there.
    return indicator != SQL_NULL_DATA;
}

// A value of any length read in pieces of Unit (SQLWCHAR for text, char for
// bytes); terminatorUnits is what the driver adds to each piece. False for null.
template <class Unit>
bool readPieces(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT cType, int terminatorUnits,
                std::basic_string<Unit>* value)
{
    constexpr SQLLEN pieceUnits = 4096;
    Unit buffer[pieceUnits];
    constexpr SQLLEN pieceBytes = sizeof(buffer);
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN r = SQLGetData(statement, column, cType, buffer, pieceBytes, &indicator);
        // The previous piece had already ended the value, so what has been gathered is complete.
        if (r == SQL_NO_DATA) return true;
        if (!SQL_SUCCEEDED(r))
            throw odbcHandleError(SQL_HANDLE_STMT, statement, QStringLiteral("SQLGetData"));
        // Null shows on the first call, before anything has been appended.
        if (indicator == SQL_NULL_DATA) return false;
        // SQL_SUCCESS_WITH_INFO can also carry a mere warning, so the indicator must confirm that
        // data is left. It holds the bytes remaining before this call, or SQL_NO_TOTAL when the
        // driver cannot tell.
        const bool truncated =
            r == SQL_SUCCESS_WITH_INFO && (indicator == SQL_NO_TOTAL || indicator >= pieceBytes);
        // A text of 5000 characters in 2-byte units: the first call reports 10000 bytes against a
        // buffer of 8192, so 4095 units are taken and the terminator is left out. The second
        // reports 1810 bytes, the last 905 units. Bytes have no terminator, so a full piece gives
        // all 4096.
        const SQLLEN units = truncated ? pieceUnits - terminatorUnits : SQLLEN(indicator / sizeof(Unit));
        value->append(buffer, size_t(units));
        if (!truncated) return true;
    }
}

QVariant readText(SQLHSTMT statement, SQLUSMALLINT column)
{
    std::basic_string<SQLWCHAR> text;
    if (!readPieces(statement, column, SQL_C_WCHAR, 1, &text)) return {};
    // The cast below relies on the driver manager's wide character being a 16-bit unit.
    static_assert(sizeof(SQLWCHAR) == sizeof(char16_t));
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.data()), qsizetype(text.size()));
}

QVariant readBytesAsText(SQLHSTMT statement, SQLUSMALLINT column)
{
    std::basic_string<char> bytes;
    if (!readPieces(statement, column, SQL_C_BINARY, 0, &bytes)) return {};
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

// Decimals come as the driver's text and become the nearest double, so every
// digit a double can hold survives (the driver's own conversion to double may
// keep fewer).
QVariant readDecimal(SQLHSTMT statement, SQLUSMALLINT column)
{
    std::basic_string<char> text;
    if (!readPieces(statement, column, SQL_C_CHAR, 1, &text)) return {};
    bool ok = false;
    const double value = QByteArray::fromRawData(text.data(), qsizetype(text.size())).trimmed().toDouble(&ok);
    if (!ok)
        throw DbError(
            DbErrorKind::Other,
            QStringLiteral("column %1: \"%2\" is not a decimal").arg(column).arg(QString::fromLatin1(text)));
    return value;
}

QVariant readInteger(SQLHSTMT statement, SQLUSMALLINT column, FieldKind kind)
{
    // Every integer kind is fetched as 64 bits, so a value too large for its field reaches the
    // range check below intact.
    SQLBIGINT value = 0;
    if (!readFixed(statement, column, SQL_C_SBIGINT, &value)) return {};
    if (kind == FieldKind::AutoInc || kind == FieldKind::LargeInt) return qlonglong(value);
    // A driver may hand more than its column type holds (SQLite's INTEGER is 64 bits).
    const IntegerRange range = integerRange(kind);
    if (value < range.low || value > range.high)
        throw DbError(DbErrorKind::Other, QStringLiteral("column %1: %2 does not fit a %3 field")
                                              .arg(column)
                                              .arg(qlonglong(value))
                                              .arg(fieldKindName(kind)));
    return int(value);
}

// Dates and times arrive as the fields the database holds: no time zone takes part.
QVariant readDateTime(SQLHSTMT statement, SQLUSMALLINT column)
{
    SQL_TIMESTAMP_STRUCT t = {};
    if (!readFixed(statement, column, SQL_C_TYPE_TIMESTAMP, &t)) return {};
    // The fraction counts nanoseconds and QTime takes milliseconds: 123456700 becomes 123, the
    // rest being cut off, not rounded.
    return text::wallClock(QDate(t.year, t.month, t.day),
                           QTime(t.hour, t.minute, t.second, int(t.fraction / 1000000)));
}

QVariant readDate(SQLHSTMT statement, SQLUSMALLINT column)
{
    SQL_DATE_STRUCT d = {};
    if (!readFixed(statement, column, SQL_C_TYPE_DATE, &d)) return {};
    return QDate(d.year, d.month, d.day);
}

QVariant readTime(SQLHSTMT statement, SQLUSMALLINT column)
{
    SQL_TIME_STRUCT t = {};
    if (!readFixed(statement, column, SQL_C_TYPE_TIME, &t)) return {};
    // SQL_TIME_STRUCT has no fraction, so the result holds whole seconds.
    return QTime(t.hour, t.minute, t.second);
}

bool isBinary(SQLSMALLINT sqlType)
{
    return sqlType == SQL_BINARY || sqlType == SQL_VARBINARY || sqlType == SQL_LONGVARBINARY;
}

QVariant readString(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT sqlType)
{
    // Bytes are asked for as SQL_C_BINARY, because a driver asked for characters would return them
    // as hexadecimal digits.
    if (isBinary(sqlType)) return readBytesAsText(statement, column);
    QVariant text = readText(statement, column);
    if (sqlType == SQL_GUID && !text.isNull()) {
        const QUuid guid = parseGuidText(text.toString());
        // GUIDs are rewritten into the program's one text form; a text that does not parse to a
        // non-null GUID is returned as the driver gave it.
        if (!guid.isNull()) return guidText(guid);
    }
    return text;
}

} // namespace

DbError odbcHandleError(SQLSMALLINT handleType, SQLHANDLE handle, const QString& fallbackText)
{
    QString state, message;
    int native = 0;
    // Call this right after the failure, since the next ODBC call on the handle discards its
    // diagnostics. With a null handle or no record, the fallback text is used with an empty state
    // and native code 0.
    if (handle && readDiagnostic(handleType, handle, &state, &native, &message))
        return odbcError(state, native, message);
    return odbcError(QString(), 0, fallbackText);
}

QVariant readOdbcValue(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT sqlType, FieldKind kind)
{
    // Only the kinds that leave the switch by break depend on the SQL type; for the others the
    // kind alone decides the C type requested.
    switch (kind) {
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::Word:
    case FieldKind::AutoInc:
    case FieldKind::LargeInt:
        return readInteger(statement, column, kind);
    case FieldKind::Boolean: {
        SQLCHAR bit = 0;
        if (!readFixed(statement, column, SQL_C_BIT, &bit)) return {};
        return bit != 0;
    }
    case FieldKind::Float: {
        SQLDOUBLE value = 0;
        if (!readFixed(statement, column, SQL_C_DOUBLE, &value)) return {};
        return double(value);
    }
    case FieldKind::Currency:
    case FieldKind::BCD:
        return readDecimal(statement, column);
    case FieldKind::Date:
        return readDate(statement, column);
    case FieldKind::Time:
        return readTime(statement, column);
    case FieldKind::DateTime:
        return readDateTime(statement, column);
    case FieldKind::Unknown:
    case FieldKind::String:
    case FieldKind::Memo:
        break;
    }
    return readString(statement, column, sqlType);
}

} // namespace db
