// Local filter texts of datasets, bound to a few fields and tried on two records.
#include "FuzzInput.h"
#include "platform/db/DbError.h"
#include "platform/db/dataset/LocalFilter.h"

#include <QDateTime>

namespace {

// Parses the input as a local filter, binds it to a Record and evaluates it with and without case
// sensitivity. Record is both the schema that bind asks for fields and the record that matches
// reads, so one object serves the whole run. Match results are dropped, and a DbError from any
// step ends the run normally.
class Record : public db::FilterSchema, public db::FilterRecord
{
public:
    int fieldIndex(const QString& name) const override
    {
        // The bound has to equal the length of kNames, kKinds and the list in values(), which
        // share one index order.
        for (int i = 0; i < 5; ++i)
            if (name.compare(QLatin1String(kNames[i]), Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    db::FieldKind fieldKind(int index) const override { return kKinds[index]; }
    // Row 0 holds the sample values; row 1 is null in every field, which drives the filter's null
    // handling.
    QVariant value(int index) const override { return row ? QVariant() : values()[index]; }

    int row = 0;

private:
    static constexpr const char* kNames[] = {"KOD", "ADET", "TUTAR", "TARIH", "ADI SOYADI"};
    static constexpr db::FieldKind kKinds[] = {db::FieldKind::String, db::FieldKind::Integer,
                                               db::FieldKind::Float, db::FieldKind::DateTime,
                                               db::FieldKind::Memo};
    static const QVariantList& values()
    {
        static const QVariantList row = {QStringLiteral("A1"), 5, 10.5,
                                         QDateTime(QDate(2024, 12, 31), QTime(10, 0)),
                                         QStringLiteral("Ayşe O'Neil")};
        return row;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Record record;
    try {
        db::LocalFilter filter(fuzz::text(data, size));
        filter.bind(record);
        // The loop counts in the record's own field, so the filter bound once sees the next row
        // without a new bind.
        for (record.row = 0; record.row < 2; ++record.row) {
            filter.matches(record);
            filter.matches(record, db::FilterOption::CaseInsensitive);
        }
    } catch (const db::DbError&) {
    }
    return 0;
}
