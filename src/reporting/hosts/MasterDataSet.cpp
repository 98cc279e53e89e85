/*
 * Adapts a database dataset to the report engine's row and field interface. The dataset's cursor
 * is the only row position: setCurrentRow moves it, and currentRow and value read it, converting
 * between zero-based report rows and one-based record numbers. Row and value calls pass through
 * readable(), while the field descriptions need only a dataset, open or not.
 */
#include "reporting/hosts/MasterDataSet.h"

#include "platform/db/dataset/Dataset.h"

bool MasterDataSet::readable() const
{
    return m_dataSet && m_dataSet->isActive();
}

int MasterDataSet::rowCount() const
{
    return readable() ? m_dataSet->recordCount() : 0;
}

void MasterDataSet::setCurrentRow(int row)
{
    // Row 0 is record 1, so with 5 records row 4 sets record 5 and row 5 is ignored. The cursor is
    // left alone when it is already there.
    if (readable() && row >= 0 && row < m_dataSet->recordCount() && m_dataSet->recNo() != row + 1)
        m_dataSet->setRecNo(row + 1);
}

int MasterDataSet::currentRow() const
{
    return readable() ? qMax(0, m_dataSet->recNo() - 1) : 0;
}

int MasterDataSet::fieldCount() const
{
    return m_dataSet ? m_dataSet->fieldCount() : 0;
}

QString MasterDataSet::fieldName(int index) const
{
    // Needs a dataset and an index below fieldCount(), which is 0 without a dataset.
    return m_dataSet->field(index).name();
}

report::FieldKind MasterDataSet::fieldKind(int index) const
{
    return reportFieldKind(m_dataSet->field(index).kind());
}

QVariant MasterDataSet::value(int index) const
{
    if (!readable() || m_dataSet->isEmpty()) return {};
    // valueAt gives lookup and calculated fields their shown value.
    return m_dataSet->field(index).valueAt(m_dataSet->recNo() - 1);
}

report::FieldKind MasterDataSet::reportFieldKind(db::FieldKind kind)
{
    using R = report::FieldKind;
    switch (kind) {
    case db::FieldKind::SmallInt:
        return R::SmallInt;
    case db::FieldKind::Integer:
        return R::Integer;
    case db::FieldKind::Word:
        return R::Word;
    case db::FieldKind::Boolean:
        return R::Boolean;
    case db::FieldKind::Float:
        return R::Float;
    case db::FieldKind::Currency:
        return R::Currency;
    case db::FieldKind::BCD:
        return R::BCD;
    case db::FieldKind::Date:
        return R::Date;
    case db::FieldKind::Time:
        return R::Time;
    case db::FieldKind::DateTime:
        return R::DateTime;
    case db::FieldKind::AutoInc:
        return R::AutoInc;
    case db::FieldKind::LargeInt:
        return R::LargeInt;
    case db::FieldKind::String:
        return R::String;
    case db::FieldKind::Memo:
        return R::Memo;
    case db::FieldKind::Unknown:
        break;
    }
    // Without a default label, a compiler can warn about an enumerator that has no case.
    return R::Unknown;
}
