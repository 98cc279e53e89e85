/*
 * Keeps a key value and a private copy of the list's rows, and shows the row whose key matches.
 * refill() copies the dataset's rows into the item model, with the key stored in the first cell,
 * so later changes in the dataset appear only after another refill. A user's pick goes through
 * choose() to setEditValue(), the same path that code uses, and both end in showValue(). The value
 * lives apart from the rows, so refilling never changes it or emits editValueChanged.
 */
#include "forms/calendar/LookupComboBox.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/ui/GuardedHandler.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// Keys are compared as text, so the integer 7 matches a stored "7". A null matches only another
// null.
bool sameKey(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    return a.toString() == b.toString();
}

} // namespace

LookupComboBox::LookupComboBox(QWidget* parent) : QComboBox(parent), m_model(new QStandardItemModel(this))
{
    setModel(m_model);
    connect(this, &QComboBox::activated, this, ui::guarded(this, &LookupComboBox::choose));
}

void LookupComboBox::setListSource(db::DataSource* source, const QString& keyField,
                                   const QStringList& listFields, bool gridMode)
{
    m_source = source;
    m_keyField = keyField;
    m_listFields = listFields;
    if (gridMode != m_gridMode) {
        m_gridMode = gridMode;
        if (gridMode) {
            auto* table = new QTableView(this);
            table->setSelectionBehavior(QAbstractItemView::SelectRows);
            table->verticalHeader()->hide();
            table->horizontalHeader()->setStretchLastSection(true);
            setView(table);
        }
    }
    refill();
}

void LookupComboBox::refill()
{
    m_filling = true;
    m_model->clear();
    const db::Dataset* list = m_source ? m_source->dataset() : nullptr;
    const db::Field* key = list && list->isActive() ? list->findField(m_keyField) : nullptr;
    if (key) {
        QList<const db::Field*> shown;
        QStringList headers;
        for (const QString& name : m_listFields)
            if (const db::Field* f = list->findField(name)) {
                shown << f;
                headers << f->displayLabel();
            }
        // When none of the list fields exists in the dataset, the key itself is shown.
        if (shown.isEmpty()) shown << key;
        m_model->setColumnCount(int(shown.size()));
        m_model->setHorizontalHeaderLabels(headers);
        for (int row = 0; row < list->recordCount(); ++row) {
            QList<QStandardItem*> cells;
            for (const db::Field* f : shown)
                cells << new QStandardItem(m_gridMode ? f->displayTextAt(row) : QString());
            if (!m_gridMode) {
                QStringList parts;
                for (const db::Field* f : shown)
                    parts << f->displayTextAt(row);
                cells.first()->setText(parts.join(QLatin1Char(' ')));
            }
            cells.first()->setData(key->valueAt(row), Qt::UserRole);
            m_model->appendRow(cells);
        }
    }
    m_filling = false;
    showValue();
}

void LookupComboBox::showValue()
{
    const bool wasFilling = std::exchange(m_filling, true);
    int found = -1;
    for (int row = 0; row < m_model->rowCount() && found < 0 && !m_value.isNull(); ++row)
        if (sameKey(m_model->item(row, 0)->data(Qt::UserRole), m_value)) found = row;
    // A null value or a key without a row leaves found at -1, which shows the box empty.
    setCurrentIndex(found);
    m_filling = wasFilling;
}

void LookupComboBox::setEditValue(const QVariant& value)
{
    // Empty text becomes null, so going from null to "" is no change and emits nothing.
    const QVariant fresh = value.toString().isEmpty() ? QVariant() : value;
    const bool differs = !sameKey(fresh, m_value);
    m_value = fresh;
    showValue();
    // Emitted last, so a handler already reads the new value and the new shown text.
    if (differs) emit editValueChanged();
}

void LookupComboBox::choose(int index)
{
    if (m_filling || index < 0) return;
    setEditValue(m_model->item(index, 0)->data(Qt::UserRole));
}

void LookupComboBox::showPopup()
{
    if (onInitPopup) onInitPopup();
    refill();
    QComboBox::showPopup();
}
