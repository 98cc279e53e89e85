// The standard list form's record actions: enabling rules, add, edit, save,
// cancel, close, delete, copy, select and the record-line handlers.
#include "forms/list/StdDev.h"

#include "core/data/ConfigFlag.h"
#include "core/data/DDSet.h"
#include "core/data/SDM.h"
#include "core/desktop/FormRouter.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "core/windows/WaitForms.h"
#include "forms/list/RecordCopy.h"
#include "forms/list/RecordDelete.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/stop/SilentAbort.h"
#include "platform/stop/UserError.h"
#include "platform/ui/GuardedHandler.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QTabWidget>
#include <QTimer>
#include <stdexcept>

namespace {

// Moves the form between its list, record and detail pages and keeps the actions in step with
// them. Dataset events, page changes and window activation rerun UpdateRecordActions, which works
// out what is enabled from rights, allowed update kinds, dataset state and page. Handlers work on
// tGrid, or on the line grid while RecordLinesShown holds. A new header has to be posted through
// RDBDEnter before lines are added, and AKaydetExecute saves header, lines and details in that
// order. Form flags such as KaydettenSonraKapatma, Browser and SecModu decide whether a handler
// also leaves the page or the form.
constexpr int ChosenResult = 99;

[[noreturn]] void fail(const QString& Text)
{
    throw stop::UserError(Translate(Text));
}

// The allowed kinds are a bit mask, and a null dataset allows nothing.
bool allows(const TDDSet* DataSet, TUpdateKind Kind)
{
    return DataSet && (DataSet->eAllowedUpdateKinds & Kind);
}

bool browsing(const TDDSet* DataSet)
{
    return DataSet && DataSet->state() == db::DatasetState::Browse;
}

// In such a dataset post and delete change only the local batch. Saving needs applyUpdates
// afterwards, and undoing needs cancelUpdates besides cancel.
bool usesBatchUpdates(const db::Dataset* DataSet)
{
    return DataSet && DataSet->lockType() == db::LockType::BatchOptimistic;
}

// Takes the first field as the record's key, so a list used for selection must have its key there.
// A closed or empty dataset gives an empty text.
QString firstFieldText(const db::Dataset* DataSet)
{
    if (!DataSet || !DataSet->isActive() || DataSet->isEmpty() || DataSet->fieldCount() == 0) return {};
    return DataSet->field(0).asString();
}

bool closesInMemory()
{
    return ReadConfigFlag(QStringLiteral("Sistem"),
                          QStringLiteral("Formlar Kapata Bastıgında Hafizada Kalsın"), true);
}

// The view's first visible column takes the focus.
void focusFirstColumn(grid::GridTableView* View)
{
    if (!View) return;
    View->setFocus();
    // The loop stops at the first visible column; with none visible the view has the focus but its
    // focused column is unchanged.
    for (grid::GridColumn* column : View->columns().all())
        if (column->isVisible()) {
            View->setFocusedColumn(column);
            return;
        }
}

// Applies the enabling rules whenever the window comes up.
class ActionUpdater : public QObject
{
public:
    // The form is the parent and deletes this object, so nobody else has to keep or free it.
    ActionUpdater(TFStdDev* Form) : QObject(Form), FForm(Form) { Form->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* Event) override
    {
        // After the show handler has applied the rights.
        if (Event->type() == QEvent::Show || Event->type() == QEvent::WindowActivate)
            QTimer::singleShot(0, FForm, [form = FForm] { form->UpdateRecordActions(); });
        // The event is only watched; returning false lets the form handle it as usual.
        return false;
    }

private:
    TFStdDev* FForm;
};

} // namespace

// ---- wiring and enabling --------------------------------------------------------------------------

void TFStdDev::ConnectRecordActions()
{
    // Connections and the event handlers added below pile up, so this is to run once per form; a
    // second run would make each action fire twice.
    const auto on = [this](QAction* Action, void (TFStdDev::*Handler)()) {
        connect(Action, &QAction::triggered, this, ui::guarded([this, Handler] { (this->*Handler)(); }));
    };
    on(AEkle, &TFStdDev::AEkleExecute);
    on(AYenile, &TFStdDev::AYenileExecute);
    on(AGor, &TFStdDev::AGorExecute);
    on(Kapat, &TFStdDev::KapatExecute);
    on(ASil, &TFStdDev::ASilExecute);
    on(ACogalt, &TFStdDev::ACogaltExecute);
    on(ASec, &TFStdDev::ASecExecute);
    on(ADYenile, &TFStdDev::ADYenileExecute);
    on(ARecSatirSil, &TFStdDev::ARecSatirSilExecute);
    on(AZorunlu, &TFStdDev::AZorunluExecute);
    on(AKayitGecmisi, &TFStdDev::AKayitGecmisiExecute);
    on(AKayitGecmisi2, &TFStdDev::AKayitGecmisiExecute);
    on(ABelgeler, &TFStdDev::ABelgelerExecute);
    on(AOtoEdit, &TFStdDev::AOtoEditExecute);
    on(AExceldenOku, &TFStdDev::AExceldenOkuExecute);
    // Looked up by name and wired only on forms that have this action.
    if (auto* fromFile = findChild<QAction*>(QStringLiteral("BBDosyadanOku")))
        on(fromFile, &TFStdDev::BBDosyadanOkuClick);

    // Assigned, not added: the dataset takes a single answer on how to go on after a failed post.
    tDBG->events.onPostError = [this](db::Dataset& DataSet, const db::DbError& Error) {
        return tDBGPostError(DataSet, Error);
    };
    // Added with +=, so handlers already on these events keep running.
    for (db::DatasetEvents::Event* Event :
         {&tDBG->events.onStateChange, &tDBG->events.afterScroll, &tDBG->events.afterOpen})
        *Event += [this](db::Dataset&) { UpdateRecordActions(); };
    // The required marks follow ZorunluAlan whenever the list (re)opens.
    tDBG->events.afterOpen += [this](db::Dataset&) { ApplyRequiredFields(); };
    connect(PC, &QTabWidget::currentChanged, this, ui::guarded([this] { UpdateRecordActions(); }));
    new ActionUpdater(this);
}

bool TFStdDev::RecordLinesShown() const
{
    grid::GridTableView* lines = RDBD;
    // A line grid without a data source does not count, even when it is visible on the record
    // page.
    return OnRecordPage() && lines && lines->dataSource() && !lines->isHidden();
}

bool TFStdDev::ListHasRecord() const
{
    return tGrid && tGrid->isActive() && !tGrid->isEmpty() && tGrid->recNo() <= tGrid->recordCount();
}

void TFStdDev::UpdateRecordActions()
{
    AEkleUpdate();
    AYenileUpdate();
    ASilUpdate();
    ACogaltUpdate();
    ASecUpdate();
    AKaydetUpdate();
    // Needs the detail right, and is off on the detail page itself, where it would lead nowhere.
    ADetay->setEnabled(YetkiDetay && !OnDetailPage());
}

void TFStdDev::AEkleUpdate()
{
    // On the record page adding works only for lines; a new header starts from the list page.
    AEkle->setEnabled(YetkiEkle && allows(tGrid, ukInsert) && (OnListPage() || RecordLinesShown()));
}

void TFStdDev::AYenileUpdate()
{
    AYenile->setEnabled(YetkiYenile && ListHasRecord() && allows(tGrid, ukModify) && browsing(tGrid));
}

void TFStdDev::ASilUpdate()
{
    // Two cases: deleting a list record needs its right, ukDelete and browse state, while deleting
    // a line counts as modifying the record, so ukModify is enough.
    ASil->setEnabled((YetkiSil && ListHasRecord() && allows(tGrid, ukDelete) && browsing(tGrid)) ||
                     (allows(tGrid, ukModify) && RecordLinesShown()));
}

void TFStdDev::ACogaltUpdate()
{
    // As for deleting, copying a line needs only ukModify, but copying a list record needs
    // ukInsert.
    ACogalt->setEnabled((YetkiCogalt && ListHasRecord() && allows(tGrid, ukInsert) && browsing(tGrid)) ||
                        (allows(tGrid, ukModify) && RecordLinesShown()));
}

void TFStdDev::ASecUpdate()
{
    ASec->setEnabled(YetkiSec && ListHasRecord() && browsing(tGrid));
}

void TFStdDev::AKaydetUpdate()
{
    // In batch mode saving stays enabled on the record page without an open edit, because posted
    // rows may still wait for applyUpdates.
    AKaydet->setEnabled(YetkiYenile && tGrid &&
                        (tGrid->isEditing() || (usesBatchUpdates(tGrid) && OnRecordPage())));
}

// ---- add, edit, show ---------------------------------------------------------------------------------

void TFStdDev::AEkleExecute()
{
    if (RecordLinesShown()) {
        // A line needs its header in the table first. False means the header did not post and the
        // user has been told, so no line is added.
        if (!RDBDEnter()) return;
        grid::GridTableView* lines = RDBD;
        lines->setFocus();
        lines->dataset()->append();
        focusFirstColumn(lines);
        return;
    }
    if (OnRecordPage() && tGrid && tGrid->isEditing()) {
        if (!Confirm(
                QStringLiteral("Girdiğiniz bilgiler kaydedilerek yeni bir kayıt açılacaktır. Emin misiniz?")))
            return;
        // Saves the open record before the insert below; if the save throws, no new record is
        // started.
        AKaydetExecute();
    }
    // Cleared so that the next save takes its normal way out instead of only noting the key.
    Browser = false;
    if (!tGrid->isActive()) tGrid->open();
    if (!allows(tGrid, ukInsert)) {
        ShowMsg(QStringLiteral("Sadece Okuma Modu Aktif"));
        return;
    }
    tGrid->insert();
    RecordShow();
}

void TFStdDev::AYenileExecute()
{
    Browser = false;
    // Tests the action, so a call that does not come from the menu or toolbar is held to the same
    // rules.
    if (!AYenile->isEnabled()) fail(QStringLiteral("Yetkiniz Yok"));
    // A record being inserted passes even if the list has no rows yet.
    if (!ListHasRecord() && tGrid->state() != db::DatasetState::Insert) fail(QStringLiteral("Kayıt Yok!"));
    if (!allows(tGrid, ukModify)) {
        ShowMsg(QStringLiteral("Sadece Okuma Modu"));
        return;
    }
    if (!tGrid->isEditing()) tGrid->edit();
    RecordShow();
}

void TFStdDev::AGorExecute()
{
    if (!ListHasRecord()) fail(QStringLiteral("Kayıt Yok!"));
    // Without auto edit, typing in the bound controls does not put the record in edit.
    // AOtoEditExecute switches it on again.
    dsDBG->setAutoEdit(false);
    RecordShow();
}

void TFStdDev::AOtoEditExecute()
{
    dsDBG->setAutoEdit(true);
    if (objectName().compare(QLatin1String("FUrun"), Qt::CaseInsensitive) == 0) DBG->setEditing(true);
}

// ---- save, cancel, close ---------------------------------------------------------------------------

void TFStdDev::AKaydetExecute()
{
    // Leaving the field lets its editor hand over what was typed before the record is checked and
    // posted.
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    // The save works on the main list even if tGrid pointed to another dataset.
    tGrid = tDBG.get();
    if (FSDM && !tGrid->connection()) tGrid->setConnection(FSDM->DB);
    // Throws on an empty required field before anything is posted.
    ZorunluAlanKontrol();
    if (tGrid->isActive()) {
        if (OnListPage()) {
            // Focus goes one step forward and back, so that an open cell editor gives up its value
            // before post.
            focusNextPrevChild(true);
            focusNextPrevChild(false);
        }
        if (tGrid->isEditing()) tGrid->post();
        if (usesBatchUpdates(tGrid)) tGrid->applyUpdates();
    }
    if (FtRec && FtRec->isActive()) {
        if (FtRec->isEditing()) FtRec->post();
        if (usesBatchUpdates(FtRec)) {
            // The filter is lifted so that changed lines it hides are sent too, then set as it
            // was.
            const bool filtered = FtRec->isFiltered();
            FtRec->setFiltered(false);
            FtRec->applyUpdates();
            FtRec->setFiltered(filtered);
        }
        if (!KaydettenSonraKapatma) FtRec->close();
    }
    // Comes after header and lines, so the details' records are already there to refer to.
    UpdateBatch_DigerDetayTablolar();
    if (!KaydettenSonraKapatma) {
        if (std::abs(AP) == 1 || Browser) {
            // The key is noted before the form closes, for the caller to read. With Browser set
            // nothing closes: the key is all that is left behind.
            SelectedRecordKey = firstFieldText(tGrid);
            if (!Browser && Modal)
                SetModalResult(mrOk);
            else if (!Browser)
                close();
        } else {
            if (TSG) PC->setCurrentWidget(TSG);
            PCChange();
        }
    }
    // The flag counts for one save; a caller such as AYazdirExecute sets it again each time.
    KaydettenSonraKapatma = false;
}

void TFStdDev::BtnVazgecClick()
{
    // Moves the focus on and back so that an open editor's text counts in the check for
    // uncommitted changes.
    focusNextPrevChild(true);
    focusNextPrevChild(false);
    if (tGrid && tGrid->HasUncommittedChanges() &&
        !Confirm(QStringLiteral("Yaptığınız değişiklikler kaydedilmeyecek ! Emin misiniz ?")))
        return;
    // cancel drops the open edit, cancelUpdates the rows already posted to the batch; in batch
    // mode both are needed.
    const auto cancelChanges = [](TDDSet& DataSet) {
        if (DataSet.isEditing()) DataSet.cancel();
        if (usesBatchUpdates(&DataSet)) DataSet.cancelUpdates();
    };
    grid::GridTableView* lines = RDBD;
    // Lines are undone and closed before their header.
    if (lines && lines->dataSource() && FtRec && FtRec->isActive()) {
        cancelChanges(*FtRec);
        FtRec->close();
    }
    if (tGrid && tGrid->isActive()) cancelChanges(*tGrid);
    if (AP == 1) {
        // Deferred: a close that asked to cancel is finishing already.
        QTimer::singleShot(0, this, [this] {
            if (isVisible()) close();
        });
        return;
    }
    if (TSG) PC->setCurrentWidget(TSG);
    PCChange();
    raise();
}

void TFStdDev::KapatExecute()
{
    const HourglassScope hourglass;
    if (OnListPage()) {
        // A modal form closes whatever the setting says; others are only hidden when forms are to
        // stay in memory.
        if (Modal || !closesInMemory())
            close();
        else
            hide();
    } else if (OnRecordPage()) {
        // Closing during a new line gives up just that line and keeps the record open; closing
        // again then cancels the record.
        if (FtRec && FtRec->state() == db::DatasetState::Insert)
            FtRec->cancel();
        else
            BtnVazgecClick();
    } else if (OnDetailPage()) {
        ADgeriExecute();
    }
}

void TFStdDev::ADgeriExecute()
{
    // Unless AP is 2 this goes back to the TSG page. Otherwise the form itself is left: mrOk if
    // modal, else hidden or closed as in KapatExecute.
    if (AP != 2) {
        if (TSG) PC->setCurrentWidget(TSG);
        PCChange();
    } else if (Modal) {
        SetModalResult(mrOk);
    } else if (closesInMemory()) {
        hide();
    } else {
        close();
    }
}

void TFStdDev::BtnPostClick()
{
    close();
    QApplication::restoreOverrideCursor();
}

// ---- required fields ---------------------------------------------------------------------------------

void TFStdDev::ZorunluAlanKontrol()
{
    // Names are split at commas and not trimmed here. An empty ZorunluAlan gives one empty name,
    // which the loop skips.
    ZorunluAlanlar = ZorunluAlan.split(QLatin1Char(','));
    // A form that is not visible is not checked, so saves run from code can pass with empty
    // fields.
    if (!isVisible() || !tGrid || !tGrid->isActive()) return;
    for (const QString& name : ZorunluAlanlar) {
        const db::Field* field = name.isEmpty() ? nullptr : tGrid->findField(name);
        // Names without a field in the dataset are skipped; null and empty text both count as not
        // filled in.
        if (!field || !(field->isNull() || field->asString().isEmpty())) continue;
        // Stops at the first empty field in list order. The label goes in after translation, so a
        // translated text must keep the %s.
        throw stop::UserError(Translate(QStringLiteral("%s Alanı Doldurulması Zorunludur. Lütfen Kaydetmeden "
                                                       "Önce Bu Alanı Doldurunuz"))
                                  .replace(QLatin1String("%s"), field->displayLabel()));
    }
}

// ---- delete
// ------------------------------------------------------------------------------------------------

// The selected rows of View (the current record of DataSet without a view);
// a single selection becomes the focused row.
void TFStdDev::DeleteSelectedRows(grid::GridTableView* View, TDDSet* DataSet, bool TranslateErrors)
{
    if (!DataSet || !DataSet->isActive() || DataSet->isEmpty()) return;
    // With no or one row selected, the selection is moved to the dataset's current record, so the
    // grid deletes the record the user stands on. Two or more rows are left as selected.
    if (View && View->selectedCount() <= 1) {
        View->clearSelection();
        View->selectBookmark(DataSet->bookmark());
    }
    const int count = View ? View->selectedCount() : 1;
    if (!ConfirmDeleteSelected(count)) return;
    try {
        View ? View->deleteSelectedRecords() : DataSet->deleteRecord();
        // In batch mode the deletion reaches the database only here, so its errors have to be
        // caught in the same block.
        if (usesBatchUpdates(DataSet)) DataSet->applyUpdates();
    } catch (const std::exception& e) {
        // The caller decides: list deletions go through RaiseDeleteError, detail rows pass the
        // error on as it came.
        if (!TranslateErrors) throw;
        RaiseDeleteError(e);
    }
}

void TFStdDev::ASilExecute()
{
    if (RecordLinesShown()) {
        grid::GridTableView* lines = RDBD;
        // Selected lines go first; with none selected the current line is deleted.
        if (lines->selectedCount() > 0)
            lines->deleteSelectedRecords();
        else if (FtRec && FtRec->isActive() && !FtRec->isEmpty())
            FtRec->deleteRecord();
    } else if (allows(tGrid, ukDelete) && !OnDetailPage()) {
        DeleteSelectedRows(DBG, tGrid, true);
    }
    RecordNoShow();
}

void TFStdDev::KayitSil()
{
    // Works from the list page only, unlike ASilExecute, which also handles lines and the record
    // page.
    if (!OnListPage() || !allows(tGrid, ukDelete)) return;
    IslemMode = QStringLiteral("SIL");
    DeleteSelectedRows(DBG, tGrid, true);
    RecordNoShow();
}

void TFStdDev::BtnDSilClick()
{
    DeleteSelectedRows(DBD, tDetay, false);
}

void TFStdDev::ARecSatirSilExecute()
{
    grid::GridTableView* lines = RDBD;
    if (!lines || !lines->dataSource() || !FtRec) return;
    if (!Confirm(QStringLiteral("Seçili Satır Silinecektir ; Emin misiniz ?"))) return;
    // Deletes the current line only, even if several are selected.
    if (FtRec->isActive() && !FtRec->isEmpty()) FtRec->deleteRecord();
}

// ---- copy ------------------------------------------------------------------------------------------------

void TFStdDev::AddCloneIgnore(const QString& Name)
{
    // Names gather here over the form's life, and each later list or line copy reads them through
    // ListCopyOptions.
    FIgnoreList << Name;
}

void TFStdDev::CopyIntoSource(TDDSet& Source, bool ListCopy)
{
    // False means no copy was made, so the page and the focus stay as they are.
    if (!CopyCurrentRecord(Source, ListCopyOptions(FIgnoreList))) return;
    if (ListCopy)
        RecordShow();
    else
        focusFirstColumn(RDBD);
}

void TFStdDev::ACogaltExecute()
{
    if (OnListPage() && tGrid && tGrid->isActive())
        CopyIntoSource(*tGrid, true);
    else if (RecordLinesShown() && FtRec && FtRec->isActive() && !FtRec->isEmpty())
        CopyIntoSource(*FtRec, false);
}

void TFStdDev::CloneRecClick()
{
    if (!tGrid || !tGrid->isActive()) return;
    IslemMode = QStringLiteral("COGALT");
    // Uses default options, so names given to AddCloneIgnore have no effect here.
    if (CopyCurrentRecord(*tGrid, TRecordCopyOptions())) RecordShow();
}

void TFStdDev::BtnDCogaltClick()
{
    if (tDetay) CopyCurrentRecord(*tDetay, DetailCopyOptions());
}

// ---- select ----------------------------------------------------------------------------------------------

void TFStdDev::ASecExecute()
{
    // Outside selection mode the action simply shows the record.
    if (!SecModu) {
        RecordShow();
        return;
    }
    // Set before the modal result ends the form: a caller such as OptionsComboKeyDown compares the
    // result with 99 and then reads the key.
    SelectedRecordKey = firstFieldText(tGrid);
    SecModu = false;
    Secildi = true;
    SetModalResult(ChosenResult);
}

// ---- record lines and detail rows
// --------------------------------------------------------------------------

void TFStdDev::BtnDEkleClick()
{
    if (tDetay) tDetay->append();
}

void TFStdDev::RDBDDblClick()
{
    grid::GridTableView* lines = RDBD;
    // RDBDEnter comes last in the test because it may post the header, which should happen only if
    // there is a dataset to add to.
    if (!lines || !lines->dataset() || !RDBDEnter()) return;
    lines->dataset()->append();
}

// A new header is posted before its lines; while it does not post no line goes in.
bool TFStdDev::RDBDEnter()
{
    // Only a header still being inserted has to be posted; an existing one can take lines at once.
    if (!tGrid || tGrid->state() != db::DatasetState::Insert) return true;
    try {
        ZorunluAlanKontrol();
        tGrid->post();
    } catch (const stop::SilentAbort&) {
        // The post error was shown.
        focusNextPrevChild(false);
        return false;
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()));
        focusNextPrevChild(false);
        return false;
    }
    // Back to edit so the header can be changed further. Its state is no longer Insert, so the
    // next call returns true without posting.
    tGrid->edit();
    return true;
}

void TFStdDev::DBDExit()
{
    grid::GridTableView* detail = DBD;
    if (!detail || !detail->dataSource() || !tDetay || !tDetay->HasUncommittedChanges()) return;
    // Answering no neither posts nor cancels; the changes stay pending in the dataset.
    if (Confirm(QStringLiteral("Yaptığınız Değişiklikler Kaydedilmedi; Kaydetmek İster misiniz ?")))
        tDetay->post();
}

void TFStdDev::ADYenileExecute()
{
    if (tDetay) tDetay->CloseOpen();
}

void TFStdDev::cxBtnHazirlaClick()
{
    ADYenileExecute();
}
