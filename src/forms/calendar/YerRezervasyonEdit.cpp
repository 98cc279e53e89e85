/*
 * Turns the scheduler's event editor into a booking form for places, with the guest in the subject
 * and the room number in the location. For a new booking, loading works out the proposed finish
 * and showing the form writes it into the end boxes. The guest button opens the guest list with
 * the global FYerRezervasyonEdit pointing at this editor, and the choice comes back through
 * TakeGuest(). On saving, acceptEventValues() looks through the storage for a booking that shares
 * a place and overlaps in time, and lets the user decide.
 */
#include "forms/calendar/YerRezervasyonEdit.h"

#include "core/data/ConfigInteger.h"
#include "core/desktop/FormRouter.h"
#include "core/messages/MessageDialogs.h"
#include "forms/base/FormFactory.h"
#include "forms/calendar/KonaklayanMisafir.h"
#include "platform/scheduler/SchedulerClasses.h"
#include "platform/scheduler/SchedulerStorage.h"
#include "platform/ui/GuardedHandler.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

const int DefaultPeriod = 45;

QLabel* newLabel(QWidget* Parent, const char* Name, const char* Text)
{
    auto* label = new QLabel(QString::fromUtf8(Text), Parent);
    label->setObjectName(QLatin1String(Name));
    return label;
}

QString timesText(const scheduler::Event& Event)
{
    const QString format = QStringLiteral("dd.MM.yyyy HH:mm");
    return Event.start.toString(format) + QStringLiteral(" - ") + Event.finish.toString(format);
}

} // namespace

int DefaultMinutesPeriod()
{
    // The same fallback serves both cases, a missing setting and one that is not a number.
    return ReadConfigIntegerOr(QStringLiteral("Ajanda"), QStringLiteral("Default Minutes Period"),
                               DefaultPeriod, DefaultPeriod);
}

TFYerRezervasyonEdit::TFYerRezervasyonEdit(scheduler::Event& Event, QWidget* Owner)
    : scheduler::EventEditor(Event, Owner)
{
    setObjectName(QStringLiteral("FYerRezervasyonEdit"));
    setWindowTitle(QStringLiteral("Yer Rezervasyon Form"));
    ApplyCaptions();
    AddLabels();
    btnMisafir = new QPushButton(QStringLiteral("&Misafir Seç"), this);
    btnMisafir->setObjectName(QStringLiteral("btnMisafir"));
    // 95 x 23, wider when its caption needs it.
    btnMisafir->setMinimumSize(95, 23);
    // Enter opens the guest list instead of saving, as long as no other button takes it over.
    btnOk->setDefault(false);
    btnMisafir->setDefault(true);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(btnMisafir);
    mainLayout()->insertLayout(0, top);
    connect(btnMisafir, &QPushButton::clicked, this, ui::guarded([this] { btnMisafirClick(); }));
    resize(456, 439);
}

void TFYerRezervasyonEdit::ApplyCaptions()
{
    cbAllDayEvent->setText(QStringLiteral("Tüm gün"));
    btnOk->setText(QStringLiteral("Kaydet"));
    btnCancel->setText(QStringLiteral("Vazgeç"));
    btnDelete->setText(QStringLiteral("&Sil"));
    btnRecurrence->setText(QStringLiteral("&Tekrarla"));
    lbSubject->setText(QStringLiteral("Misafir"));
    lbLocation->setText(QStringLiteral("Grup"));
    lbLabel->setText(QStringLiteral("Etiket"));
    lbStartTime->setText(QStringLiteral("Başlama :"));
    lbEndTime->setText(QStringLiteral("Bitiş :"));
    lbTaskComplete->setText(QStringLiteral("Tamamlandı"));
    lbTaskStatus->setText(QStringLiteral("Durum"));
    lbResource->setText(QStringLiteral("Yerler"));
    for (QLabel* hidden : {lbSubject, lbLocation, lbStartTime, lbEndTime})
        hidden->hide();
}

// The editor's own captions stand where the hidden layout captions were.
void TFYerRezervasyonEdit::AddLabels()
{
    Label1 = newLabel(this, "Label1", "Misafir");
    Label2 = newLabel(this, "Label2", "Oda No");
    Label3 = newLabel(this, "Label3", "Başlama :");
    Label4 = newLabel(this, "Label4", "Bitiş :");
    // The labels take column 0 of the same rows as the captions hidden by ApplyCaptions(), so each
    // stands beside its field.
    fieldsLayout()->addWidget(Label1, SubjectRow, 0);
    fieldsLayout()->addWidget(Label2, LocationRow, 0);
    fieldsLayout()->addWidget(Label3, StartRow, 0);
    fieldsLayout()->addWidget(Label4, EndRow, 0);
    Label5 = newLabel(gbTaskComplete, "Label5", "Tamamlandı");
    Label6 = newLabel(gbTaskComplete, "Label6", "Durum");
    // The task captions of the layout give way to the editor's own.
    auto* task = static_cast<QBoxLayout*>(gbTaskComplete->layout());
    // replaceWidget() hands back the old layout item, which the caller must delete. The old
    // caption widget itself lives on and is hidden below.
    delete task->replaceWidget(lbTaskComplete, Label5);
    delete task->replaceWidget(lbTaskStatus, Label6);
    lbTaskComplete->hide();
    lbTaskStatus->hide();
}

void TFYerRezervasyonEdit::loadEventValuesIntoControls()
{
    scheduler::EventEditor::loadEventValuesIntoControls();
    // An existing event, or a new one without a valid start, keeps its own finish, because FisNew
    // stays false.
    if (!isNew() || !event().start.isValid()) return;
    FisNew = true;
    // The start is read from the boxes, so the base class has to load them first. With 45 minutes,
    // a start at 23:30 gives 00:15 on the next day. The widening to qint64 comes before the
    // multiplication, so a large configured period cannot overflow an int.
    FEnd = startFromBoxes().addSecs(qint64(DefaultMinutesPeriod()) * 60);
}

void TFYerRezervasyonEdit::showStep()
{
    onFormShow();
}

void TFYerRezervasyonEdit::onFormShow()
{
    // FEnd is set only together with FisNew, so without the flag there is no finish to propose.
    if (!FisNew) return;
    // Across midnight the end date moves too.
    deEnd->setDate(FEnd.date());
    teEnd->setTime(FEnd.time());
    setChanged(deEnd);
    setChanged(teEnd);
}

void TFYerRezervasyonEdit::TakeGuest(const QString& Subject, const QString& Location)
{
    // The choice is only noted here; btnMisafirClick() writes it to the boxes once the list has
    // returned.
    FSubject = Subject;
    FLocation = Location;
    FGuestTaken = true;
}

void TFYerRezervasyonEdit::btnMisafirClick()
{
    FYerRezervasyonEdit = this;
    // The guard clears the global on every way out, including an exception, so a list opened later
    // from elsewhere does not find this editor.
    const auto listClosed = qScopeGuard([] { FYerRezervasyonEdit = nullptr; });
    // Reset before each opening; otherwise closing the list without a choice would apply the
    // previous guest again.
    FGuestTaken = false;
    QWidget* list = nullptr;
    // The flag is read right after this call, so the choice must have been made by the time it
    // returns.
    ShowSelectForm(QStringLiteral("TFKONAKLAYANMISAFIR"), list, QString());
    // Only a choice made in the list changes the guest.
    if (!FGuestTaken) return;
    teSubject->setText(FSubject);
    teLocation->setText(FLocation);
    setChanged(teSubject);
    setChanged(teLocation);
    setModified(true);
}

bool TFYerRezervasyonEdit::acceptEventValues(const scheduler::Event& Values)
{
    scheduler::SchedulerStorage* storage = Values.storage;
    // With no storage there are no other bookings to compare with, so the values are accepted.
    if (!storage) return true;
    for (int i = 0; i < storage->eventCount(); ++i) {
        const scheduler::Event& other = storage->eventAt(i);
        // The booking must not clash with its own stored entry. It is recognised by address, or by
        // id once it has been saved; a new one is not compared by id.
        const bool same =
            &other == &event() || (!Values.isNew() && other.id.toString() == Values.id.toString());
        if (same || !Values.sharesResourceWith(other) || !Values.overlaps(other)) continue;
        // The first clash found decides: the user is asked once, the answer is the result, and
        // further clashes are not looked for.
        return Confirm(QStringLiteral("Seçilen yer bu saatlerde dolu: ") + other.subject + QLatin1Char(' ') +
                       timesText(other) + QStringLiteral(". Yine de kaydedilsin mi?"));
    }
    return true;
}

void RegisterYerRezervasyonEdit()
{
    scheduler::setEventEditorClass<TFYerRezervasyonEdit>(QStringLiteral("TFYerRezervasyonEdit"));
    // The name has to stay the same as the one btnMisafirClick() passes to ShowSelectForm().
    RegisterWindowClass<TFKONAKLAYANMISAFIR>(QStringLiteral("TFKONAKLAYANMISAFIR"));
}
