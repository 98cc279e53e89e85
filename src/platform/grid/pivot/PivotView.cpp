/*
 * Lets the user arrange dataset fields into a pivot and shows the result in a table. The layout is
 * held by the PivotModel: the buttons and the summary box copy it, change the copy and hand it
 * back through setLayout(), and the lists are rebuilt whenever the model reports a reset. The list
 * widgets are therefore only a picture of the layout, and their items do not outlive a refill.
 * Selection in the three area lists is kept exclusive, and it decides what the remove button and
 * the summary box act on. Group toggling from mouse and keyboard goes straight to the model and
 * leaves the lists' code alone.
 */
#include "platform/grid/pivot/PivotView.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/grid/GridTexts.h"
#include "platform/grid/pivot/PivotExport.h"
#include "platform/grid/pivot/PivotModel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace grid {

namespace {

// The order here is the order in the summary box. The enum value travels as item data, so entries
// are looked up by value and not by position.
constexpr PivotSummary Summaries[] = {PivotSummary::Sum, PivotSummary::Count, PivotSummary::Average};

// Gives an empty name for a null item, which the callers take as "nothing chosen".
QString fieldNameOf(const QListWidgetItem* item)
{
    return item ? item->data(Qt::UserRole).toString() : QString();
}

} // namespace

PivotView::PivotView(QWidget* parent) : QWidget(parent), m_model(new PivotModel(this))
{
    // The panel and the table are built first because connectControls() and refillLists()
    // dereference the widgets they create.
    auto* splitter = new QSplitter(this);
    splitter->setObjectName(QStringLiteral("splPivot"));
    splitter->addWidget(createAreaPanel());
    m_table = new QTableView(splitter);
    m_table->setObjectName(QStringLiteral("tblPivot"));
    m_table->setModel(m_model);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // The filter sees key presses before the table does, which lets Enter and Space toggle groups.
    m_table->installEventFilter(this);
    splitter->addWidget(m_table);
    // Index 1 is the table, so it takes the extra width when the window grows.
    splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    connectControls();
    refillLists();
    setExportShown(false);
}

// The list starts without a parent; it gets one when createAreaPanel() adds it to the panel's
// layout.
QListWidget* PivotView::newList(const char* name)
{
    auto* list = new QListWidget;
    list->setObjectName(QString::fromLatin1(name));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

QPushButton* PivotView::newButton(const char* name, const QString& text)
{
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// Creates the widgets behind most of the member pointers, so it has to run before anything reads
// them. The panel is returned without a parent, and the splitter adopts it.
QWidget* PivotView::createAreaPanel()
{
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    m_fields = newList("lstPivotFields");
    m_rows = newList("lstPivotRows");
    m_columns = newList("lstPivotColumns");
    m_data = newList("lstPivotData");
    m_toRows = newButton("btnPivotToRows", gridText(GridText::PivotRows) + QStringLiteral(" >"));
    m_toColumns = newButton("btnPivotToColumns", gridText(GridText::PivotColumns) + QStringLiteral(" >"));
    m_toData = newButton("btnPivotToData", gridText(GridText::PivotData) + QStringLiteral(" >"));
    m_remove = newButton("btnPivotRemove", gridText(GridText::PivotRemove));
    m_export = newButton("btnPivotExport", gridText(GridText::PivotExport));
    m_summary = new QComboBox;
    m_summary->setObjectName(QStringLiteral("cbPivotSummary"));
    // The enum is stored as an int so that summaryChosen() can cast it back and
    // areaSelectionChanged() can find it with findData().
    for (PivotSummary summary : Summaries)
        m_summary->addItem(pivotSummaryCaption(summary), int(summary));

    column->addWidget(new QLabel(gridText(GridText::PivotFields)));
    column->addWidget(m_fields, 2);
    auto* placing = new QHBoxLayout;
    for (QPushButton* button : {m_toRows, m_toColumns, m_toData})
        placing->addWidget(button);
    column->addLayout(placing);
    for (auto [text, list] :
         {std::pair{GridText::PivotRows, m_rows}, std::pair{GridText::PivotColumns, m_columns},
          std::pair{GridText::PivotData, m_data}}) {
        column->addWidget(new QLabel(gridText(text)));
        column->addWidget(list, 1);
    }
    column->addWidget(m_summary);
    column->addWidget(m_remove);
    column->addWidget(m_export);
    return panel;
}

void PivotView::connectControls()
{
    connect(m_toRows, &QPushButton::clicked, this, [this] { placeSelected(Area::Rows); });
    connect(m_toColumns, &QPushButton::clicked, this, [this] { placeSelected(Area::Columns); });
    connect(m_toData, &QPushButton::clicked, this, [this] { placeSelected(Area::Data); });
    connect(m_remove, &QPushButton::clicked, this, &PivotView::removeSelected);
    connect(m_export, &QPushButton::clicked, this, &PivotView::exportRequested);
    // activated fires only for a choice by the user. areaSelectionChanged() can therefore move the
    // box with setCurrentIndex() without writing a summary back into the layout.
    connect(m_summary, &QComboBox::activated, this, &PivotView::summaryChosen);
    for (QListWidget* list : {m_rows, m_columns, m_data})
        connect(list, &QListWidget::itemSelectionChanged, this, [this, list] { areaSelectionChanged(list); });
    connect(m_fields, &QListWidget::itemDoubleClicked, this, [this] { placeSelected(Area::Rows); });
    // Only the label column reacts here. Without the test, a double click on a value cell would
    // reach the other branch of toggleAt() and toggle a column group.
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() == 0) toggleAt(index);
    });
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { m_model->toggleColumn(section); });
    connect(m_model, &PivotModel::layoutEdited, this, &PivotView::layoutEdited);
    // This connection is what keeps the lists in step: the methods that change the layout do not
    // refill them directly.
    connect(m_model, &PivotModel::modelReset, this, &PivotView::refillLists);
}

void PivotView::setDataset(db::Dataset* dataset)
{
    m_model->setDataset(dataset);
}

void PivotView::loadDesign(const QByteArray& stream)
{
    m_model->loadDesign(stream);
}

QByteArray PivotView::saveDesign() const
{
    return m_model->saveDesign();
}

QString PivotView::caption(const QString& fieldName) const
{
    // Without a dataset, or for a name the dataset does not know, the raw field name serves as the
    // caption.
    const db::Field* field = m_model->dataset() ? m_model->dataset()->findField(fieldName) : nullptr;
    return field ? field->displayLabel() : fieldName;
}

// The fields not placed yet, and the areas' fields in their order.
void PivotView::refillLists()
{
    // Clearing a list can signal a selection change; the flag makes areaSelectionChanged() ignore
    // it while lists and layout do not match.
    m_filling = true;
    const PivotLayout& layout = m_model->layout();
    auto add = [](QListWidget* list, const QString& text, const QString& fieldName) {
        auto* item = new QListWidgetItem(text, list);
        // The shown text may be a label or carry a summary, so the bare field name is kept beside
        // it for fieldNameOf().
        item->setData(Qt::UserRole, fieldName);
    };
    for (QListWidget* list : {m_fields, m_rows, m_columns, m_data})
        list->clear();
    if (db::Dataset* dataset = m_model->dataset())
        for (const QString& name : dataset->fieldNames())
            if (!layout.contains(name)) add(m_fields, caption(name), name);
    // Placed fields are listed even when the dataset lacks them, so they can still be seen and
    // removed.
    for (const QString& name : layout.rowFields)
        add(m_rows, caption(name), name);
    for (const QString& name : layout.columnFields)
        add(m_columns, caption(name), name);
    for (const PivotDataField& data : layout.dataFields)
        add(m_data, pivotSummaryCaption(data.summary) + QLatin1Char(' ') + caption(data.fieldName),
            data.fieldName);
    // The rebuilt lists have no selection, so there is no data field for the box to act on.
    m_summary->setEnabled(false);
    m_filling = false;
}

void PivotView::placeField(const QString& fieldName, Area area)
{
    if (fieldName.isEmpty()) return;
    // Works on a copy, so the model gets the finished change in one setLayout() call.
    PivotLayout layout = m_model->layout();
    // Taking the field out first means it moves instead of appearing twice. Placing it again in
    // its own area sends it to the end, and a data field placed again starts over with Sum.
    layout.remove(fieldName);
    switch (area) {
    case Area::Rows:
        layout.rowFields << fieldName;
        break;
    case Area::Columns:
        layout.columnFields << fieldName;
        break;
    case Area::Data:
        layout.dataFields << PivotDataField{fieldName, PivotSummary::Sum};
        break;
    }
    m_model->setLayout(layout);
}

void PivotView::removeField(const QString& fieldName)
{
    PivotLayout layout = m_model->layout();
    if (!layout.contains(fieldName)) return;
    layout.remove(fieldName);
    m_model->setLayout(layout);
}

void PivotView::setSummary(const QString& dataFieldName, PivotSummary summary)
{
    PivotLayout layout = m_model->layout();
    for (PivotDataField& data : layout.dataFields)
        if (data.fieldName == dataFieldName) data.summary = summary;
    // An unknown field name or the summary already in use leaves the copy equal, and the model is
    // not disturbed.
    if (layout == m_model->layout()) return;
    m_model->setLayout(layout);
}

void PivotView::placeSelected(Area area)
{
    // The row is read before placing, since a refill replaces the items. With row 2 of three
    // fields placed, two remain and min(2, 1) selects row 1, so repeated clicks work through the
    // list. When the last field leaves, the result is -1, meaning no current row.
    const int row = m_fields->currentRow();
    placeField(fieldNameOf(m_fields->currentItem()), area);
    m_fields->setCurrentRow(std::min(row, m_fields->count() - 1));
}

void PivotView::removeSelected()
{
    for (QListWidget* list : {m_rows, m_columns, m_data}) {
        const QList<QListWidgetItem*> selected = list->selectedItems();
        if (!selected.isEmpty()) {
            // The name is copied out before the model changes. Returning at once matters, because
            // a refill deletes the items that the selected list points to.
            removeField(fieldNameOf(selected.first()));
            return;
        }
    }
}

QString PivotView::selectedDataField() const
{
    const QList<QListWidgetItem*> selected = m_data->selectedItems();
    return selected.isEmpty() ? QString() : fieldNameOf(selected.first());
}

void PivotView::summaryChosen(int index)
{
    const QString field = selectedDataField();
    if (field.isEmpty() || index < 0) return;
    setSummary(field, PivotSummary(m_summary->itemData(index).toInt()));
}

// One area's selection at a time: Remove takes that field.
void PivotView::areaSelectionChanged(QListWidget* list)
{
    // Clearing the other lists below calls this method again for each one that had a selection;
    // those calls find an empty selection and stop here, leaving the new choice alone.
    if (m_filling || list->selectedItems().isEmpty()) return;
    for (QListWidget* other : {m_rows, m_columns, m_data})
        if (other != list) other->clearSelection();
    const QString field = selectedDataField();
    // Only a selected data field has a summary, so choosing a row or column field disables the
    // box.
    m_summary->setEnabled(!field.isEmpty());
    for (const PivotDataField& data : m_model->layout().dataFields)
        if (data.fieldName == field) m_summary->setCurrentIndex(m_summary->findData(int(data.summary)));
}

// Column 0 holds the row labels and toggles a row group; a cell in another column toggles the
// column group it belongs to.
void PivotView::toggleAt(const QModelIndex& index)
{
    if (!index.isValid()) return;
    if (index.column() == 0)
        m_model->toggleRow(index.row());
    else
        m_model->toggleColumn(index.column());
    // A toggle can change the number of rows or columns, so the old position is clamped. From row
    // 9 in a table that shrank to 6 rows, the cursor goes to row 5.
    const QModelIndex again = m_model->index(std::min(index.row(), m_model->rowCount() - 1),
                                             std::min(index.column(), m_model->columnCount() - 1));
    m_table->setCurrentIndex(again);
}

bool PivotView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            toggleAt(m_table->currentIndex());
            // Consumes the key, so the table does not handle it as well. That also holds when no
            // cell is current and toggleAt() did nothing.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PivotView::setExportShown(bool shown)
{
    m_export->setVisible(shown);
}

QString PivotView::exportToXlsx(const QString& path, const QString& title) const
{
    return exportPivot(*m_model, path, title);
}

} // namespace grid
