#pragma once

#include <QStringList>
#include <QTreeWidget>

namespace ui {

// A property grid: rows of a caption and a value, optionally under category
// rows. A row's value is edited in place by a line edit, a fixed list, an
// editable list of choices or a line edit with an ellipsis button; list
// entries may show a description for each stored value. Rows are found by
// their caption (the first match, categories included).
class PropertyTable : public QTreeWidget
{
    Q_OBJECT

public:
    enum class EditorKind
    {
        ReadOnly,
        Text,
        FixedList, // one of the entries
        Choices,   // free text with the entries offered
        Button     // free text with an ellipsis button
    };

    struct RowSpec
    {
        QString caption;
        QString value;
        EditorKind editor = EditorKind::Text;
        QStringList values;       // list entries as stored
        QStringList descriptions; // what the entries show; empty: the values
    };

    explicit PropertyTable(QWidget* parent = nullptr);

    void clearRows();
    QTreeWidgetItem* addCategory(const QString& caption);
    // A row at the end of the table, or of Parent (a category or another row).
    QTreeWidgetItem* addRow(const RowSpec& spec, QTreeWidgetItem* parent = nullptr);
    QTreeWidgetItem* findRow(const QString& caption) const;
    // Removes the row (and the rows under it); nothing when there is none.
    void removeRow(const QString& caption);
    // Removes the rows under a row.
    void removeChildRows(const QString& caption);
    // Captions of the rows and categories in table order, sub-rows after their row.
    QStringList rowCaptions() const;
    // The stored value of a row; empty when there is none.
    QString value(const QString& caption) const;
    // The entries a row offers (stored values).
    QStringList rowValues(const QString& caption) const;
    EditorKind rowEditor(const QString& caption) const;
    // Sets a row's value as the user's edit does: valueEdited follows.
    void editValue(const QString& caption, const QString& value);
    // Presses a button row's ellipsis.
    void clickButton(const QString& caption);
    // Width of the caption column.
    void setHeaderWidth(int width) { setColumnWidth(0, width); }

signals:
    void valueEdited(const QString& caption, const QString& value);
    void buttonClicked(const QString& caption);

private:
    QWidget* makeEditor(QTreeWidgetItem* item, const RowSpec& spec);
    void commit(QTreeWidgetItem* item, const QString& value);
    QString descriptionOf(QTreeWidgetItem* item, const QString& value) const;
    void collectCaptions(QTreeWidgetItem* item, QStringList& out) const;
    // Editors of removed rows may outlive their rows for a moment: they are silenced first.
    void detachEditors(QTreeWidgetItem* item);
    QTreeWidgetItem* findIn(QTreeWidgetItem* item, const QString& caption) const;
};

} // namespace ui
