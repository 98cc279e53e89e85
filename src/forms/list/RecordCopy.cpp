/*
 * Copies the current record by reading all field values, inserting a new record and setting the
 * values that copies() lets through. The new record is not posted here. The list rules keep the
 * default ID skips and add the commercial counters and the given names, while the detail rules
 * turn the ID skips off.
 */
#include "forms/list/RecordCopy.h"

#include "core/state/ProgramGlobals.h"
#include "platform/db/dataset/Dataset.h"

#include <QVariantList>

namespace {

bool isCommercialCounter(const db::Field& Field)
{
    static const QStringList names = {QStringLiteral("DURUM"), QStringLiteral("MUHFC"),
                                      QStringLiteral("FISNO")};
    // A text field named FISNO does not match, so this rule does not hold it back.
    return db::isIntegerKind(Field.kind()) && names.contains(Field.name(), Qt::CaseInsensitive);
}

bool copies(const db::Field& Field, const QVariant& Value, const TRecordCopyOptions& Options)
{
    if (!Field.isDataField() || Value.isNull() || Field.isAutoIncrement()) return false;
    const QString upper = Field.name().toUpper();
    if (Options.SkipIdField && Field.name() == QLatin1String("ID")) return false;
    if (Options.SkipOtoIdFields && upper.contains(QLatin1String("OTOID"))) return false;
    // Looks for "ID" anywhere in the name, so a first field called VIDEO is skipped as well.
    if (Options.SkipFirstIdField && Field.index() == 0 && upper.contains(QLatin1String("ID"))) return false;
    if (Options.IgnoreNames.contains(Field.name(), Qt::CaseInsensitive)) return false;
    if (Options.SkipCommercialCounters && ProgramName == QLatin1String("QNV") && isCommercialCounter(Field))
        return false;
    return true;
}

} // namespace

TRecordCopyOptions ListCopyOptions(const QStringList& IgnoreNames)
{
    TRecordCopyOptions options;
    options.SkipCommercialCounters = true;
    options.IgnoreNames = IgnoreNames;
    return options;
}

TRecordCopyOptions DetailCopyOptions()
{
    TRecordCopyOptions options;
    options.SkipIdField = false;
    options.SkipOtoIdFields = false;
    options.SkipFirstIdField = false;
    return options;
}

bool CopyCurrentRecord(db::Dataset& DataSet, const TRecordCopyOptions& Options)
{
    if (!DataSet.isActive() || DataSet.isEmpty()) return false;
    DataSet.checkBrowseMode();
    // Values are read before insert(), because afterwards the fields belong to the new record.
    QVariantList values;
    values.reserve(DataSet.fieldCount());
    for (int i = 0; i < DataSet.fieldCount(); ++i)
        values << DataSet.field(i).value();
    DataSet.insert();
    for (int i = 0; i < DataSet.fieldCount(); ++i) {
        db::Field& field = DataSet.field(i);
        if (copies(field, values[i], Options)) field.setValue(values[i]);
    }
    return true;
}
