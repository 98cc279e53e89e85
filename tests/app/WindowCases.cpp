#include "WindowCases.h"

#include "ProgramFixture.h"
#include "support/FrontOfficeTables.h"
#include "support/ScriptedUiServices.h"

#include <ostream>

namespace {

// The staying-guest list reads the front office's guests.
void provideStayingGuests(ProgramFixture& Program)
{
    Program.execute(QString::fromLatin1(testsupport::StayingGuestsTable));
    Program.execute(QStringLiteral("INSERT INTO QFO4_REZKISI (REZKISIID, DURUM, ODANO, ADI) VALUES "
                                   "(1, 'I', '305', 'Zeynep Ak'), (2, 'I', '102', 'Ali Veli')"));
}

const WindowCase EveryWindowTable[] = {
    {"TFBekle"},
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

} // namespace

void PrintTo(const WindowCase& Case, std::ostream* Out)
{
    *Out << Case.ClassName;
}

std::span<const WindowCase> EveryWindow()
{
    return EveryWindowTable;
}

void scriptAnswers(testsupport::ScriptedUiServices& Ui, const char* Answers)
{
    for (const char* answer = Answers; *answer; ++answer)
        Ui.answer(*answer == 'Y' ? ui::Answer::Yes : ui::Answer::No);
}
