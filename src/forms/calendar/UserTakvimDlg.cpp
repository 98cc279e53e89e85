/*
 * Adds a firm and a project to the scheduler's event editor and keeps the two consistent. Choosing
 * a project sets its firm, choosing another firm clears the project, and the project drop-down
 * lists only the chosen firm's projects. The constructor builds and binds the boxes, create()
 * opens the lists and applies the one-time presets, and loading and saving move the two ids
 * between the boxes and the event's custom fields. The datasets belong to the shared front-office
 * module, so their filter and current record are shared state as well. Without that module the
 * boxes are disabled but still carry the event's ids.
 */
#include "forms/calendar/UserTakvimDlg.h"

#include "core/DMON.h"
#include "core/data/DDSet.h"
#include "core/data/SDM.h"
#include "forms/calendar/LookupComboBox.h"
#include "forms/calendar/UserTakvimAlertDlg.h"
#include "platform/db/DbError.h"
#include "platform/scheduler/SchedulerClasses.h"
#include "platform/stop/SilentAbort.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/UiServices.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Dynamic property on txtProje, used as a guard: it is 1 while a project change is setting the
// firm, and 0 otherwise.
const char* const TagProperty = "tag";

QString errorText(const std::exception& Error)
{
    if (const auto* dbError = dynamic_cast<const db::DbError*>(&Error)) return dbError->text();
    return QString::fromUtf8(Error.what());
}

// The id of a custom field's text; -1 when it is empty or not a number.
int idOf(const QVariant& Value)
{
    // For example " 12 " gives 12, while "" and "12a" give -1. Callers take any negative result as
    // no project.
    bool ok = false;
    const int id = Value.toString().trimmed().toInt(&ok);
    return ok ? id : -1;
}

} // namespace

TFUserTakvimDlg::TFUserTakvimDlg(scheduler::Event& Event, QWidget* Owner)
    : scheduler::EventEditor(Event, Owner)
{
    setObjectName(QStringLiteral("FUserTakvimDlg"));
    setWindowTitle(QStringLiteral("FUserTakvimDlg"));
    BuildTopPanel();
    BindLookupLists();
    resize(514, 455);
}

void TFUserTakvimDlg::BuildTopPanel()
{
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(54);
    Bevel9 = new QFrame(Panel2);
    Bevel9->setObjectName(QStringLiteral("Bevel9"));
    Bevel9->setFrameShape(QFrame::HLine);
    Bevel9->setGeometry(0, 0, 514, 2);
    auto* grid = new QGridLayout(Panel2);
    // Room on the right for the done button.
    grid->setContentsMargins(8, 4, 136, 2);
    grid->setVerticalSpacing(2);
    Label1 = new QLabel(QStringLiteral("Firma :"), Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Proje :"), Panel2);
    Label2->setObjectName(QStringLiteral("Label2"));
    txtFirma = new LookupComboBox(Panel2);
    txtFirma->setObjectName(QStringLiteral("txtFirma"));
    txtProje = new LookupComboBox(Panel2);
    txtProje->setObjectName(QStringLiteral("txtProje"));
    txtProje->setProperty(TagProperty, 0);
    for (LookupComboBox* box : {txtFirma, txtProje})
        box->setFixedWidth(368);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(txtFirma, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(txtProje, 1, 1);
    mainLayout()->insertWidget(0, Panel2);

    // On the form itself, over the top area's right end.
    cxButton1 = new QPushButton(QStringLiteral("Yaptım"), this);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton1->setAutoDefault(false);
    PlaceDoneButton();
    cxButton1->raise();
    connect(cxButton1, &QPushButton::clicked, this, ui::guarded([this] { cxButton1Click(); }));
}

// 120 x 25 at the top area's right end (wider when its caption needs it).
void TFUserTakvimDlg::PlaceDoneButton()
{
    // With a form 514 wide and a caption that fits in 120, x is 514 - 120 - 8 = 386, so 8 pixels
    // stay free on the right.
    const int width = qMax(120, cxButton1->sizeHint().width());
    cxButton1->setGeometry(this->width() - width - 8, 15, width, 25);
}

void TFUserTakvimDlg::resizeEvent(QResizeEvent* Event)
{
    scheduler::EventEditor::resizeEvent(Event);
    // No layout manages the button, so it has to be placed again whenever the width changes.
    PlaceDoneButton();
}

void TFUserTakvimDlg::BindLookupLists()
{
    if (!FDMON) {
        // No front-office module: the firm and project stay as the event holds them.
        txtFirma->setEnabled(false);
        txtProje->setEnabled(false);
        return;
    }
    txtFirma->setListSource(FDMON->dsAcenta, QStringLiteral("ACENTAID"), {QStringLiteral("UNVANI")});
    txtProje->setListSource(FDMON->dsSTSTAKIP, QStringLiteral("STAKIPID"),
                            {QStringLiteral("PROJEADI"), QStringLiteral("BTARIH")}, true);
    connect(txtFirma, &LookupComboBox::editValueChanged, this,
            ui::guarded(this, &TFUserTakvimDlg::txtFirmaPropertiesEditValueChanged));
    connect(txtProje, &LookupComboBox::editValueChanged, this,
            ui::guarded(this, &TFUserTakvimDlg::txtProjePropertiesEditValueChanged));
    // The hook runs before the combo reads its rows again, so the filter it sets already applies
    // to the list that drops down.
    txtProje->onInitPopup = [this] { txtProjePropertiesInitPopup(); };
}

void TFUserTakvimDlg::create()
{
    // The lists are opened before the preselection below, because FirmOfProject() finds no firm in
    // a closed dataset. A failed open is reported and the editor still comes up, with whatever
    // rows could be read.
    if (FDMON) {
        try {
            for (TDDSet* list : {FDMON->tAcenta.get(), FDMON->TSTSTAKIP.get()})
                if (!list->isActive()) list->open();
            // The drop-down filters the projects again each time it opens.
            FDMON->TSTSTAKIP->setFiltered(false);
        } catch (const stop::SilentAbort&) {
            // The stop box has said why.
        } catch (const std::exception& Error) {
            ShowLoadError(errorText(Error));
        }
        txtFirma->refill();
        txtProje->refill();
    }
    scheduler::EventEditor::create();
    ApplyPreselection();
    AssignUserDefaults();
}

void TFUserTakvimDlg::ApplyPreselection()
{
    // The presets are globals meant for one editor; taking them resets them to -1, so the next
    // editor starts without them.
    const int firm = std::exchange(FirmaIdToSet, -1);
    const int project = std::exchange(ProjeIdToSet, -1);
    // The firm goes first, because a change of firm clears the project. In the other order the
    // preset project would be lost.
    if (firm >= 0) txtFirma->setEditValue(firm);
    if (project >= 0) txtProje->setEditValue(project);
}

void TFUserTakvimDlg::AssignUserDefaults()
{
    // The flag is taken before isNew() is tested, so it is used up even when an existing event is
    // opened.
    if (!std::exchange(AssignUserResource, false) || !isNew()) return;
    const QString user = FSDM ? FSDM->UserName : QString();
    bool ticked = false;
    for (int i = 0; i < cbResources->count(); ++i) {
        QListWidgetItem* item = cbResources->item(i);
        // Only the first resource with the user's name is ticked; later ones of the same name and
        // all others are unticked.
        const bool mine = !ticked && item->text() == user;
        ticked = ticked || mine;
        item->setCheckState(mine ? Qt::Checked : Qt::Unchecked);
    }
    setChanged(cbResources);
    const QDateTime now = scheduler::currentWallClock();
    event().start = now;
    // The default span is one day: opened at 10:00, the event ends at 10:00 the next day.
    event().finish = now.addDays(1);
    showTimes(event().start, event().finish);
}

QVariant TFUserTakvimDlg::FirmOfProject(const QVariant& ProjectId) const
{
    if (!FDMON || ProjectId.isNull() || !FDMON->TSTSTAKIP->isActive()) return {};
    TDDSet& projects = *FDMON->TSTSTAKIP;
    // locate() moves the shared dataset's current record, although this method is const.
    if (!projects.locate(QStringLiteral("STAKIPID"), {ProjectId})) return {};
    // The key of the record found is compared once more as text, and a record with another key
    // counts as not found.
    if (projects.fieldByName(QStringLiteral("STAKIPID")).asString() != ProjectId.toString()) return {};
    return projects.fieldByName(QStringLiteral("FIRMAID")).value();
}

void TFUserTakvimDlg::loadEventValuesIntoControls()
{
    scheduler::EventEditor::loadEventValuesIntoControls();
    try {
        const int project = idOf(event().customField(QStringLiteral("ProjeId")));
        const QVariant eventFirm = event().customField(QStringLiteral("FirmaId"));
        if (project < 0) {
            txtFirma->setEditValue(eventFirm);
            return;
        }
        // An unknown project keeps the event's firm.
        const QVariant firm = FirmOfProject(project);
        // The firm is set before the project, since its change handler clears the project. The
        // project's own firm wins over the firm stored with the event.
        txtFirma->setEditValue(firm.isNull() ? eventFirm : firm);
        txtProje->setEditValue(project);
    } catch (const stop::SilentAbort&) {
        // The stop box has said why.
    } catch (const std::exception& Error) {
        ShowLoadError(errorText(Error));
    }
}

void TFUserTakvimDlg::saveEventValuesFromControls(scheduler::Event& Target)
{
    // The base save stands outside the try block, so its errors reach the caller; only failures in
    // storing the two ids end in the message below.
    scheduler::EventEditor::saveEventValuesFromControls(Target);
    try {
        // A cleared box has a null edit value, so null is what the custom field receives.
        Target.setCustomField(QStringLiteral("FirmaId"), txtFirma->editValue());
        Target.setCustomField(QStringLiteral("ProjeId"), txtProje->editValue());
        setModified(true);
    } catch (const stop::SilentAbort&) {
        // The stop box has said why.
    } catch (const std::exception& Error) {
        ShowLoadError(errorText(Error));
    }
}

void TFUserTakvimDlg::ShowLoadError(const QString& Error)
{
    ui::uiServices().message(ui::MessageKind::Information, QStringLiteral("Can't load data\r\n") + Error);
}

void TFUserTakvimDlg::showStep()
{
    scheduler::EventEditor::showStep();
    FormShow();
}

void TFUserTakvimDlg::FormShow()
{
    if (FDMON) {
        FDMON->tAcenta->CloseOpen();
        FDMON->TSTSTAKIP->CloseOpen();
        // The boxes hold copies of the rows, so they are filled again after the reopening. The
        // edit values stay and no change handler runs.
        txtFirma->refill();
        txtProje->refill();
    }
    gbResource->setVisible(true);
    gbTaskComplete->setVisible(true);
    cbResources->setEnabled(!ResourcesLocked);
}

void TFUserTakvimDlg::cxButton1Click()
{
    // Only the box is set here; this handler does not write the event itself.
    seTaskComplete->setValue(100);
}

void TFUserTakvimDlg::txtFirmaPropertiesEditValueChanged()
{
    // A firm set by the user or by code drops the project, which may belong to another firm. While
    // the tag is 1 the firm comes from the project itself, so the project is kept.
    if (txtProje->property(TagProperty).toInt() != 1) txtProje->setEditValue({});
}

void TFUserTakvimDlg::txtProjePropertiesEditValueChanged()
{
    // Say project 12 belongs to firm 3: the tag becomes 1, the firm box is set to 3, its handler
    // sees the tag and keeps project 12, and the tag returns to 0.
    txtProje->setProperty(TagProperty, 1);
    const QVariant firm = FirmOfProject(txtProje->editValue());
    // A cleared or unknown project has no firm to give, so the chosen firm stays.
    if (!firm.isNull()) txtFirma->setEditValue(firm);
    txtProje->setProperty(TagProperty, 0);
}

void TFUserTakvimDlg::txtProjePropertiesInitPopup()
{
    if (!FDMON) return;
    TDDSet& projects = *FDMON->TSTSTAKIP;
    bool isNumber = false;
    const qlonglong firm = txtFirma->editValue().toLongLong(&isNumber);
    // The firm has to be a number and have a row in the list. Firm 3 gives the filter "FIRMAID =
    // 3"; with no firm, or one that shows no text, all projects are offered.
    if (!txtFirma->displayText().isEmpty() && isNumber) {
        projects.setFilterText(QStringLiteral("FIRMAID = ") + QString::number(firm));
        projects.setFiltered(true);
    } else {
        projects.setFiltered(false);
    }
}

void RegisterUserTakvimDlg()
{
    scheduler::setEventEditorClass<TFUserTakvimDlg>(QStringLiteral("TFUserTakvimDlg"));
    scheduler::setReminderWindowClass<TFUserTakvimAlertDlg>(QStringLiteral("TFUserTakvimAlertDlg"));
}
