/*
 * Takes a window from its class name to the screen: it is created or found again, handed its
 * filter and sender through TRoutedForm, checked against the user's rights, then run modally or
 * shown with a tab. That order matters, because the form must know its filter and mode before it
 * appears. List forms also have their data set filtered and, depending on the mode, reopened
 * first. SelectedRecordKey is emptied before a newly opened window is shown, so a key left by an
 * earlier window is not taken for a new choice. Smaller helpers handle navigation, shortcuts and
 * saved window sizes.
 */
#include "core/desktop/FormRouter.h"

#include "core/data/Config.h"
#include "core/data/DDSet.h"
#include "core/data/SDM.h"
#include "core/logs/SQLMonitor.h"
#include "core/messages/MessageDialogs.h"
#include "core/schema/DMSetupTablo.h"
#include "core/security/Rights.h"
#include "core/settings/UsersCfg.h"
#include "core/state/ProgramGlobals.h"
#include "core/windows/FormClasses.h"
#include "core/windows/FormTabs.h"
#include "core/windows/RoutedForm.h"
#include "platform/db/sql/SqlDialect.h"

#include <QAction>
#include <QDialog>
#include <QKeySequence>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>
#include <cstdlib>

// Gives null for a null window and for one that does not implement TRoutedForm. Callers rely on
// this and skip the routed steps for such windows.
TRoutedForm* RoutedFormOf(QWidget* Form)
{
    return dynamic_cast<TRoutedForm*>(Form);
}

namespace {

// Replaces the dialog's own result in ShowSelectForm, so a caller can tell a chosen record from
// QDialog's usual 0 and 1.
constexpr int ChosenResult = 99;

// Each step number goes to the SQL monitor; the last one listed shows how far an open got.
void trace(const char* Step)
{
    SQLMonitorAdd(QStringLiteral("FCSR_") + QLatin1String(Step) + QStringLiteral("  "), false);
}

bool isListForm(const TRoutedForm* Routed)
{
    return Routed && (Routed->RoutedFormKind() == TRoutedFormKind::ListForm ||
                      Routed->RoutedFormKind() == TRoutedFormKind::OlderList);
}

TDDSet* listDataSetOf(TRoutedForm* Routed)
{
    // Null stands for "not a list" as well as for a list without a data set, so callers need just
    // one test.
    return isListForm(Routed) ? Routed->ListDataSet() : nullptr;
}

// The page control "PC" of a window shows page Index.
bool showPage(QWidget* Form, int Index)
{
    // "PC" may be a tab widget or a stacked widget, so both casts are tried and at most one
    // matches. The result tells only whether a child of that name exists.
    QWidget* pc = Form->findChild<QWidget*>(QStringLiteral("PC"));
    if (auto* tabs = qobject_cast<QTabWidget*>(pc)) tabs->setCurrentIndex(Index);
    if (auto* stack = qobject_cast<QStackedWidget*>(pc)) stack->setCurrentIndex(Index);
    return pc != nullptr;
}

// Closes the list, drops its command text and opens it again; a table
// missing columns gets them and the open goes on.
void reopenList(TDDSet& DataSet)
{
    DataSet.close();
    // Without command text the list goes back to the SELECT built from its settings, as in
    // ListCommandText. eNotClrCT keeps a text that must survive the reopen.
    if (!DataSet.eNotClrCT) DataSet.setSql({});
    try {
        DataSet.open();
    } catch (const std::exception&) {
        // Any standard exception from the first open leads here, not just a missing column. The
        // second open is not guarded, so if the table work did not help, its error reaches the
        // caller.
        CreateTableFromDataSet(DataSet);
        if (!DataSet.isActive()) DataSet.open();
    }
}

bool isEditable(const TDDSet& DataSet)
{
    return DataSet.eAllowedUpdateKinds.testFlag(ukModify) && !DataSet.isEmpty();
}

void freeQuietly(QWidget* Form)
{
    try {
        DestroyForm(Form);
    } catch (...) {
        // An old instance that fails to go is left to the event loop.
    }
}

int showModal(QWidget* Form)
{
    // A form that is not a QDialog is not run and gives 0, the same value as a rejected dialog.
    auto* dialog = qobject_cast<QDialog*>(Form);
    return dialog ? dialog->exec() : 0;
}

void bringForward(QWidget* Form)
{
    // show() alone would leave a minimized window minimized, hence showNormal() for that case.
    if (Form->isMinimized())
        Form->showNormal();
    else
        Form->show();
    Form->raise();
}

// Step 2: an open window of the name comes forward with the new filter.
void reuseWindow(QWidget* Form, int Mode, const QString& Filter)
{
    TRoutedForm* routed = RoutedFormOf(Form);
    if (TDDSet* list = listDataSetOf(routed)) {
        // The same filter again causes no reopen, so the list keeps its rows and its current
        // record.
        if (list->eFilter != Filter) {
            list->eFilter = Filter;
            reopenList(*list);
        }
        if (Mode == 1 && list->isActive() && isEditable(*list)) list->edit();
    }
    bringForward(Form);
    SelectFormTab(Form);
}

TFormOpenPurpose openPurpose(QWidget* Form, const TRoutedForm* Routed, int Mode)
{
    // The company login is never checked; the database selection only before a user has logged in.
    if (Form->inherits("TFLogin2")) return TFormOpenPurpose::CompanyLogin;
    if (Form->inherits("TFDYSec") && !(FSDM && !FSDM->User.isEmpty())) return TFormOpenPurpose::CompanyLogin;
    // Modes -1 and 1 both count as changing; only mode 0 asks for the plain list right.
    if (isListForm(Routed))
        return Mode != 0 ? TFormOpenPurpose::ListFormToChange : TFormOpenPurpose::ListFormToList;
    return TFormOpenPurpose::OtherForm;
}

// "A=1" and "B=2" give "A=1 AND B=2". No brackets are added, so a part containing OR must bring
// its own.
QString joined(const QString& Filter, const QString& More)
{
    return Filter.isEmpty() ? More : Filter + QStringLiteral(" AND ") + More;
}

// The arguments of one OpenForm call, with the class name already turned into the window name.
struct OpenRequest
{
    QString Name;
    int Mode;
    bool Modal;
    QString Filter;
};

// Step 10: the open right was granted. False when the window is not shown.
int openAllowed(QWidget* Form, const OpenRequest& Request, bool ModalRun, bool& Shown)
{
    TRoutedForm* routed = RoutedFormOf(Form);
    TDDSet* list = listDataSetOf(routed);
    SelectedRecordKey.clear();
    trace("13");
    if (!list) {
        AddFormCaptionToUsersCfg(Form->windowTitle());
        trace("14");
    } else if (Request.Mode == -1) {
        // "1=0" matches no row, so the list opens empty and the insert starts without loading
        // records.
        list->eFilter = QStringLiteral("1=0");
        reopenList(*list);
        list->insert();
        trace("15");
    } else if (Request.Mode == 1) {
        // Mode 1 replaces the whole filter, while mode 0 further down only adds to it.
        list->eFilter = Request.Filter;
        reopenList(*list);
        trace("16");
        if (list->isActive() && isEditable(*list)) list->edit();
        // Nothing matched: the user sees the statement that was run, and Shown = false tells
        // OpenForm to free a non-modal window.
        if (list->isEmpty()) {
            trace("17");
            ShowWarning(QStringLiteral("Aradığınız kayıt bulunmadı ! (") + ListCommandText(*list) +
                        QLatin1Char(')'));
            Shown = false;
            return 0;
        }
    } else if (!Request.Filter.isEmpty()) {
        // Mode 0 narrows the filter the form came with. An active list is closed before the change
        // and is not opened again here; with an empty Filter the list is left untouched.
        if (list->isActive()) list->close();
        list->eFilter = joined(list->eFilter, Request.Filter);
        trace("18");
    }
    trace("19");
    Shown = true;
    // A modal run returns from here, so only non-modal windows get a tab.
    if (ModalRun) {
        trace("20");
        return showModal(Form);
    }
    Form->show();
    trace("21");
    AddFormTab(Form->windowTitle(), Form);
    return 0;
}

} // namespace

QString ListCommandText(const TDDSet& DataSet)
{
    if (!DataSet.sql().isEmpty()) return DataSet.sql();
    // A data set without a connection has no dialect of its own, so the SQL Server one is used for
    // the text.
    return DDSetSelectText(DataSet, DataSet.connection() ? DataSet.connection()->dialect()
                                                         : db::SqlDialect::sqlServer());
}

QString RoutedFormName(const QString& FormClass)
{
    return FormClass.mid(1).toUpper();
}

int OpenForm(const QString& FormClass, QWidget*& Form, int Mode, QWidget* Sender, bool Modal,
             const QString& Filter)
{
    trace("1");
    const OpenRequest request{RoutedFormName(FormClass), Mode, Modal, Filter};
    const bool modalRun = Modal || !MDIMode;
    trace("2");
    if (!modalRun) {
        EnsureFormTabBar();
        trace("3");
        // A window already open takes only Mode and Filter from this call; Sender is not handed
        // over again.
        if (QWidget* open = FindApplicationWindow(request.Name)) {
            Form = open;
            trace("4");
            reuseWindow(open, Mode, Filter);
            return 0;
        }
    } else if (QWidget* old = FindApplicationWindow(request.Name)) {
        trace("5");
        // A modal run starts with a fresh instance, so an older window of the same name is freed
        // instead of reused.
        freeQuietly(old);
        Form = nullptr;
    }
    trace("6");
    // This finds a window only if the old one outlived freeQuietly. It is then hidden and taken
    // over, so that no second window gets the same name.
    QWidget* form = FindApplicationWindow(request.Name);
    if (form)
        form->hide();
    else
        form = CreateRegisteredForm(FormClass);
    // Later calls find the window by this name through FindApplicationWindow, so it must match
    // RoutedFormName.
    form->setObjectName(request.Name);
    Form = form;
    // The pointer turns null if the form is deleted during its modal run; it is tested before the
    // form is touched again.
    QPointer<QWidget> alive(form);
    trace("7");

    TRoutedForm* routed = RoutedFormOf(form);
    if (routed) {
        // Only a ListForm gets the original filter, and ListForm and Dialog get the routed one. An
        // OlderList gets neither here, just the sender.
        if (routed->RoutedFormKind() == TRoutedFormKind::ListForm) routed->SetOrgEFilter(Filter);
        if (routed->RoutedFormKind() == TRoutedFormKind::ListForm ||
            routed->RoutedFormKind() == TRoutedFormKind::Dialog)
            routed->SetFCSRFilitre(Filter);
        routed->SetFCSRSender(Sender);
    }
    trace("8");
    // UserBranchId "5" gives " (SUBEID=05 OR SUBEID IS NULL OR SUBEID=0) ", so rows without a
    // branch stay included. The brackets let the text be joined to other conditions with AND.
    BranchFilter = UserBranchId.isEmpty() ? QStringLiteral(" 1=1 ")
                                          : QStringLiteral(" (SUBEID=0") + UserBranchId +
                                                QStringLiteral(" OR SUBEID IS NULL OR SUBEID=0) ");
    trace("8.1");
    // Modes -1 and 1 both start on page 1, mode 0 on page 0.
    if (isListForm(routed) && form->findChild<QWidget*>(QStringLiteral("PC"))) routed->SetAP(std::abs(Mode));
    trace("9");
    // A list is told how it will really run, a dialog only what the caller asked for. Outside MDI
    // mode a dialog opened with Modal false is therefore told false although it runs modally.
    if (isListForm(routed))
        routed->SetModal(modalRun);
    else if (routed && routed->RoutedFormKind() == TRoutedFormKind::Dialog)
        routed->SetModal(Modal);
    trace("10");

    // The caption is the key for the right check, so the form must have its title once it is
    // created. The copy is also still needed after the form is freed.
    const QString caption = form->windowTitle();
    const bool allowed = MayOpenForm(openPurpose(form, routed, Mode), caption);
    trace("11");
    TDDSet* list = listDataSetOf(routed);
    // Saved before openAllowed changes the filter, and put back after a modal run.
    const QString rememberedFilter = list ? list->eFilter : QString();
    int result = 0;
    if (allowed) {
        trace("12");
        bool shown = false;
        result = openAllowed(form, request, modalRun, shown);
        // A window that was not shown goes at once, so the next open does not reuse it unseen.
        if (!shown && !modalRun) {
            freeQuietly(form);
            Form = nullptr;
        }
        trace("22");
    } else {
        trace("23");
        const QString message = FormOpenRefusalMessage(caption);
        // The refused window goes before the message appears, and Form is cleared so the caller
        // holds no dead pointer.
        freeQuietly(form);
        Form = nullptr;
        trace("24");
        ShowMsg(message);
        trace("25");
        return 0;
    }
    trace("26");
    if (modalRun) {
        if (alive) {
            if (TDDSet* stillList = listDataSetOf(RoutedFormOf(alive))) stillList->eFilter = rememberedFilter;
        }
        trace("27");
        // The window is looked up by name again because the form may have freed itself while it
        // ran. One already being destroyed is left alone, so it is not freed twice.
        QWidget* named = FindApplicationWindow(request.Name);
        const TRoutedForm* namedRouted = named ? RoutedFormOf(named) : nullptr;
        if (named && !(namedRouted && namedRouted->IsBeingDestroyed())) freeQuietly(named);
        Form = nullptr;
        trace("28");
    }
    trace("29");
    return result;
}

int ShowSelectForm(const QString& FormClass, QWidget*& Form, const QString& Filter)
{
    QWidget* form = CreateRegisteredForm(FormClass);
    Form = form;
    TRoutedForm* routed = RoutedFormOf(form);
    if (routed && routed->RoutedFormKind() == TRoutedFormKind::ListForm) {
        routed->SetFCSRFilitre(Filter);
        routed->SetModal(true);
    }
    if (isListForm(routed)) {
        // Both list kinds are put in selection mode and start on page 0, whereas the filter and
        // modal flag above go to a ListForm only.
        routed->SetSecModu(true);
        routed->SetAP(0);
        showPage(form, 0);
    }
    const QString caption = form->windowTitle();
    // A window that is not a list needs the edit right, whatever the module.
    const bool allowed = isListForm(routed)
                             ? MayOpenForm(TFormOpenPurpose::ForSelection, caption)
                             : !RightsActive || HasEditRight(FSDM ? FSDM->UserG : QString(), caption);
    // An empty filter becomes a condition that is true for every row, so it can be joined like any
    // other.
    const QString filter = Filter.isEmpty() ? QStringLiteral(" 1=1 ") : Filter;
    int result = 0;
    if (allowed) {
        SelectedRecordKey.clear();
        if (TDDSet* list = listDataSetOf(routed))
            list->eFilter = joined(list->eFilter, filter);
        else
            AddFormCaptionToUsersCfg(caption);
        result = showModal(form);
        // RecordChosen has to be read before DestroyForm below; a choice overrides whatever the
        // dialog returned.
        if (isListForm(routed) && routed->RecordChosen()) result = ChosenResult;
    } else {
        ShowMsg(FormOpenRefusalMessage(caption, true));
    }
    DestroyForm(form);
    Form = nullptr;
    return result;
}

int ShowFormWithRight(const QString& FormClass, QWidget*& Form, int PageIndex, QWidget* Sender)
{
    QWidget* form = CreateRegisteredForm(FormClass);
    Form = form;
    showPage(form, PageIndex);
    TRoutedForm* routed = RoutedFormOf(form);
    const QString caption = form->windowTitle();
    bool allowed = true;
    // The right is asked only while rights are active, for a routed form other than "FLogin". Page
    // 0 needs the list right, any other page the edit right.
    if (RightsActive && routed && form->objectName() != QLatin1String("FLogin")) {
        const QString user = FSDM ? FSDM->UserG : QString();
        allowed = PageIndex != 0 ? HasEditRight(user, caption) : HasListRight(user, caption);
    }
    // Without a Sender the form keeps the value it already has.
    if (Sender && routed) routed->SetFCSRSender(Sender);
    int result = 0;
    if (allowed)
        result = showModal(form);
    else
        ShowMsg(FormOpenRefusalMessage(caption, true));
    DestroyForm(form);
    Form = nullptr;
    return result;
}

void ShowNavForm(const QObject* Sender)
{
    if (!Sender) return;
    // "xxxxFSTDDEV" looks for the window "FSTDDEV". A name of four characters or fewer leaves
    // nothing, and the call ends.
    const QString name = Sender->objectName().mid(4, 100);
    if (name.isEmpty()) return;
    if (QWidget* form = FindApplicationWindow(name)) {
        bringForward(form);
        form->activateWindow();
    }
}

void CreateFormShortcut(QAction* BarItem)
{
    if (!BarItem) return;
    const QString text = ReadConfig(
        QStringLiteral("Sistem"),
        QStringLiteral("Standart Form ") + BarItem->text() + QStringLiteral(" Kısayolu"), QString());
    if (text.isEmpty()) return;
    // PortableText reads key names such as "Ctrl+F5" the same way whatever the interface language.
    BarItem->setShortcut(QKeySequence::fromString(text, QKeySequence::PortableText));
    // The text is added to the present hint, so a second call for the same item would add it
    // again.
    BarItem->setToolTip(BarItem->toolTip() + QStringLiteral(" (") + text + QLatin1Char(')'));
}

bool dxSkinCSkinForm(const QString& FormClassName)
{
    // Two classes are left out by exact name, and every class starting with "Tfrx" by prefix; the
    // comparison is case-sensitive.
    return FormClassName != QLatin1String("TFKrvBloke") && !FormClassName.startsWith(QLatin1String("Tfrx")) &&
           FormClassName != QLatin1String("TFGirisCikis");
}

void FormBoyutlariniKaydet(QWidget* Form)
{
    if (!Form || !FSDM) return;
    TDDSet& formlar = *FSDM->TFORMLAR;
    if (!formlar.isActive()) formlar.open();
    // The name comes from Qt's meta-object, so a class without Q_OBJECT is saved under its base
    // class's name.
    const QString className = QString::fromLatin1(Form->metaObject()->className());
    // An existing row is changed; otherwise a new one is added with its key set first. This keeps
    // one row per class, whatever the case of the stored name.
    if (formlar.locate(QStringLiteral("FORMADI"), {className}, db::LocateOption::CaseInsensitive)) {
        formlar.edit();
    } else {
        formlar.append();
        formlar.fieldByName(QStringLiteral("FORMADI")).setAsString(className);
    }
    // Maximized is tested first, so a window that is both maximized and minimized is stored as 2.
    const int state = Form->isMaximized() ? 2 : Form->isMinimized() ? 1 : 0;
    // geometry() leaves out the title bar and borders, so the stored values describe the inner
    // area.
    const QRect frame = Form->geometry();
    formlar.fieldByName(QStringLiteral("WSTATE")).setAsInteger(state);
    formlar.fieldByName(QStringLiteral("WIDTH")).setAsInteger(frame.width());
    formlar.fieldByName(QStringLiteral("HEIGHT")).setAsInteger(frame.height());
    formlar.fieldByName(QStringLiteral("FLEFT")).setAsInteger(frame.left());
    formlar.fieldByName(QStringLiteral("FTOP")).setAsInteger(frame.top());
    formlar.post();
}
