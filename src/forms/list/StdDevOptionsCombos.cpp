// Lookup combos whose list is the shared constants dataset TSABITLER.
#include "forms/list/StdDev.h"

#include "core/SDM.h"
#include "core/data/DDSet.h"
#include "core/windows/FormRouter.h"
#include "platform/db/DataSource.h"
#include "platform/grid/editors/FieldEditor.h"
#include "platform/grid/view/GridTableView.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>

QString CurrentOptionsSection;

namespace {

constexpr int ChosenResult = 99;
const QLatin1String SharedOptionsName("TSABITLER");
const char* const OptionsHint = "Kayıt seçimi için F3 e basınız";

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
        WireOptionsColumns(view);
    }
    for (grid::FieldEditor* editor : findChildren<grid::FieldEditor*>()) {
        if (!listsOptions(editor->settings())) continue;
        wired = true;
        WireOptionsEditor(editor);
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
            [this, boundName](grid::GridColumn* Column, int, bool InFilterRow, grid::EditorSettings*) {
                if (!InFilterRow && listsOptions(Column))
                    ApplyOptionsFilter(boundName(), Column->fieldName());
            });
    connect(View, &grid::GridTableView::editorCreated, this,
            [](grid::GridColumn* Column, int, QWidget* Editor) {
                if (listsOptions(Column)) Editor->setToolTip(QString::fromUtf8(OptionsHint));
            });
    connect(View, &grid::GridTableView::editKeyDown, this,
            [this, boundName](grid::GridColumn* Column, QKeyEvent* Event, bool InFilterRow, grid::EditorKind,
                              bool* Handled) {
                if (InFilterRow || !listsOptions(Column) || Event->key() != Qt::Key_F3) return;
                *Handled = true;
                const std::optional<QString> chosen =
                    OptionsComboKeyDown(boundName(), Column->fieldName(), Event->key());
                auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
                if (chosen && combo) combo->setCurrentIndex(std::max(0, combo->findText(*chosen)));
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
