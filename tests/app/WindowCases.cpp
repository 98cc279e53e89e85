#include "WindowCases.h"

#include "core/desktop/FormRouter.h"
#include "core/login/UserLogin.h"
#include "core/security/Rights.h"
#include "core/state/ProgramGlobals.h"
#include "core/windows/FormClasses.h"
#include "forms/calendar/UserTakvimAlertDlg.h"
#include "forms/calendar/UserTakvimDlg.h"
#include "forms/calendar/YerRezervasyonEdit.h"
#include "platform/scheduler/Reminders.h"
#include "platform/scheduler/SchedulerEvent.h"
#include "platform/scheduler/SchedulerStorage.h"
#include "platform/ui/Application.h"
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

// No user typed in yet: a user code the login shows sends the focus on to
// the password when it is left.
void forgetTheLastUser(ProgramFixture&)
{
    LastUserCode.clear();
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
        // The SQL Server page speaks English, and its Select button takes no
        // Tab stop, as the selection was designed.
        {.ClassName = "TFDYSec",
         .EnglishCaptions = {"Select", "Cancel", "SQL Server Name / IP", "SQL User Name", "SQL User Password",
                             "Show DBs", "Name", "Create", "MS SQL Server Params", "Create A New Database"},
         .KeyboardGaps = {"no Tab stop: QPushButton BtnPost",
                          "page MS SQL Server: no Tab stop: QPushButton BtnPost"}},
        // No report chosen: the report file is not found.
        {.ClassName = "TFFilitre", .Message = "Rapor Dosyasi Bulunamadi"},
        // "Class Name" is the record page's own caption of the class column.
        // Not mended: the detail page grows the window past the screen's height.
        {.ClassName = "TFFormList", .EnglishCaptions = {"Class Name"}},
        {"TFGrafik"},
        // The help window's own captions.
        {.ClassName = "TFHelp", .EnglishCaptions = {"Help", "Close", "User Notes", "Manual"}},
        {"TFKolonD"},
        {.ClassName = "TFKONAKLAYANMISAFIR", .Prepare = provideStayingGuests},
        {"TFLangDict"},
        {"TFLCSecim"},
        {"TFLCTuru"},
        {"TFLog"},
        // Its cancel asks before the run ends ("No" keeps it); its close ends the run.
        // On a system that is not Turkish the login speaks English.
        {.ClassName = "TFLogin2",
         .Answers = "N",
         .EndsRun = true,
         .Prepare = forgetTheLastUser,
         .EnglishCaptions = {"Ok", "Cancel"}},
        {"TFManual"},
        {"TFPrnSetup"},
        // The number pad's keys are speed buttons, pressed by mouse or by the
        // number keys in the amount: the amount is the one Tab stop.
        {.ClassName = "TFRakamGir",
         .KeyboardGaps = {"no Tab stop: QPushButton Btn1", "no Tab stop: QPushButton Btn2",
                          "no Tab stop: QPushButton Btn3", "no Tab stop: QPushButton Btn4",
                          "no Tab stop: QPushButton Btn5", "no Tab stop: QPushButton Btn6",
                          "no Tab stop: QPushButton Btn7", "no Tab stop: QPushButton Btn8",
                          "no Tab stop: QPushButton Btn9", "no Tab stop: QPushButton Btn0",
                          "no Tab stop: QPushButton BtnVirgul", "no Tab stop: QPushButton BtnCE",
                          "no Tab stop: QPushButton BtnCik", "no Tab stop: QPushButton BtnDevam"}},
        {.ClassName = "TFRaporTas", .EnglishCaptions = {"Refresh Columns"}},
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
        // Çevir keeps the focus in the amount the conversion starts from.
        {.ClassName = "TFYTLCevir", .KeyboardGaps = {"no Tab stop: QPushButton BtnCevir"}},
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
