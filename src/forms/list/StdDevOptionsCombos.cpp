// Lookup combos whose list is the shared constants dataset TSABITLER.
#include "forms/list/StdDev.h"
#include "platform/ui/GuardedHandler.h"

#include "core/data/DDSet.h"
#include "core/data/SDM.h"
#include "core/data/SQLLiterals.h"
#include "core/desktop/FormRouter.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/grid/editors/EditorFactory.h"
#include "platform/grid/editors/FieldEditor.h"
#include "platform/grid/view/GridTableView.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSignalBlocker>
#include <QTableView>
#include <memory>

namespace {

constexpr int ChosenResult = 99;
const QLatin1String SharedOptionsName("TSABITLER");
const char* const OptionsHint = "Kayıt seçimi için F3 e basınız";
// Set on a view or editor once it is wired, so preparing again wires nothing twice.
const char* const OptionsWiredProperty = "optionsCombosWired";

// True the first time for Object.
bool markWired(QObject* Object)
{
    if (Object->property(OptionsWiredProperty).toBool()) return false;
    Object->setProperty(OptionsWiredProperty, true);
    return true;
}

// A cell combo of the settings, filled from its list as it is now.
std::unique_ptr<QComboBox> freshCellCombo(const grid::EditorSettings& Settings)
{
    std::unique_ptr<QWidget> editor(grid::createEditorWidget(Settings, nullptr, nullptr));
    if (!qobject_cast<QComboBox*>(editor.get())) return nullptr;
    return std::unique_ptr<QComboBox>(static_cast<QComboBox*>(editor.release()));
}

// The open cell combo takes the items of Items (constants added meanwhile) and
// keeps its value.
void refillCellCombo(QComboBox& Combo, const QComboBox& Items)
{
    const QSignalBlocker quiet(&Combo);
    const QVariant current = Combo.currentData();
    Combo.clear();
    for (int i = 0; i < Items.count(); ++i)
        Combo.addItem(Items.itemText(i), Items.itemData(i));
    Combo.setCurrentIndex(std::max(0, Combo.findData(current)));
}

bool listsOptions(const grid::EditorSettings& editor)
{
    if (editor.kind != grid::EditorKind::LookupCombo || !editor.listSource) return false;
    const db::Dataset* list = editor.listSource->dataset();
    return list && list->name().contains(SharedOptionsName, Qt::CaseInsensitive);
}

bool listsOptions(const grid::GridColumn* Column)
{
    return listsOptions(Column->editor());
}

QString boundDataSetName(const grid::FieldEditor& Editor)
{
    const db::Dataset* bound = Editor.dataSource() ? Editor.dataSource()->dataset() : nullptr;
    return bound ? bound->name() : QString();
}

TDDSet* sharedOptions()
{
    return FSDM ? FSDM->TSABITLER.get() : nullptr;
}

} // namespace

QString TFStdDev::OptionsFilterText(const QString& DataSetName, const QString& FieldName)
{
    CurrentOptionsSection = DataSetName + QLatin1Char('.') + FieldName;
    return QStringLiteral("SECTION = ") + QuotedSQL(CurrentOptionsSection.toUpper()) +
           QStringLiteral(" AND ACTIVE = 1 AND DELETED = 0");
}

void TFStdDev::ApplyOptionsFilter(const QString& DataSetName, const QString& FieldName)
{
    TDDSet* options = sharedOptions();
    if (!options) return;
    options->setFilterText(OptionsFilterText(DataSetName, FieldName));
    options->setFiltered(true);
}

// The constants list of the combo's section for choosing. Either way the
// shared dataset is read again whole (new constants included), so the other
// combos keep their lists.
std::optional<QString> TFStdDev::OptionsComboKeyDown(const QString& DataSetName, const QString& FieldName,
                                                     int Key)
{
    if (Key != Qt::Key_F3) return std::nullopt;
    QWidget* list = nullptr;
    const int result =
        ShowSelectForm(QStringLiteral("TFSabitler"), list, OptionsFilterText(DataSetName, FieldName));
    if (TDDSet* options = sharedOptions()) {
        options->CloseOpen();
        ApplyOptionsFilter(DataSetName, FieldName);
    }
    if (result != ChosenResult) return std::nullopt;
    return SelectedRecordKey;
}

void TFStdDev::PrepareOptionsCombos()
{
    bool wired = false;
    for (grid::GridTableView* view : findChildren<grid::GridTableView*>()) {
        for (grid::GridColumn* column : view->columns().all())
            wired = wired || listsOptions(column);
        if (markWired(view)) WireOptionsColumns(view);
    }
    for (grid::FieldEditor* editor : findChildren<grid::FieldEditor*>()) {
        if (!listsOptions(editor->settings())) continue;
        wired = true;
        if (markWired(editor)) WireOptionsEditor(editor);
    }
    TDDSet* options = sharedOptions();
    if (wired && options && !options->isActive()) options->CloseOpen();
}

// A cell editor of such a column lists its own section and shows the F3 hint;
// F3 chooses from the constants list.
void TFStdDev::WireOptionsColumns(grid::GridTableView* View)
{
    const auto boundName = [View] { return View->dataset() ? View->dataset()->name() : QString(); };
    connect(View, &grid::GridTableView::editorSettingsForCell, this,
            ui::guarded(
                [this, boundName](grid::GridColumn* Column, int, bool InFilterRow, grid::EditorSettings*) {
                    if (!InFilterRow && listsOptions(Column))
                        ApplyOptionsFilter(boundName(), Column->fieldName());
                }));
    connect(View, &grid::GridTableView::editorCreated, this,
            [](grid::GridColumn* Column, int, QWidget* Editor) {
                if (listsOptions(Column)) Editor->setToolTip(QString::fromUtf8(OptionsHint));
            });
    connect(View, &grid::GridTableView::editKeyDown, this,
            [this, View, boundName](grid::GridColumn* Column, QKeyEvent* Event, bool InFilterRow,
                                    grid::EditorKind, bool* Handled) {
                if (InFilterRow || !listsOptions(Column) || Event->key() != Qt::Key_F3) return;
                *Handled = true;
                QPointer<QComboBox> combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
                const QPersistentModelIndex cell = View->tableView()->currentIndex();
                const std::optional<QString> chosen =
                    OptionsComboKeyDown(boundName(), Column->fieldName(), Event->key());
                const std::unique_ptr<QComboBox> items = freshCellCombo(Column->editor());
                if (!items) return;
                const int at = chosen ? items->findText(*chosen) : -1;
                // The list window may have closed the cell's editor: the choice
                // then goes into the cell through the model.
                if (combo && combo->isVisible()) {
                    refillCellCombo(*combo, *items);
                    if (at >= 0) combo->setCurrentIndex(at);
                } else if (at >= 0 && cell.isValid()) {
                    View->tableView()->model()->setData(cell, items->itemData(at), Qt::EditRole);
                }
            });
}

// A record page's combo lists its own section when its list drops down and
// when it takes the focus; F3 (FormKeyDown) chooses from the constants list.
void TFStdDev::WireOptionsEditor(grid::FieldEditor* Editor)
{
    Editor->setToolTip(QString::fromUtf8(OptionsHint));
    Editor->setListFilterHook(
        [this](grid::FieldEditor& Combo) { ApplyOptionsFilter(boundDataSetName(Combo), Combo.fieldName()); });
    QPointer<grid::FieldEditor> guarded(Editor);
    connect(qApp, &QApplication::focusChanged, Editor, [this, guarded](QWidget*, QWidget* Now) {
        if (guarded && Now && guarded->isAncestorOf(Now))
            ApplyOptionsFilter(boundDataSetName(*guarded), guarded->fieldName());
    });
}

// F3 in a focused constants combo: the chosen constant becomes its value.
bool TFStdDev::OptionsEditorKey(grid::FieldEditor* Editor, int& Key)
{
    if (Key != Qt::Key_F3 || !listsOptions(Editor->settings())) return false;
    Key = 0;
    const std::optional<QString> chosen =
        OptionsComboKeyDown(boundDataSetName(*Editor), Editor->fieldName(), Qt::Key_F3);
    auto* combo = qobject_cast<QComboBox*>(Editor->editorWidget());
    if (chosen && combo) {
        Editor->refresh();
        const int at = combo->findText(*chosen);
        if (at >= 0) {
            combo->setCurrentIndex(at);
            emit combo->activated(at); // a choice as the user's: written through the data source
        }
    }
    return true;
}
