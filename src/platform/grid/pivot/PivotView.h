#pragma once

#include "platform/grid/pivot/PivotLayout.h"

#include <QWidget>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTableView;

namespace db {
class Dataset;
}

namespace grid {

class PivotModel;

// A pivot of a dataset: the dataset's fields on the left, placed with the
// buttons into the row, column and data areas (each data field with its
// summary), the pivot table on the right. A row group opens and closes by a
// double click or Enter/Space on its label; a column group by a click on
// its header or Enter/Space on one of its cells.
class PivotView : public QWidget
{
    Q_OBJECT

public:
    enum class Area
    {
        Rows,
        Columns,
        Data
    };

    explicit PivotView(QWidget* parent = nullptr);

    void setDataset(db::Dataset* dataset);
    PivotModel& model() const { return *m_model; }
    QTableView* table() const { return m_table; }

    // The layout from a design stream (see PivotModel::loadDesign) and back.
    void loadDesign(const QByteArray& stream);
    QByteArray saveDesign() const;

    // What the buttons do: the field moves into the area (at its end).
    void placeField(const QString& fieldName, Area area);
    void removeField(const QString& fieldName);
    void setSummary(const QString& dataFieldName, PivotSummary summary);

    // "Export to Excel" is shown where a host answers exportRequested().
    void setExportShown(bool shown);
    // Writes the pivot as it shows to an XLSX file; the name written.
    QString exportToXlsx(const QString& path, const QString& title) const;

signals:
    // The user changed the layout: the design to save changed.
    void layoutEdited();
    // "Export to Excel" was pressed; the host asks for the file.
    void exportRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* createAreaPanel();
    QListWidget* newList(const char* name);
    QPushButton* newButton(const char* name, const QString& text);
    void connectControls();
    void refillLists();
    void placeSelected(Area area);
    void removeSelected();
    void summaryChosen(int index);
    void areaSelectionChanged(QListWidget* list);
    QString selectedDataField() const;
    QString caption(const QString& fieldName) const;
    void toggleAt(const QModelIndex& index);

    PivotModel* m_model;
    QListWidget* m_fields;
    QListWidget* m_rows;
    QListWidget* m_columns;
    QListWidget* m_data;
    QPushButton* m_toRows;
    QPushButton* m_toColumns;
    QPushButton* m_toData;
    QPushButton* m_remove;
    QPushButton* m_export;
    QComboBox* m_summary;
    QTableView* m_table;
    bool m_filling = false;
};

} // namespace grid
