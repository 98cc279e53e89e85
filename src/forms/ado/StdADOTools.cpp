// The older list form's keyboard and its tool commands (pop-up entries and caption-bar images).
#include "forms/ado/StdADO.h"

#include "core/data/DDSet.h"
#include "core/data/SQLLiterals.h"
#include "core/desktop/FormRouter.h"
#include "core/helpers/ExternalPrograms.h"
#include "core/security/Passwords.h"
#include "core/security/Rights.h"
#include "core/settings/ConfigCache.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "forms/list/ListFormKeys.h"
#include "forms/list/ListFormRights.h"
#include "forms/list/StdDev.h"
#include "forms/translation/LangDict.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/ui/UiServices.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

bool isBrowsing(const db::Dataset& DataSet)
{
    return !DataSet.isActive() || DataSet.state() == db::DatasetState::Browse;
}

// The grid whose table has the focus, null when none.
grid::GridTableView* focusedGrid(const QList<grid::GridTableView*>& Grids)
{
    QWidget* focused = QApplication::focusWidget();
    // Also accepts a focused child of the table, such as an open cell editor, which holds the
    // focus instead of the table itself.
    for (grid::GridTableView* view : Grids)
        if (focused && (focused == view->tableView() || view->tableView()->isAncestorOf(focused)))
            return view;
    return nullptr;
}

} // namespace

// Tries the form's keys from the most specific to the general ones. Setting Key to 0 marks the key
// as used up; what is still set at the end goes to TFormML::FormKeyDown.
void TFStdAdo::FormKeyDown(QKeyEvent* Event, int& Key)
{
    // Keeps only Ctrl, Shift and Alt, so that the keypad flag, for one, does not spoil the exact
    // comparisons below.
    const Qt::KeyboardModifiers modifiers =
        Event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (modifiers == Qt::ControlModifier && Key == Qt::Key_Delete) {
        Key = 0;
        return;
    }
    if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier) && Key == Qt::Key_F12) {
        HesapMakinesi1Click();
        Key = 0;
        return;
    }
    if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier) && Key == Qt::Key_F11) {
        elefonRehberi1Click();
        Key = 0;
        return;
    }
    // Escape leaves the page only while the list is not in edit or insert state; otherwise the key
    // runs on to the checks below. With AP of 1 or more the form closes from any page.
    if (Key == Qt::Key_Escape && isBrowsing(*tDBG)) {
        Key = 0;
        if (OnListPage() || AP >= 1)
            close();
        else
            ReturnToList();
        return;
    }
    // A focused line edit keeps Home and End for moving its cursor. Key is not cleared here,
    // although the base class is skipped.
    if (OnListPage() && (Key == Qt::Key_Home || Key == Qt::Key_End) && tDBG->isActive() &&
        !qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        Key == Qt::Key_Home ? tDBG->first() : tDBG->last();
        return;
    }
    if (FilterRowKey(Event, Key)) return;
    if (OnRecordPage() && modifiers == Qt::ControlModifier && Key == Qt::Key_Insert &&
        !KeepsOwnCtrlInsert(objectName(), Qt::CaseSensitive)) {
        Key = 0;
        // SaveRecord is not used here: the shown row is put into edit if needed and posted, and a
        // new one is inserted right after it.
        if (tDBG->isActive() && isBrowsing(*tDBG) && !tDBG->isEmpty()) tDBG->edit();
        if (tDBG->isEditing()) tDBG->post();
        tDBG->insert();
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget())) {
        // Clears a chosen entry. With nothing chosen the index is -1 and the key goes on to the
        // later checks.
        if (Key == Qt::Key_Delete && combo->currentIndex() >= 0) {
            combo->setCurrentIndex(-1);
            Key = 0;
            return;
        }
        // By default the arrow keys change a combo box's value straight away; opening the list
        // prevents an unnoticed change.
        if ((Key == Qt::Key_Up || Key == Qt::Key_Down) && modifiers == Qt::NoModifier) {
            combo->showPopup();
            Key = 0;
            return;
        }
    }
    if (Key == Qt::Key_Delete && modifiers == Qt::NoModifier)
        if (grid::GridTableView* view = focusedGrid({DBG, RDBD, DBD})) {
            grid::GridColumn* column = view->focusedColumn();
            db::Dataset* data = view->dataset();
            db::Field* field =
                column && data && data->isActive() ? data->findField(column->fieldName()) : nullptr;
            if (field && field->isLookup() && !field->lookup()->keyFields.isEmpty()) {
                if (isBrowsing(*data)) data->edit();
                // A lookup column shows a value found through its key fields, so these are cleared
                // instead of the column's own field. If a name is looked up by a code, Delete
                // empties the code.
                for (const QString& key : field->lookup()->keyFields)
                    data->fieldByName(key).clear();
                Key = 0;
                return;
            }
        }
    if (IsEnterKey(Key)) HandleEnter(Event, Key);
    if (Key != 0) TFormML::FormKeyDown(Event, Key);
}

// Handles keys for controls placed directly in PFilter. True ends FormKeyDown even if Key is still
// set, so the base class does not see the key then.
bool TFStdAdo::FilterRowKey(QKeyEvent* Event, int& Key)
{
    Q_UNUSED(Event);
    QWidget* focused = QApplication::focusWidget();
    if (!focused || focused->parentWidget() != PFilter) return false;
    auto* edit = qobject_cast<QLineEdit*>(focused);
    // The tag 99 marks a line edit that holds a date.
    const bool dateEdit = edit && edit->property("tag").toInt() == 99;
    if (dateEdit && (Key == Qt::Key_Up || Key == Qt::Key_Down)) {
        QDate day = QDate::fromString(edit->text(), QStringLiteral("dd.MM.yyyy"));
        // Up goes one day back and Down one day on: from 01.03.2024 Up gives 29.02.2024 and Down
        // 02.03.2024. Text that is not a valid date becomes today.
        day = day.isValid() ? day.addDays(Key == Qt::Key_Up ? -1 : 1) : QDate::currentDate();
        edit->setText(day.toString(QStringLiteral("dd.MM.yyyy")));
        Key = 0;
        return true;
    }
    if (!IsEnterKey(Key)) return false;
    // Decided before Filitrele runs, from the text as the user left it. Only an empty line edit
    // lets Enter stay set; the filter is applied in both cases.
    const bool swallow = !edit || !edit->text().isEmpty();
    Filitrele();
    if (swallow) Key = 0;
    return true;
}

void TFStdAdo::HandleEnter(QKeyEvent* Event, int& Key)
{
    Q_UNUSED(Event);
    QWidget* focused = QApplication::focusWidget();
    // Has to come before the button test below, which returns with the key still set.
    if (SecModu && OnListPage() && focused == SelectRec) {
        Key = 0;
        SetModalResult(mrOk);
        return;
    }
    // Key stays set for the search box and for buttons, so Enter still reaches the base class.
    if (focused == EAra || qobject_cast<QPushButton*>(focused)) return;
    grid::GridTableView* view = focusedGrid({DBG, RDBD, DBD});
    if (!view) {
        Key = 0;
        focusNextChild();
        return;
    }
    const QList<grid::GridColumn*> visible = view->columns().visibleColumns();
    if (visible.isEmpty()) return;
    Key = 0;
    // indexOf gives -1 for a focused column that is not visible, and the step then leads to column
    // 0. With three visible columns, index 0 moves to 1, while index 2 fails the test 3 < 3 and
    // falls through to the row end below.
    const int at = int(visible.indexOf(view->focusedColumn()));
    if (at + 1 < visible.size()) {
        view->setFocusedColumn(visible[at + 1]);
        return;
    }
    db::Dataset* data = view->dataset();
    // Enter in the last column adds a row only while the grid is being edited; the data set
    // tHESAPISL is excluded by name.
    if (data && data->isActive() && view->editing() && data->name() != QLatin1String("tHESAPISL"))
        data->append();
    view->setFocusedColumn(visible.first());
    // On the list page the end of a row also calls RecordNoShow, after the focus is back in the
    // first column.
    if (OnListPage()) RecordNoShow();
}

void TFStdAdo::LanguageDesign1Click()
{
    RunNotepad(FileInFolder(ProgramFolder(),
                            QStringLiteral("Lng/") + SafeFileName(objectName()) + QStringLiteral(".Lng")));
}

void TFStdAdo::TumKayitlariSeciliYap1Click()
{
    if (!tDBG->isActive() || tDBG->isEmpty()) return;
    // recNo counts from 1 and the rows here from 0, so the loop starts at the current record: at
    // record 3 of 10 it selects rows 2 to 9. Rows above keep their state.
    for (int row = tDBG->recNo() - 1; row < tDBG->recordCount(); ++row)
        DBG->selectBookmark(tDBG->recordIdAt(row), true);
}

void TFStdAdo::AktifParametreler1Click()
{
    if (!AskMainSystemPassword()) return;
    // Shows only this program's entries whose section begins with the form's source caption; the
    // percent sign makes it a prefix match.
    OpenForm(QStringLiteral("TFConfig"), 0, this, true,
             QStringLiteral("PROGNAME=") + QuotedSQL(ProgramName) + QStringLiteral(" AND SECTIONSTR LIKE ") +
                 QuotedSQL(TranslationSourceCaption(this) + QLatin1Char('%')));
    // Dropped after the parameters form, so that values changed there are not hidden by cached
    // ones.
    ClearConfigCache();
}

void TFStdAdo::elefonRehberi1Click()
{
    ShowFormWithRight(QStringLiteral("TFRehber"), 0, this);
}

void TFStdAdo::HesapMakinesi1Click()
{
    RunCalculator();
}

void TFStdAdo::YetkiTanmlar1Click()
{
    if (!AskMainSystemPassword()) return;
    // The rows this form reads (Yetkilendirme), under the caption's key form.
    const QString key = RightsFormKey(TranslationSourceCaption(this));
    OpenRightsEditor(this, key, ListFormRightsFilter(key));
}

void TFStdAdo::SBHelpClick()
{
    // Without a help hook the click does nothing.
    if (const auto& help = FormHotKeyWindows().Help) help(this);
}

// Gives the list's command text and, if the form has a detail, a second part that tells whether it
// is open, followed by its command text.
QString TFStdAdo::LogoText() const
{
    QString text = ListCommandText(*tDBG);
    if (TDDSet* detail = DetailDataSet())
        text +=
            QLatin1Char('\n') +
            (detail->isActive() ? QStringLiteral("Detay : (Acık) ") : QStringLiteral("Detay : (Kapalı) ")) +
            ListCommandText(*detail);
    return text;
}

void TFStdAdo::LOGOClick()
{
    ui::uiServices().message(ui::MessageKind::Information, LogoText());
}

void TFStdAdo::BtncevirClick()
{
    ShowFormWithRight(QStringLiteral("TFYTLCevir"), 0, this);
}

void TFStdAdo::Manual1Click()
{
    OpenForm(QStringLiteral("TFManual"), 0, this, true);
}
