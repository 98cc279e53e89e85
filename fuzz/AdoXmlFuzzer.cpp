// ADO XML files as the list forms import them. What reads is appended to a
// table; the table saved in the same format reads back to the values it
// holds, row for row and field for field.
#include "FuzzInput.h"
#include "forms/list/AdoXmlRowset.h"
#include "forms/list/AdoXmlWriter.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/Field.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

// Each input is written to a file, read as a rowset, appended to an emptied table, saved, read
// again and compared cell by cell through sameValue. A runtime_error while reading the input or
// appending it is an ordinary refusal; after the save, a read error, a different row count or a
// differing cell traps, which the fuzzer records as a crash. The database, the dataset and both
// file paths are reused for all inputs, so rows must be cleared each time. The folder is declared
// first because the paths are built from it.
struct Fixture
{
    QTemporaryDir folder;
    db::Connection connection{QStringLiteral("DB")};
    db::Dataset table{QStringLiteral("T")};
    QString input = folder.filePath(QStringLiteral("in.xml"));
    QString output = folder.filePath(QStringLiteral("out.xml"));
};

// Made once and never freed: the driver's statics are gone when exit handlers run.
Fixture& fixture()
{
    static Fixture& f = *[] {
        auto* made = new Fixture;
        made->connection.setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                                             made->folder.filePath(QStringLiteral("K.db")));
        made->connection.execute(QStringLiteral(
            "CREATE TABLE T (KODU NVARCHAR(20), ADET BIGINT, TUTAR MONEY, AKTIF BIT, NOTLAR NTEXT, "
            "TARIH DATETIME, GUN DATE, ORAN FLOAT)"));
        made->table.setConnection(&made->connection);
        made->table.setSql(QStringLiteral("SELECT * FROM T"));
        return made;
    }();
    return f;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // A failed or short write traps, since the run would otherwise go on with a file that does not
    // hold the input.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        __builtin_trap();
}

bool sameValue(db::FieldKind kind, const QVariant& held, const QVariant& read)
{
    // A NULL has to come back as an invalid variant; an empty text or a zero in its place counts
    // as a difference.
    if (held.isNull()) return !read.isValid();
    switch (kind) {
    case db::FieldKind::Float:
    case db::FieldKind::Currency:
    case db::FieldKind::BCD: {
        const double a = held.toDouble(), b = read.toDouble();
        // The exact test comes first because it covers two zeros and equal infinities, whose
        // difference is NaN. Otherwise the tolerance is relative: for values near 1000 it is about
        // 1e-10.
        return a == b || std::fabs(a - b) <= 1e-13 * std::fmax(std::fabs(a), std::fabs(b));
    }
    case db::FieldKind::Boolean:
        return held.toBool() == read.toBool();
    case db::FieldKind::Date:
        return held.toDate() == read.toDateTime().date();
    case db::FieldKind::DateTime: {
        // The file is expected to keep whole seconds, so a held 10:15:30.250 is cut to 10:15:30
        // before comparing.
        QDateTime seconds = held.toDateTime();
        seconds.setTime(QTime(seconds.time().hour(), seconds.time().minute(), seconds.time().second()));
        return seconds == read.toDateTime();
    }
    case db::FieldKind::String:
    case db::FieldKind::Memo:
        return held.toString() == read.toString();
    default:
        // The remaining kinds are compared as 64-bit integers, which keeps large BIGINT values
        // exact where a double would not.
        return held.toLongLong() == read.toLongLong();
    }
}

[[noreturn]] void fail(const char* what, int row, const db::Field& field, const QVariant& held,
                       const QVariant& read)
{
    std::fprintf(stderr, "%s: row %d, %s: held <%s>, read back <%s>\n", what, row,
                 field.name().toUtf8().constData(), held.toString().toUtf8().constData(),
                 read.toString().toUtf8().constData());
    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fixture& f = fixture();
    writeFile(f.input, fuzz::bytes(data, size));
    TAdoXmlRowset rowset;
    try {
        rowset = ReadAdoXmlRowset(f.input);
    } catch (const std::runtime_error&) {
        return 0;
    }
    // The dataset is closed before the delete and opened after it, so it starts without rows
    // buffered from the previous input.
    f.table.close();
    f.connection.execute(QStringLiteral("DELETE FROM T"));
    f.table.open();
    try {
        AppendAdoXmlRows(rowset, f.table);
    } catch (const std::runtime_error&) {
        // rows before the refused one stay; they are checked as any others
    }
    SaveDataSetAsAdoXml(f.table, f.output);
    TAdoXmlRowset back;
    try {
        back = ReadAdoXmlRowset(f.output);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "the saved table does not read: %s\n", e.what());
        __builtin_trap();
    }
    // Checked before the loop, which uses the same row index for both sides and would otherwise
    // run past the end of Rows.
    if (back.Rows.size() != f.table.recordCount()) __builtin_trap();
    for (int row = 0; row < f.table.recordCount(); ++row)
        for (int i = 0; i < f.table.fieldCount(); ++i) {
            const db::Field& field = f.table.field(i);
            const QVariant& held = f.table.value(row, i);
            const QVariant read = back.Rows[row].value(field.name());
            if (!sameValue(field.kind(), held, read))
                fail("saved and read back differ", row, field, held, read);
        }
    return 0;
}
