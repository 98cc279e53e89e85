#include "WindowCases.h"

#include "core/ProgramGlobals.h"
#include "core/security/Rights.h"
#include "core/windows/FormClasses.h"
#include "core/windows/FormRouter.h"
#include "platform/ui/Application.h"
#include "forms/calendar/UserTakvimAlertDlg.h"
#include "forms/calendar/UserTakvimDlg.h"
#include "forms/calendar/YerRezervasyonEdit.h"
#include "platform/scheduler/Reminders.h"
#include "platform/scheduler/SchedulerEvent.h"
#include "platform/scheduler/SchedulerStorage.h"
#include "support/FrontOfficeTables.h"

#include <QDateTime>

namespace windowcases {

void PrintTo(const WindowCase& Case, std::ostream* Out)
{
    *Out << Case.ClassName;
}

namespace {

// The staying-guest list reads the front office's guests.
void provideStayingGuests(ProgramFixture& Program)
{
    Program.execute(QString::fromLatin1(testsupport::StayingGuestsTable));
    Program.execute(QStringLiteral("INSERT INTO QFO4_REZKISI (REZKISIID, DURUM, ODANO, ADI) VALUES "
                                   "(1, 'I', '305', 'Zeynep Ak'), (2, 'I', '102', 'Ali Veli')"));
}

// The calendar's windows, made by the scheduler when an event is edited or a
// reminder is due: over a storage of one event reminding now.
struct CalendarOfOneEvent
{
    CalendarOfOneEvent()
    {
        scheduler::Event event = storage.createEvent();
        event.subject = QStringLiteral("Toplantı");
        event.location = QStringLiteral("Salon");
        event.start = QDateTime::currentDateTime().addSecs(-14 * 60);
        event.finish = event.start.addSecs(3600);
        event.reminder = true;
        storage.postEvent(event);
        reminders.refresh(QDateTime::currentDateTime());
    }
    scheduler::SchedulerStorage storage;
    scheduler::Reminders reminders{storage};
    scheduler::Event edited;
};

CalendarOfOneEvent& calendar()
{
    static CalendarOfOneEvent one;
    return one;
}

template <class T> QWidget* openEventEditor()
{
    auto* editor = new T(calendar().edited);
    editor->create();
    editor->show();
    return editor;
}

QWidget* openReminders()
{
    auto* window = new TFUserTakvimAlertDlg(calendar().reminders);
    window->show();
    return window;
}

} // namespace

const std::vector<WindowCase>& EveryWindow()
{
    static const std::vector<WindowCase> windows = {
        {"TFBekle"},
        {.ClassName = "TFUserTakvimDlg", .Open = openEventEditor<TFUserTakvimDlg>},
        {.ClassName = "TFUserTakvimAlertDlg", .Open = openReminders},
        {.ClassName = "TFYerRezervasyonEdit", .Open = openEventEditor<TFYerRezervasyonEdit>},
        {"TFBelge"},
        {"TFBilgiSor"},
        {"TFCikti"},
        {"TFConfig"},
        {"TFConfirmMsgForm"},
        {"TFDosCikti"},
        {"TFDYSec"},
        // No report chosen: the report file is not found.
        {.ClassName = "TFFilitre", .Message = "Rapor Dosyasi Bulunamadi"},
        {"TFFormList"},
        {"TFGrafik"},
        {"TFHelp"},
        {"TFKolonD"},
        {.ClassName = "TFKONAKLAYANMISAFIR", .Prepare = provideStayingGuests},
        {"TFLangDict"},
        {"TFLCSecim"},
        {"TFLCTuru"},
        {"TFLog"},
        // Its cancel asks before the run ends ("No" keeps it); its close ends the run.
        {.ClassName = "TFLogin2", .Answers = "N", .EndsRun = true},
        {"TFManual"},
        {"TFPrnSetup"},
        {"TFRakamGir"},
        {"TFRaporTas"},
        {"TFRehber"},
        {"TFReportingToolMain"},
        {"TFReportUserRights"},
        {"TFRPFSec"},
        {"TFRSor"},
        {"TFSabitler"},
        {"TFSendSMS"},
        {"TFSifreD"},
        {"TFSifreGir"},
        {"TFSIRKETLER"},
        // The bare older list form has no table of its own.
        {.ClassName = "TFStdAdo", .Message = "no such table"},
        {"TFStdBelge"},
        {"TFStdBelgeTara"},
        {"TFStdFtp"},
        {"TFYetkiTDev"},
        {"TFYTLCevir"},
    };
    return windows;
}

std::string caseName(const testing::TestParamInfo<WindowCase>& Info)
{
    return std::string(Info.param.ClassName);
}

void WindowCaseTest::SetUp()
{
    ui::setTerminateHook([this] { ++terminations; });
    program.start();
    MDIMode = true;
    RightsActive = false; // no user has logged in: every window may open
    if (GetParam().Prepare) GetParam().Prepare(program);
    program.ui->clearRecord();
}

void WindowCaseTest::TearDown()
{
    MDIMode = false;
    ui::setTerminateHook({});
    ui::resetTermination();
}

OpenedWindow::OpenedWindow(const WindowCase& Case)
{
    QWidget* opened = nullptr;
    try {
        if (Case.Open)
            opened = Case.Open();
        else
            OpenForm(QString::fromLatin1(Case.ClassName), opened);
    } catch (const std::exception& e) {
        m_failure = std::string("threw: ") + e.what();
        return;
    }
    m_form = opened;
    if (!m_form) m_failure = "the router did not open it";
}

OpenedWindow::~OpenedWindow()
{
    if (m_form) DestroyForm(m_form);
    testsupport::flushDeferredDeletes();
}

} // namespace windowcases
