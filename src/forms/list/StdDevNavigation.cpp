// The standard list form's keyboard handling, record navigation and record counter.
#include "forms/list/StdDev.h"

#include "core/data/DDSet.h"
#include "core/data/SDM.h"
#include "core/desktop/FormRouter.h"
#include "core/helpers/ExternalPrograms.h"
#include "core/state/ProgramGlobals.h"
#include "core/windows/StatusText.h"
#include "forms/list/ListFormKeys.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/grid/editors/FieldEditor.h"
#include "platform/grid/view/GridTableView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// Controls that take Enter themselves: grids and memos, and what sits inside them.
bool takesEnter(const QWidget* Control)
{
    for (const QWidget* w = Control; w; w = w->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
            qobject_cast<const QTextEdit*>(w))
            return true;
        if (w->isWindow()) break;
    }
    return false;
}

} // namespace

void TFStdDev::FormKeyDown(QKeyEvent* Event, int& Key)
{
    const Qt::KeyboardModifiers modifiers =
        Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (QWidget* focused = QApplication::focusWidget()) SetStatusText(focused->objectName(), 0);
    if (RunAccelerator(Event, Key)) return;

    if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier) && Key == Qt::Key_F12) {
        RunCalculator();
        Key = 0;
        return;
    }
    if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier) && Key == Qt::Key_F11) {
        ShowFormWithRight(QStringLiteral("TFRehber"), 0, this);
        Key = 0;
        return;
    }
    if (OnListPage() || OnDetailPage()) {
        if (IsEnterKey(Key) && EditsOnEnter()) {
            AYenile->trigger();
            Key = 0;
            return;
        }
        TDDSet* target = OnListPage() ? tGrid : tDetay;
        if ((Key == Qt::Key_End || Key == Qt::Key_Home) && target && target->isActive())
            Key == Qt::Key_End ? target->last() : target->first();
    }
    if (modifiers == Qt::ControlModifier && Key == Qt::Key_Delete) {
        Key = 0;
        return;
    }
    if (modifiers == Qt::ControlModifier && Key == Qt::Key_Insert && OnRecordPage() &&
        !KeepsOwnCtrlInsert(objectName(), Qt::CaseInsensitive) && tGrid && tGrid->isActive()) {
        if (!tGrid->isEditing()) tGrid->edit();
        tGrid->post();
        tGrid->insert();
        return;
    }
    if (LookupComboKey(Event, Key)) return;
    if (IsEnterKey(Key)) HandleEnter(Event, Key);
}

namespace {

grid::FieldEditor* lookupComboAround(QWidget* Focused)
{
    for (QWidget* w = Focused; w; w = w->parentWidget())
        if (auto* editor = qobject_cast<grid::FieldEditor*>(w))
            return editor->settings().kind == grid::EditorKind::LookupCombo ? editor : nullptr;
    return nullptr;
}

// The fields that hold a combo's key: a lookup field's key fields, else the field itself.
QList<db::Field*> keyFieldsOf(db::Field& Field)
{
    if (!Field.lookup()) return {&Field};
    QList<db::Field*> keys;
    for (const QString& name : Field.lookup()->keyFields)
        keys << &Field.dataset().fieldByName(name);
    return keys;
}

} // namespace

// Delete empties the combo's key (through its data source when it has one);
// Up and Down drop a closed list down.
bool TFStdDev::LookupComboKey(QKeyEvent* Event, int& Key)
{
    grid::FieldEditor* editor = lookupComboAround(focusWidget());
    auto* combo = editor ? qobject_cast<QComboBox*>(editor->editorWidget()) : nullptr;
    if (!combo) return false;
    if (OptionsEditorKey(editor, Key)) return true;
    if (Key == Qt::Key_Delete && Event->modifiers() == Qt::NoModifier) {
        if (editor->dataSource()) {
            db::Field* field = editor->field();
            if (!field) return false;
            const QList<db::Field*> keys = keyFieldsOf(*field);
            if (std::all_of(keys.begin(), keys.end(), [](db::Field* k) { return k->isNull(); })) return false;
            if (!field->dataset().isEditing()) field->dataset().edit();
            for (db::Field* k : keys)
                k->clear();
        } else {
            if (combo->currentIndex() < 0) return false;
            combo->setCurrentIndex(-1);
            combo->hidePopup();
        }
        Key = 0;
        return true;
    }
    if ((Key == Qt::Key_Up || Key == Qt::Key_Down) && !combo->view()->isVisible()) {
        editor->dropDownList();
        Key = 0;
        return true;
    }
    return false;
}

// Enter edits the focused list row when rows are selected and the data module allows it.
bool TFStdDev::EditsOnEnter() const
{
    if (!FSDM || !FSDM->GridEnterIleYenile || DBG->focusedRow() < 0) return false;
    const grid::GridTableView* view = OnListPage() ? DBG : DBD.data();
    return view && view->selectedCount() > 0;
}

// Enter moves to the next control (Shift: the previous one), except in grids and memos.
void TFStdDev::HandleEnter(QKeyEvent* Event, int& Key)
{
    QWidget* focused = QApplication::focusWidget();
    if (!(Event->modifiers() & Qt::ControlModifier) && takesEnter(focused)) {
        if (OnListPage()) RecordNoShow();
        return;
    }
    focusNextPrevChild(!(Event->modifiers() & Qt::ShiftModifier));
    Key = 0;
}

void TFStdDev::tDBGAfterScroll()
{
    if (!DBG->isLoading()) RecordNoShow();
}

void TFStdDev::RecordNoShow()
{
    if (!tGrid || !tGrid->isActive()) {
        UpdateNavigationActions();
        return;
    }
    ShowRecordInfo();
    // The record and detail pages follow the list's current record.
    if (FtRec && OnRecordPage()) FtRec->CloseOpen();
    if (tDetay && OnDetailPage()) tDetay->CloseOpen();
}

// "current / count" and the navigation actions.
void TFStdDev::ShowRecordInfo()
{
    // A record being inserted is counted already; it is the last one.
    const int count = tGrid->recordCount();
    const bool newRecord = tGrid->state() == db::DatasetState::Insert;
    mnuRecInfo->setText(QStringLiteral("%1 / %2").arg(newRecord ? count : tGrid->recNo()).arg(count));
    UpdateNavigationActions();
}

void TFStdDev::UpdateNavigationActions()
{
    const bool open = tGrid && tGrid->isActive() && !tGrid->isEmpty();
    const bool atStart = !open || tGrid->recNo() <= 1;
    const bool atEnd = !open || tGrid->recNo() >= tGrid->recordCount();
    AIlkKayit->setEnabled(!atStart);
    AOnceki->setEnabled(!atStart);
    ASonraki->setEnabled(!atEnd);
    ASonKayit->setEnabled(!atEnd);
}

// In the commercial product the record being edited is saved first; a failed save keeps the position.
void TFStdDev::SaveBeforeMoving()
{
    if (ModuleId != 16 || !OnListPage() || !tGrid || tGrid->state() == db::DatasetState::Browse) return;
    Browser = true;
    const auto browserOff = qScopeGuard([this] { Browser = false; });
    AKaydetExecute();
}

void TFStdDev::MoveList(void (db::Dataset::*Move)())
{
    if (!tGrid || !tGrid->isActive()) return;
    SaveBeforeMoving();
    (tGrid->*Move)();
    DBG->clearSelection();
    DBG->selectBookmark(tGrid->bookmark());
}

void TFStdDev::AIlkKayitExecute()
{
    MoveList(&db::Dataset::first);
}

void TFStdDev::AOncekiExecute()
{
    MoveList(&db::Dataset::prior);
}

void TFStdDev::ASonrakiExecute()
{
    MoveList(&db::Dataset::next);
    if (FtRec && OnRecordPage() && !FtRec->isActive()) FtRec->open();
    if (tDetay && OnDetailPage() && !tDetay->isActive()) tDetay->open();
    SetCaptionBar(CTSD_Olustur());
}

void TFStdDev::ASonKayitExecute()
{
    MoveList(&db::Dataset::last);
}
