/*
 * Implements a two-column tree whose row state lives in item data roles on column 0, while column
 * 1 shows the text and holds the editor widget. addRow fills the roles and then builds the editor.
 * Edits made in an editor or through editValue meet in commit, which stores the value, refreshes
 * the text and emits valueEdited. Lookups walk the tree by caption, depth first. detachEditors
 * must run over a subtree before its items are deleted, because the editors' handlers capture raw
 * item pointers.
 */
#include "platform/ui/PropertyTable.h"

#include "platform/ui/ButtonEdit.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalBlocker>

namespace ui {

namespace {

enum Role
{
    ValueRole = Qt::UserRole + 1,
    EditorRole,
    ValuesRole,
    DescriptionsRole
};

PropertyTable::EditorKind editorOf(const QTreeWidgetItem* item)
{
    return PropertyTable::EditorKind(item->data(0, EditorRole).toInt());
}

} // namespace

PropertyTable::PropertyTable(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setIndentation(10);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setStretchLastSection(true);
}

void PropertyTable::clearRows()
{
    // This has to come before clear(), since afterwards the items can no longer lead to their
    // editors.
    for (int i = 0; i < topLevelItemCount(); ++i)
        detachEditors(topLevelItem(i));
    clear();
}

void PropertyTable::detachEditors(QTreeWidgetItem* item)
{
    // Categories and read-only rows have no widget here, but their children may, so the walk goes
    // on below them.
    if (QWidget* editor = itemWidget(item, 1)) {
        // A line edit can emit editingFinished when it loses focus during removal, and its handler
        // would then use an item that is gone.
        editor->blockSignals(true);
        editor->disconnect(this);
    }
    for (int i = 0; i < item->childCount(); ++i)
        detachEditors(item->child(i));
}

QTreeWidgetItem* PropertyTable::addCategory(const QString& caption)
{
    auto* item = new QTreeWidgetItem(this, {caption});
    // Spanning and expansion are kept by the tree widget, so the item must already belong to it,
    // which passing this to the constructor ensures.
    item->setFirstColumnSpanned(true);
    QFont bold = item->font(0);
    bold.setBold(true);
    item->setFont(0, bold);
    item->setData(0, EditorRole, int(EditorKind::ReadOnly));
    item->setExpanded(true);
    return item;
}

QTreeWidgetItem* PropertyTable::addRow(const RowSpec& spec, QTreeWidgetItem* parent)
{
    auto* item =
        parent ? new QTreeWidgetItem(parent, {spec.caption}) : new QTreeWidgetItem(this, {spec.caption});
    item->setData(0, EditorRole, int(spec.editor));
    item->setData(0, ValuesRole, spec.values);
    item->setData(0, DescriptionsRole, spec.descriptions);
    item->setData(0, ValueRole, spec.value);
    // descriptionOf reads the two list roles, so they must be set before this line.
    item->setText(1, descriptionOf(item, spec.value));
    if (parent) parent->setExpanded(true);
    // A read-only row gets no widget and shows the column text instead.
    if (QWidget* editor = makeEditor(item, spec)) setItemWidget(item, 1, editor);
    return item;
}

QWidget* PropertyTable::makeEditor(QTreeWidgetItem* item, const RowSpec& spec)
{
    switch (spec.editor) {
    case EditorKind::ReadOnly:
        return nullptr;
    case EditorKind::Text: {
        auto* edit = new QLineEdit(spec.value);
        connect(edit, &QLineEdit::editingFinished, this, [this, item, edit] { commit(item, edit->text()); });
        return edit;
    }
    case EditorKind::Button: {
        auto* edit = new ButtonEdit();
        edit->setText(spec.value);
        edit->addButton(QStringLiteral("..."));
        connect(edit, &QLineEdit::editingFinished, this, [this, item, edit] { commit(item, edit->text()); });
        connect(edit, &ButtonEdit::buttonClicked, this, [this, item] { emit buttonClicked(item->text(0)); });
        return edit;
    }
    case EditorKind::FixedList:
    case EditorKind::Choices: {
        auto* combo = new QComboBox();
        // Each entry shows its description but carries the stored value as item data. With values
        // 0, 1 and descriptions No, Yes, the second entry shows Yes and commits 1. If descriptions
        // run short, value(i) gives an empty text instead of failing.
        const QStringList& shown = spec.descriptions.isEmpty() ? spec.values : spec.descriptions;
        for (int i = 0; i < spec.values.size(); ++i)
            combo->addItem(shown.value(i), spec.values.at(i));
        combo->setEditable(spec.editor == EditorKind::Choices);
        // A value outside the list gives -1, which leaves the box without a selected entry.
        const int at = spec.values.indexOf(spec.value);
        combo->setCurrentIndex(at);
        if (combo->isEditable()) {
            combo->setEditText(spec.value);
            connect(combo->lineEdit(), &QLineEdit::editingFinished, this,
                    [this, item, combo] { commit(item, combo->currentText()); });
        }
        // activated is emitted for the user's choices and not for setCurrentIndex, so changes made
        // by code do not commit from here.
        connect(combo, &QComboBox::activated, this,
                [this, item, combo](int index) { commit(item, combo->itemData(index).toString()); });
        return combo;
    }
    }
    return nullptr;
}

void PropertyTable::commit(QTreeWidgetItem* item, const QString& value)
{
    // editingFinished also arrives when Return is pressed or the focus leaves without a change.
    // This comparison keeps valueEdited to real changes.
    if (item->data(0, ValueRole).toString() == value) return;
    item->setData(0, ValueRole, value);
    item->setText(1, descriptionOf(item, value));
    emit valueEdited(item->text(0), value);
}

QString PropertyTable::descriptionOf(QTreeWidgetItem* item, const QString& value) const
{
    const QStringList values = item->data(0, ValuesRole).toStringList();
    const QStringList descriptions = item->data(0, DescriptionsRole).toStringList();
    // With values 0, 1 and descriptions No, Yes, the value 1 shows as Yes. A value that is not
    // listed, such as 7, or one without a description shows as itself.
    const int at = values.indexOf(value);
    return at >= 0 && at < descriptions.size() ? descriptions.at(at) : value;
}

QTreeWidgetItem* PropertyTable::findIn(QTreeWidgetItem* item, const QString& caption) const
{
    // The item is tested before its children, so a category hides a row of the same caption
    // beneath it.
    if (item->text(0) == caption) return item;
    for (int i = 0; i < item->childCount(); ++i)
        if (QTreeWidgetItem* found = findIn(item->child(i), caption)) return found;
    return nullptr;
}

QTreeWidgetItem* PropertyTable::findRow(const QString& caption) const
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (QTreeWidgetItem* found = findIn(topLevelItem(i), caption)) return found;
    return nullptr;
}

void PropertyTable::removeRow(const QString& caption)
{
    QTreeWidgetItem* item = findRow(caption);
    if (!item) return;
    detachEditors(item);
    // Deleting the item also takes it out of the tree and deletes its child items.
    delete item;
}

void PropertyTable::removeChildRows(const QString& caption)
{
    QTreeWidgetItem* item = findRow(caption);
    if (!item) return;
    while (item->childCount() > 0) {
        // Each deletion moves the remaining children up, so the next one is again at index 0.
        QTreeWidgetItem* child = item->child(0);
        detachEditors(child);
        delete child;
    }
}

void PropertyTable::collectCaptions(QTreeWidgetItem* item, QStringList& out) const
{
    out << item->text(0);
    for (int i = 0; i < item->childCount(); ++i)
        collectCaptions(item->child(i), out);
}

QStringList PropertyTable::rowCaptions() const
{
    QStringList out;
    for (int i = 0; i < topLevelItemCount(); ++i)
        collectCaptions(topLevelItem(i), out);
    return out;
}

QString PropertyTable::value(const QString& caption) const
{
    const QTreeWidgetItem* item = findRow(caption);
    return item ? item->data(0, ValueRole).toString() : QString();
}

QStringList PropertyTable::rowValues(const QString& caption) const
{
    const QTreeWidgetItem* item = findRow(caption);
    return item ? item->data(0, ValuesRole).toStringList() : QStringList();
}

PropertyTable::EditorKind PropertyTable::rowEditor(const QString& caption) const
{
    const QTreeWidgetItem* item = findRow(caption);
    // An unknown caption reports ReadOnly, the same answer as for a row that cannot be edited.
    return item ? editorOf(item) : EditorKind::ReadOnly;
}

void PropertyTable::editValue(const QString& caption, const QString& value)
{
    QTreeWidgetItem* item = findRow(caption);
    if (!item || editorOf(item) == EditorKind::ReadOnly) return;
    QWidget* editor = itemWidget(item, 1);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // With the editor's signals blocked, its handlers do not commit as well, and the commit at
        // the end is the single place that reports the change.
        const QSignalBlocker blocker(combo);
        // Matches the stored value carried as item data, not the text shown.
        const int at = combo->findData(value);
        combo->setCurrentIndex(at);
        if (combo->isEditable()) combo->setEditText(value);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        const QSignalBlocker blocker(edit);
        edit->setText(value);
    }
    commit(item, value);
}

void PropertyTable::clickButton(const QString& caption)
{
    const QTreeWidgetItem* item = findRow(caption);
    // Emits what the editor's own button handler would emit. Unknown captions and rows of other
    // kinds do nothing.
    if (item && editorOf(item) == EditorKind::Button) emit buttonClicked(caption);
}

} // namespace ui
