/*
 * Serves a dataset's records to Qt item views, with one model column for each grid column.
 * m_loadedRows is the row count the views know; in block mode it may lag behind the dataset and
 * grows through fetchMore, fetchAll or appendRows. Changes come in from the data source:
 * onAboutToChange opens a row insertion or removal, the matching onDataChanged closes it, and
 * whatever arrives in between is held and replayed afterwards. Reading asks the fields by row
 * number, while setData first makes the row the dataset's current record and then writes through
 * the field.
 */
#include "platform/grid/model/GridDataModel.h"

#include "platform/db/DbError.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/grid/columns/ColumnText.h"
#include "platform/grid/columns/GridColumns.h"
#include "platform/grid/editors/EditorFactory.h"

#include <QScopedValueRollback>
#include <utility>

namespace grid {

GridDataModel::GridDataModel(const GridColumns* columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(columns)
{
    connect(columns, &GridColumns::layoutChanged, this, &GridDataModel::resetAll);
    // A change inside one column needs only its header and cells redrawn, so the views keep their
    // state; the full reset is left to layoutChanged.
    connect(columns, &GridColumns::columnChanged, this, [this](GridColumn* column) {
        const int c = m_columns->indexOf(column);
        if (c < 0) return;
        emit headerDataChanged(Qt::Horizontal, c, c);
        if (rowCount() > 0) emit dataChanged(index(0, c), index(rowCount() - 1, c));
    });
}

GridDataModel::~GridDataModel() = default;

void GridDataModel::setDataSource(db::DataSource* source)
{
    if (m_source == source) return;
    // Without this the former source would go on driving the model, and its row changes would be
    // counted against the new source's rows.
    if (m_source) disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        connect(m_source, &db::DataSource::aboutToChange, this, &GridDataModel::onAboutToChange);
        connect(m_source, &db::DataSource::dataChanged, this, &GridDataModel::onDataChanged);
        connect(m_source, &db::DataSource::activeChanged, this, &GridDataModel::resetAll);
        connect(m_source, &db::DataSource::stateChanged, this, &GridDataModel::stateChanged);
        connect(m_source, &db::DataSource::finishInput, this, &GridDataModel::finishInputRequested);
        connect(m_source, &QObject::destroyed, this, &GridDataModel::resetAll);
    }
    resetAll();
}

db::Dataset* GridDataModel::dataset() const
{
    return m_source ? m_source->dataset() : nullptr;
}

bool GridDataModel::isActive() const
{
    const db::Dataset* d = dataset();
    return d && d->isActive();
}

GridColumn* GridDataModel::columnAt(int modelColumn) const
{
    return modelColumn >= 0 && modelColumn < m_columns->count() ? m_columns->at(modelColumn) : nullptr;
}

// Null when the column, an open dataset or the field is missing, which is how data() and flags()
// come to treat the cells of a closed dataset as empty and not editable.
db::Field* GridDataModel::fieldAt(int modelColumn) const
{
    const GridColumn* column = columnAt(modelColumn);
    const db::Dataset* d = dataset();
    return column && d && d->isActive() ? d->findField(column->fieldName()) : nullptr;
}

void GridDataModel::setBlockMode(bool on)
{
    if (m_blockMode == on) return;
    m_blockMode = on;
    resetAll();
}

void GridDataModel::fetchAll()
{
    const int all = availableRows();
    if (m_loadedRows < all) loadRowsUpTo(all);
}

// Rows that came at the end of a chunked open: shown at once, in grid mode up to the first block.
void GridDataModel::appendRows()
{
    // With a block size of 100 and 500 rows available, 30 loaded rows grow to 100, while 250
    // loaded rows stay at 250 and the rest wait for fetchMore.
    const int shown = m_blockMode ? qMin(availableRows(), qMax(m_loadedRows, m_blockSize)) : availableRows();
    if (shown > m_loadedRows) loadRowsUpTo(shown);
}

// The argument is the new total, not a number to add, and must exceed m_loadedRows: going from 40
// to 100 announces rows 40 to 99. The flag keeps canFetchMore false while the views react to the
// insertion, so that they do not start a second one inside the first.
void GridDataModel::loadRowsUpTo(int rows)
{
    const QScopedValueRollback<bool> moving(m_rowsMoving, true);
    beginInsertRows({}, m_loadedRows, rows - 1);
    m_loadedRows = rows;
    endInsertRows();
}

int GridDataModel::availableRows() const
{
    return isActive() ? dataset()->recordCount() : 0;
}

void GridDataModel::resetAll()
{
    beginResetModel();
    const int all = availableRows();
    m_loadedRows = m_blockMode ? qMin(all, m_blockSize) : all;
    endResetModel();
    emit datasetReset();
}

// The views hear of a row before the dataset adds or drops it (the model contract).
void GridDataModel::onAboutToChange(const db::DatasetChange& change)
{
    if (m_rowChange) return;
    // An insertion may fall just behind the last loaded row, a removal may not: with 10 loaded
    // rows, row 10 passes here but fails the test below. Rows further on are unknown to the views
    // and need no announcement.
    const bool inserting =
        change.kind == db::DatasetChange::RecordInserted && change.row >= 0 && change.row <= m_loadedRows;
    const bool removing =
        change.kind == db::DatasetChange::RecordRemoved && change.row >= 0 && change.row < m_loadedRows;
    if (!inserting && !removing) return;
    // Set first: a view that moves its current row meanwhile leaves the dataset where it is.
    m_rowChange = change;
    m_rowsMoving = true;
    if (inserting)
        beginInsertRows({}, change.row, change.row);
    else
        beginRemoveRows({}, change.row, change.row);
}

// Call only with m_rowChange set. The count changes between Qt's begin and end calls, and
// m_rowChange is cleared before the end call, so a change raised by a view reacting to that call
// is handled at once instead of being held.
void GridDataModel::finishRowChange()
{
    if (m_rowChange->kind == db::DatasetChange::RecordInserted) {
        ++m_loadedRows;
        m_rowChange.reset();
        endInsertRows();
    } else {
        --m_loadedRows;
        m_rowChange.reset();
        endRemoveRows();
    }
    m_rowsMoving = false;
    // The list is emptied before the replay, because the replayed changes pass through
    // onDataChanged again and anything held anew must not mix with the ones being walked.
    const std::vector<db::DatasetChange> held = std::exchange(m_heldChanges, {});
    for (const db::DatasetChange& change : held)
        onDataChanged(change);
}

void GridDataModel::onDataChanged(const db::DatasetChange& change)
{
    if (m_rowChange) {
        // Kind and row must both match the announced change. Anything else has to wait, because
        // the views are still between Qt's begin and end calls and must not be told of another
        // change there.
        if (change.kind == m_rowChange->kind && change.row == m_rowChange->row)
            finishRowChange();
        else
            m_heldChanges.push_back(change);
        return;
    }
    switch (change.kind) {
    case db::DatasetChange::Opened:
    case db::DatasetChange::Closed:
    case db::DatasetChange::Reset:
        resetAll();
        break;
    case db::DatasetChange::RecordInserted:
        // Reached when no announced row change is pending, so both halves of the insertion are
        // done here. A record past the loaded rows is left out and turns up when a later block is
        // fetched.
        if (change.row >= 0 && change.row <= m_loadedRows) {
            const QScopedValueRollback<bool> moving(m_rowsMoving, true);
            beginInsertRows({}, change.row, change.row);
            ++m_loadedRows;
            endInsertRows();
        }
        break;
    case db::DatasetChange::RecordsAppended:
        appendRows();
        emit recordsAppended();
        break;
    case db::DatasetChange::RecordRemoved:
        if (change.row >= 0 && change.row < m_loadedRows) {
            const QScopedValueRollback<bool> moving(m_rowsMoving, true);
            beginRemoveRows({}, change.row, change.row);
            --m_loadedRows;
            endRemoveRows();
        }
        break;
    case db::DatasetChange::RecordChanged:
    case db::DatasetChange::StateChanged:
        emit recordValuesChanged(change.row);
        if (change.row >= 0 && change.row < m_loadedRows && columnCount() > 0)
            emit dataChanged(index(change.row, 0), index(change.row, columnCount() - 1));
        break;
    case db::DatasetChange::CurrentChanged:
        // The current record needs a row in the model before the views are told to go there, so
        // even in block mode all the remaining rows are loaded in one step.
        if (change.row >= m_loadedRows) fetchAll();
        emit currentRowChanged(change.row);
        break;
    }
}

int GridDataModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_loadedRows;
}

int GridDataModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns->count();
}

bool GridDataModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !m_rowsMoving && m_loadedRows < availableRows();
}

void GridDataModel::fetchMore(const QModelIndex& parent)
{
    // The last block may be short: 250 rows available, 200 loaded and blocks of 100 give 250, not
    // 300.
    if (canFetchMore(parent)) loadRowsUpTo(qMin(availableRows(), m_loadedRows + m_blockSize));
}

QString GridDataModel::displayText(int row, int modelColumn) const
{
    // Gives text for check box columns too, where data() returns nothing for the display role.
    const GridColumn* column = columnAt(modelColumn);
    const db::Field* field = fieldAt(modelColumn);
    if (!column || !field) return {};
    return columnText(*column, *field, field->valueAt(row));
}

namespace {

// A column with a check box editor, or a Boolean field's column with no
// editor and no display words of its own.
bool showsCheckBox(const GridColumn& column, const db::Field& field)
{
    const EditorSettings& editor = column.editor();
    if (editor.kind == EditorKind::None && editor.booleanDisplayValues.contains(QLatin1Char(';')))
        return false;
    return effectiveEditorKind(editor, &field) == EditorKind::CheckBox;
}

} // namespace

QVariant GridDataModel::checkState(const GridColumn& column, const db::Field& field,
                                   const QVariant& value) const
{
    if (value.isNull()) return Qt::Unchecked;
    const EditorSettings& e = column.editor();
    const bool boolean = value.typeId() == QMetaType::Bool || field.kind() == db::FieldKind::Boolean;
    // Outside Boolean values the comparison goes by text, so a stored number 1 matches a
    // checkedValue of "1".
    const bool ticked = boolean ? value.toBool() : value.toString() == e.checkedValue.toString();
    return ticked ? Qt::Checked : Qt::Unchecked;
}

QVariant GridDataModel::storedCheckValue(const GridColumn& column, const QVariant& state) const
{
    // The reverse of checkState: only Qt::Checked counts as ticked, so a partly checked state is
    // stored as unchecked. A Boolean field gets a plain true or false, whatever values the editor
    // settings hold.
    const bool ticked = state.toInt() == Qt::Checked;
    const db::Field* field =
        m_columns->indexOf(&column) >= 0 ? fieldAt(m_columns->indexOf(&column)) : nullptr;
    if (field && field->kind() == db::FieldKind::Boolean) return ticked;
    return ticked ? column.editor().checkedValue : column.editor().uncheckedValue;
}

QVariant GridDataModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_loadedRows) return {};
    const GridColumn* column = columnAt(index.column());
    const db::Field* field = fieldAt(index.column());
    if (!column || !field) return {};
    const int row = index.row();
    const bool checkBox = showsCheckBox(*column, *field);
    switch (role) {
    case Qt::DisplayRole:
        // The text stays empty beside a check box, so that the cell does not show its value twice.
        return checkBox ? QVariant() : QVariant(columnText(*column, *field, field->valueAt(row)));
    case Qt::EditRole:
    case FieldValueRole:
        return field->valueAt(row);
    case Qt::CheckStateRole:
        return checkBox ? checkState(*column, *field, field->valueAt(row)) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(columnAlignment(*column, field));
    case Qt::BackgroundRole:
        return column->contentStyle().background.isValid() ? QVariant(column->contentStyle().background)
                                                           : QVariant();
    case Qt::ForegroundRole:
        return column->contentStyle().textColor.isValid() ? QVariant(column->contentStyle().textColor)
                                                          : QVariant();
    case Qt::FontRole:
        return column->contentStyle().font ? QVariant(*column->contentStyle().font) : QVariant();
    case BookmarkRole:
        return dataset()->recordIdAt(row);
    case RecordNumberRole:
        return row + 1;
    default:
        return {};
    }
}

QVariant GridDataModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal) return QAbstractTableModel::headerData(section, orientation, role);
    const GridColumn* column = columnAt(section);
    if (!column) return {};
    switch (role) {
    case Qt::DisplayRole:
        // The field may be null here, as captions are asked for even while no dataset is open.
        return shownCaption(*column, fieldAt(section));
    case Qt::ToolTipRole:
        return column->headerHint().isEmpty() ? QVariant() : QVariant(column->headerHint());
    case Qt::BackgroundRole:
        return column->headerStyle().background.isValid() ? QVariant(column->headerStyle().background)
                                                          : QVariant();
    case Qt::ForegroundRole:
        return column->headerStyle().textColor.isValid() ? QVariant(column->headerStyle().textColor)
                                                         : QVariant();
    case Qt::TextAlignmentRole:
        return column->headerStyle().alignment ? QVariant::fromValue(*column->headerStyle().alignment)
                                               : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags GridDataModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const GridColumn* column = columnAt(index.column());
    const db::Field* field = fieldAt(index.column());
    if (!column || !field || !m_editable) return f;
    if (field->isReadOnly() || field->isCalculated() || column->editor().readOnly) return f;
    // A check box cell is checkable but not editable, so it is toggled through CheckStateRole and
    // the flag for opening an editor stays off.
    if (showsCheckBox(*column, *field)) return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

// No dataChanged is emitted here; the views hear of the new value when the source reports
// RecordChanged. A refused edit or a DbError leaves its text in m_lastError, as the bool returned
// to Qt cannot say what went wrong.
bool GridDataModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    db::Dataset* d = dataset();
    const GridColumn* column = columnAt(index.column());
    db::Field* field = fieldAt(index.column());
    if (!d || !column || !field || !index.isValid()) return false;
    if (role != Qt::EditRole && role != Qt::CheckStateRole) return false;
    m_lastError.clear();
    try {
        // Records count from 1 and model rows from 0, so row 4 is record 5. The move has to come
        // before the write, because setValue takes no row number.
        if (d->recNo() != index.row() + 1) d->setRecNo(index.row() + 1);
        if (!m_source->edit()) {
            m_lastError = QStringLiteral("Dataset %1 is not in edit mode").arg(d->name());
            return false;
        }
        const QVariant stored = role == Qt::CheckStateRole ? storedCheckValue(*column, value) : value;
        if (field->isLookup()) {
            // A lookup column stores the key; its editor hands the key value.
            const db::LookupDefinition* lookup = field->lookup();
            if (lookup && !lookup->keyFields.isEmpty())
                d->fieldByName(lookup->keyFields.first()).setValue(stored);
        } else {
            field->setValue(stored);
        }
    } catch (const db::DbError& error) {
        m_lastError = error.text();
        return false;
    }
    return true;
}

} // namespace grid
