#include "platform/grid/model/LocalRowsProxy.h"

#include "platform/db/Dataset.h"
#include "platform/grid/model/GridDataModel.h"
#include "platform/text/TurkishText.h"

#include <QDateTime>

namespace grid {

namespace {

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

} // namespace

int compareGridValues(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (isNumber(a) && isNumber(b)) {
        if (a.typeId() != QMetaType::Double && b.typeId() != QMetaType::Double) {
            const qlonglong x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const auto moment = [](const QVariant& v) {
        if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
        if (v.typeId() == QMetaType::QTime) return QDateTime(QDate(1899, 12, 30), v.toTime());
        return v.toDateTime();
    };
    const auto isMoment = [](const QVariant& v) {
        return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QTime ||
               v.typeId() == QMetaType::QDateTime;
    };
    if (isMoment(a) && isMoment(b)) {
        const QDateTime x = moment(a), y = moment(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return text::turkishCompareCaseInsensitive(a.toString(), b.toString());
}

LocalRowsProxy::LocalRowsProxy(GridDataModel* source, const GridColumns* columns, QObject* parent)
    : QSortFilterProxyModel(parent), m_model(source), m_columns(columns)
{
    setSourceModel(source);
    setDynamicSortFilter(false);
    connect(source, &QAbstractItemModel::modelReset, this, &LocalRowsProxy::rebuildEvaluator);
}

LocalRowsProxy::~LocalRowsProxy() = default;

void LocalRowsProxy::setLocal(bool local)
{
    if (m_local == local) return;
    m_local = local;
    rebuildEvaluator();
    applySorting();
}

void LocalRowsProxy::setCriteria(const FilterCriteria& criteria, FilterEvaluationOptions options)
{
    m_criteria = criteria;
    m_options = options;
    rebuildEvaluator();
}

void LocalRowsProxy::clearCriteria()
{
    m_criteria = FilterCriteria{};
    rebuildEvaluator();
}

void LocalRowsProxy::rebuildEvaluator()
{
    const db::Dataset* d = m_model->dataset();
    m_evaluator.reset();
    if (m_local && d && d->isActive() && m_criteria.active && !m_criteria.isEmpty())
        m_evaluator = std::make_unique<FilterEvaluator>(m_criteria, *d, m_options);
    invalidateFilter();
}

void LocalRowsProxy::applySorting()
{
    m_sorted.clear();
    if (m_local) {
        for (const SortedColumn& s : m_columns->sortedColumns())
            if (const db::Field* field = m_model->fieldAt(m_columns->indexOf(s.column)))
                m_sorted.push_back({field, s.order == SortOrder::Descending});
    }
    if (m_sorted.empty()) {
        sort(-1);
        return;
    }
    invalidate();
    sort(0, Qt::AscendingOrder);
}

bool LocalRowsProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    return !m_evaluator || m_evaluator->matches(sourceRow);
}

bool LocalRowsProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    for (const SortKey& key : m_sorted) {
        const int order = compareGridValues(key.field->valueAt(left.row()), key.field->valueAt(right.row()));
        if (order != 0) return key.descending ? order > 0 : order < 0;
    }
    return left.row() < right.row();
}

} // namespace grid
