// The older list form's record actions on the list, the record page and the
// detail page, the required-field check, the change log and the record history.
#include "forms/ado/StdADO.h"

#include "core/data/DDSet.h"
#include "core/data/SDM.h"
#include "core/data/SQLLiterals.h"
#include "core/desktop/FormRouter.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "forms/ado/AdoChangeLog.h"
#include "forms/list/RecordCopy.h"
#include "forms/list/RecordDelete.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/stop/SilentAbort.h"
#include "platform/stop/UserError.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <stdexcept>

namespace {

// Modal result for a record picked through SelectRecClick, distinct from the mrOk given after
// saving.
constexpr int ChosenResult = 99;

bool allows(const TDDSet* DataSet, TUpdateKind Kind)
{
    return DataSet && DataSet->eAllowedUpdateKinds.testFlag(Kind);
}

// Tells the two ways of saving apart: with batch updates a posted row still waits for
// applyUpdates, otherwise post alone is enough. Null gives false.
bool usesBatchUpdates(const db::Dataset* DataSet)
{
    return DataSet && DataSet->lockType() == db::LockType::BatchOptimistic;
}

// A closed data set counts as browsing, so callers can take false to mean that a row is being
// edited or inserted. The pointer must not be null.
bool browsing(const db::Dataset* DataSet)
{
    return !DataSet->isActive() || DataSet->state() == db::DatasetState::Browse;
}

// The first field is taken as the record's key, both for SelectedRecordKey and for the history
// filter. A missing, closed or empty data set gives an empty string.
QString firstFieldText(const db::Dataset* DataSet)
{
    if (!DataSet || !DataSet->isActive() || DataSet->isEmpty() || DataSet->fieldCount() == 0) return {};
    return DataSet->field(0).asString();
}

QString errorText(const std::exception& Error)
{
    return QString::fromUtf8(Error.what());
}

// Selects the focused row too and asks for every selected row.
bool confirmDelete(grid::GridTableView* View, db::Dataset* DataSet)
{
    if (DataSet->isEmpty()) return false;
    View->selectBookmark(DataSet->bookmark(), true);
    return ConfirmDeleteSelected(View->selectedCount());
}

} // namespace

// Keeps the values that LogTut later hands to the change log; Null fills the row with empty values
// instead. OldRecord only grows: after a list of 12 fields, a detail of 5 overwrites entries 0 to
// 4 and leaves 5 to 11 as they were.
void TFStdAdo::FillOldRecord(const db::Dataset* DataSet, bool Null)
{
    if (!DataSet) return;
    if (OldRecord.size() < DataSet->fieldCount()) OldRecord.resize(DataSet->fieldCount());
    for (int i = 0; i < DataSet->fieldCount(); ++i)
        OldRecord[i] =
            Null || !DataSet->isActive() || DataSet->isEmpty() ? QVariant() : DataSet->field(i).value();
}

void TFStdAdo::ShowPage(QWidget* Page)
{
    if (!Page) return;
    // The tab widget sends no change signal for a page that is already current, so PCChange is
    // called directly to have its work done in that case too.
    if (PC->currentWidget() != Page)
        PC->setCurrentWidget(Page);
    else
        PCChange();
}

void TFStdAdo::ReturnToList()
{
    ShowPage(TSG);
}

void TFStdAdo::NewRecClick()
{
    IslemMode = QStringLiteral("EKLE");
    FillOldRecord(tDBG.get(), true);
    // Only the insert depends on the permission; RecordShow runs either way. A closed list is
    // opened first, since a row can't be inserted into it.
    if (allows(tDBG.get(), ukInsert)) {
        if (!tDBG->isActive()) tDBG->open();
        tDBG->insert();
    }
    RecordShow();
    if (HasRecordPage())
        for (QPushButton* button : {BtnKaydet, BitBtn10, KYaz, BitBtn22})
            button->setEnabled(true);
}

void TFStdAdo::EditRecClick()
{
    // Tests the button's state itself, so a call that does not come from a click obeys it too.
    if (!EditRec->isEnabled() || !tDBG->isActive() || tDBG->isEmpty()) return;
    IslemMode = QStringLiteral("YENILE");
    // Taken before edit(), so that OldRecord holds the values from before the user's changes.
    FillOldRecord(tDBG.get(), false);
    if (allows(tDBG.get(), ukModify)) tDBG->edit();
    RecordShow();
}

void TFStdAdo::KayitSil()
{
    if (!OnListPage() || !allows(tDBG.get(), ukDelete) || !tDBG->isActive()) return;
    IslemMode = QStringLiteral("SIL");
    FillOldRecord(tDBG.get(), true);
    if (confirmDelete(DBG, tDBG.get())) {
        DBG->deleteSelectedRecords();
        // With batch updates the deletions are only pending at this point and need applyUpdates to
        // reach the database.
        if (usesBatchUpdates(tDBG.get())) tDBG->applyUpdates();
    }
    RecordNoShow();
}

void TFStdAdo::CloneRecClick()
{
    FillOldRecord(tDBG.get(), true);
    IslemMode = QStringLiteral("COGALT");
    if (!tDBG->isActive()) return;
    CopyCurrentRecord(*tDBG, TRecordCopyOptions{});
    RecordShow();
}

// Accepts only EAra and line edits placed directly in PFilter; a cell editor in a grid, for
// example, gives null.
QLineEdit* TFStdAdo::FocusedPlainEdit() const
{
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!edit || (edit != EAra && edit->parentWidget() != PFilter)) return nullptr;
    return edit;
}

// Outside selection mode this only moves the focus to the grid. In selection mode a filled search
// or filter box means "filter first"; otherwise the current record is picked and the dialog ends.
void TFStdAdo::SelectRecClick()
{
    if (!SecModu) {
        DBG->setFocus();
        return;
    }
    if (QLineEdit* edit = FocusedPlainEdit(); edit && !edit->text().isEmpty()) {
        Filitrele();
        return;
    }
    // The key is stored before the modal result is set, so it is in place when the dialog ends.
    // Secildi marks that a record was picked.
    SelectedRecordKey = firstFieldText(tDBG.get());
    SecModu = false;
    Secildi = true;
    SetModalResult(ChosenResult);
}

void TFStdAdo::BtnDetayClick()
{
    if (!HasDetailPage()) return;
    ShowPage(TSD);
    SetCaptionBar(CTSD_Olustur());
}

void TFStdAdo::BtnPostClick()
{
    close();
    unsetCursor();
}

// Throws a UserError naming the first required field that is null. Names the list does not have
// are passed over, and a form that is not visible is not checked.
void TFStdAdo::ZorunluAlanKontrol()
{
    if (!isVisible()) return;
    for (const QString& name : ZorunluAlanlar) {
        const db::Field* field = tDBG->isActive() ? tDBG->findField(name) : nullptr;
        if (field && field->isNull())
            throw stop::UserError(
                name + Translate(QStringLiteral(" Alanı Doldurulması Zorunludur\rLütfen Kaydetmeden Önce Bu "
                                                "Alanı Doldurunuz")));
    }
}

// Returns false once a failed save has been shown to the user. The required-field check stands
// outside the try blocks, so its UserError goes on to the caller and nothing is posted.
bool TFStdAdo::SaveRecord()
{
    ZorunluAlanKontrol();
    TDDSet* lines = RecordLinesDataSet();
    if (!browsing(tDBG.get())) {
        try {
            if (usesBatchUpdates(tDBG.get())) {
                // With batch updates on both sides the lines are sent first, after an open line
                // row is posted; then the list's own row is posted and applied.
                if (lines && usesBatchUpdates(lines)) {
                    if (!browsing(lines)) lines->post();
                    lines->applyUpdates();
                }
                tDBG->post();
                tDBG->applyUpdates();
            } else {
                tDBG->post();
            }
        } catch (const stop::SilentAbort&) {
            // Passed on ahead of the general handler, so a silent stop shows no message.
            throw;
        } catch (const std::exception& Error) {
            ShowMsg(QStringLiteral("Kayıt yapılamadı : ") + errorText(Error));
            return false;
        }
    }
    // Covers a list that posts directly while its lines are batched. It stands outside the
    // browsing test above, so changed lines are sent even when the list row itself was not being
    // edited.
    if (!usesBatchUpdates(tDBG.get()) && lines && usesBatchUpdates(lines)) {
        try {
            lines->applyUpdates();
        } catch (const stop::SilentAbort&) {
            throw;
        } catch (const std::exception& Error) {
            ShowMsg(QStringLiteral("Detay kaydı yapılamadı : ") + errorText(Error));
            return false;
        }
    }
    // tAcikRD keeps the lines open between records; without it they are closed after each
    // successful save.
    if (lines && !tAcikRD) lines->close();
    return true;
}

// Besides answering, it stores the record's key when AP is 1 or -1, so the key is set before the
// caller gives a modal result.
bool TFStdAdo::EndsRecordDialog()
{
    if (AP != 1 && AP != -1) return false;
    SelectedRecordKey = firstFieldText(tDBG.get());
    return true;
}

void TFStdAdo::BtnKaydetClick()
{
    // SaveRecord has already shown its message; leaving here keeps the user on the record page.
    if (!SaveRecord()) return;
    unsetCursor();
    if (EndsRecordDialog()) {
        if (!KaydetYeni) SetModalResult(mrOk);
        return;
    }
    ReturnToList();
}

void TFStdAdo::BtnVazgecClick()
{
    if (TDDSet* lines = RecordLinesDataSet()) {
        // cancelUpdates drops all pending line changes, while cancel gives up only the row being
        // edited; rows already posted without batch updates stay.
        if (usesBatchUpdates(lines))
            lines->cancelUpdates();
        else if (lines->isEditing())
            lines->cancel();
        if (!tAcikRD) lines->close();
    }
    if (usesBatchUpdates(tDBG.get()))
        tDBG->cancelUpdates();
    else if (tDBG->isEditing())
        tDBG->cancel();
    if (AP == 1)
        close();
    else
        ReturnToList();
}

void TFStdAdo::BitBtn10Click()
{
    // With AP at 0 EndsRecordDialog answers false, so BtnKaydetClick goes back to the list and
    // does not end the dialog. The former value is not restored.
    AP = 0;
    KaydetYeni = true;
    // Resets the flag also when the save throws, for example on an empty required field.
    const auto done = qScopeGuard([this] { KaydetYeni = false; });
    BtnKaydetClick();
    NewRecClick();
}

void TFStdAdo::KYazClick()
{
    // SaveRecord posts only a row in edit or insert state, so a record that is merely shown is put
    // into edit first if changes are allowed.
    if (tDBG->isActive() && !tDBG->isEmpty() && browsing(tDBG.get()) && allows(tDBG.get(), ukModify))
        tDBG->edit();
    SaveRecord();
    PrintRecClick();
    if (TDDSet* lines = RecordLinesDataSet(); lines && !tAcikRD) lines->close();
    unsetCursor();
    if (AP == 1) {
        SelectedRecordKey = firstFieldText(tDBG.get());
        SetModalResult(mrOk);
        return;
    }
    ReturnToList();
}

void TFStdAdo::SatirSil()
{
    TDDSet* lines = RecordLinesDataSet();
    if (!lines || !lines->isActive() || lines->isEmpty()) return;
    // With batch lines the deletion stays pending: SaveRecord sends it and BtnVazgecClick takes it
    // back.
    if (Confirm(QStringLiteral("Seçili Satır Silinecektir ; Emin misiniz ?"))) lines->deleteRecord();
}

// On entering the lines grid a new list record is posted first, so that lines are added to a
// stored record. In other states nothing happens and true is returned; on a failed post the focus
// moves on and the result is false.
bool TFStdAdo::RDBDEnter()
{
    if (tDBG->state() != db::DatasetState::Insert) return true;
    ZorunluAlanKontrol();
    try {
        tDBG->post();
    } catch (const stop::SilentAbort&) {
        throw;
    } catch (const std::exception& Error) {
        ShowMsg(errorText(Error));
        focusNextChild();
        return false;
    }
    // Back into edit state, so the user can go on changing the record just stored.
    tDBG->edit();
    return true;
}

void TFStdAdo::SimulateAltDown()
{
    QWidget* focused = QApplication::focusWidget();
    if (auto* combo = qobject_cast<QComboBox*>(focused)) {
        combo->showPopup();
        return;
    }
    if (!focused) return;
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
    QApplication::sendEvent(focused, &press);
}

void TFStdAdo::RDBDColEnter()
{
    TDDSet* lines = RecordLinesDataSet();
    grid::GridColumn* column = RDBD->focusedColumn();
    // The field name is put into upper case before the comparison, so FieldDown must hold an
    // upper-case name to match.
    if (!lines || !column || column->fieldName().toUpper() != FieldDown) return;
    const db::Field* field = lines->findField(column->fieldName());
    // Opens the list only for a lookup that is still empty; a filled one is left alone when the
    // user passes through.
    if (!field || !field->isLookup() || !field->isNull()) return;
    SortLookupList(*field);
    SimulateAltDown();
}

void TFStdAdo::DBGColEnter()
{
    grid::GridColumn* column = DBG->focusedColumn();
    const db::Field* field = column && tDBG->isActive() ? tDBG->findField(column->fieldName()) : nullptr;
    // Opens the drop-down only while the list row is being edited or inserted; moving across
    // columns when browsing does nothing.
    if (field && field->isLookup() && !browsing(tDBG.get())) SimulateAltDown();
}

void TFStdAdo::BtnAddClick()
{
    if (TDDSet* detail = DetailDataSet()) {
        if (!detail->isActive()) detail->open();
        detail->append();
        DBD->setFocus();
    }
}

void TFStdAdo::BitBtn3Click()
{
    TDDSet* detail = DetailDataSet();
    if (!detail || !detail->isActive() || detail->isEmpty()) return;
    detail->edit();
    DBD->setFocus();
}

void TFStdAdo::BitBtn4Click()
{
    TDDSet* detail = DetailDataSet();
    if (!detail || !detail->isActive()) return;
    // IslemMode and OldRecord are what LogTut reads, so both are set before any row is deleted.
    IslemMode = QStringLiteral("SIL");
    FillOldRecord(detail, true);
    if (confirmDelete(DBD, detail)) DBD->deleteSelectedRecords();
}

void TFStdAdo::BitBtn6Click()
{
    TDDSet* detail = DetailDataSet();
    if (!detail || !detail->isActive()) return;
    FillOldRecord(detail, true);
    IslemMode = QStringLiteral("COGALT");
    CopyCurrentRecord(*detail, DetailCopyOptions());
}

void TFStdAdo::BitBtn9Click()
{
    if (TDDSet* detail = DetailDataSet()) {
        detail->close();
        detail->open();
    }
}

void TFStdAdo::BitBtn1Click()
{
    // With AP at 2 the button ends the dialog; otherwise the form stays open and shows the list.
    if (AP == 2)
        SetModalResult(mrOk);
    else
        ReturnToList();
}

void TFStdAdo::DBDExit()
{
    TDDSet* detail = DetailDataSet();
    // Asks only if the edited row was really changed. A refusal leaves the row in edit state, as
    // nothing is cancelled here.
    if (!detail || !detail->isEditing() || !detail->modified()) return;
    if (Confirm(QStringLiteral("Yaptığınız Değişiklikler Kaydedilmedi; Kaydetmek İster misiniz ?")))
        detail->post();
}

// Logs the detail row when the detail page is open and has a data set, else the list row. Does
// nothing without FSDM or with logging off, and a failed write is only shown, so it does not stop
// the caller.
void TFStdAdo::LogTut()
{
    if (!FSDM || !FSDM->LogAktif) return;
    TDDSet* source = OnDetailPage() && DetailDataSet() ? DetailDataSet() : tDBG.get();
    if (source->fieldCount() == 0) return;
    try {
        WriteLogRow(*FSDM->DB,
                    AdoChangeLogRow(*source, source->TableNameFind(), OldRecord, IslemMode, FSDM->User));
    } catch (const stop::SilentAbort&) {
        throw;
    } catch (const std::exception& Error) {
        ShowMsg(QStringLiteral("Log Tutulamıyor; ") + errorText(Error));
    }
}

void TFStdAdo::KaytTarihesiLog1Click()
{
    if (!tDBG->isActive()) return;
    // Limits the history to one record of one table: for key 15 the filter asks for KAYITNO equal
    // to 15 and TABLOADI equal to the list's table name, both quoted by QuotedSQL.
    OpenForm(QStringLiteral("TFLog"), 0, this, true,
             QStringLiteral("KAYITNO=") + QuotedSQL(firstFieldText(tDBG.get())) +
                 QStringLiteral(" AND [TABLOADI]=") + QuotedSQL(tDBG->TableNameFind()));
}
