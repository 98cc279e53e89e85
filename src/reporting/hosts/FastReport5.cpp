/*
 * Creates a new report host for each PrepareForm call and returns it, loaded with record ids, a
 * date range and up to three data sets. The constructor registers the script functions before
 * those fields are filled; this works because the lambdas read them only when a script calls. Ids
 * and dates belong to one host, while the layout state is shared by all hosts of the class. A host
 * whose report has no description deletes itself after its preview closes.
 */
#include "reporting/hosts/FastReport5.h"

#include "core/data/SDM.h"
#include "core/data/SQLHelpers.h"
#include "core/state/ProgramGlobals.h"
#include "forms/translation/LangDict.h"
#include "platform/report/ReportError.h"
#include "platform/report/model/Report.h"
#include "platform/text/DelphiDateTime.h"

#include <QApplication>

namespace {

TTemplateLayoutState& FastReport5Layout()
{
    // Hosts come and go with each report, so the state is kept outside them and lasts until the
    // program ends.
    static TTemplateLayoutState state;
    return state;
}

QVariant DateValue(const QDate& Date)
{
    // A date that was never set is day 0 of the date-time type.
    return Date.isValid() ? QVariant(Date) : QVariant(text::delphiZeroDate());
}

} // namespace

TFFastReport5::TFFastReport5(QWidget* Parent) : TReportHost(QStringLiteral("FFastReport5"), Parent)
{
    RegisterScriptFunctions();
    TranslateForm(this);
}

TFFastReport5* TFFastReport5::PrepareForm(const QStringList& ARecordIds, const QDate& SDTP1,
                                          const QDate& SDTP2, report::DataSet* FtFR1, report::DataSet* FtFR2,
                                          report::DataSet* FtFR3)
{
    auto* host = new TFFastReport5(qApp->activeWindow());
    // Each name belongs to a parameter position, not to a running count: when only FtFR2 is null,
    // frDB and frDB3 are bound and frDB2 is left out.
    if (FtFR1) host->BindDataSet(QStringLiteral("frDB"), FtFR1);
    if (FtFR2) host->BindDataSet(QStringLiteral("frDB2"), FtFR2);
    if (FtFR3) host->BindDataSet(QStringLiteral("frDB3"), FtFR3);
    host->FFilterDate1 = SDTP1;
    host->FFilterDate2 = SDTP2;
    host->FCurrentRecordIds = ARecordIds;
    return host;
}

QVariant TFFastReport5::GetRecordId(int Index) const
{
    // Index counts from 0: with three ids, 0 to 2 are valid and 3 throws. With no ids even 0
    // throws, so a script's plain GetRecordId call fails on such a host.
    if (Index < 0 || Index >= FCurrentRecordIds.size())
        throw report::ExpressionError(QStringLiteral("GetRecordId: %1 sırasında kayıt yok (%2 kayıt)")
                                          .arg(Index)
                                          .arg(FCurrentRecordIds.size()));
    return FCurrentRecordIds.at(Index);
}

void TFFastReport5::RegisterScriptFunctions()
{
    TReportHost::RegisterScriptFunctions();
    const char* recordIdText = "Seçili yada aktif kaydın kayıt numarasını verir.";
    AddScriptFunction(
        QStringLiteral("GetRecordId"), 0, 1,
        [this](const QVariantList& Args) { return GetRecordId(Args.isEmpty() ? 0 : Args.at(0).toInt()); },
        "function GetRecordId(Index:integer=0):Variant", recordIdText);
    // Ids "12" and "15" give "12,15"; an empty list gives an empty text, where GetRecordId would
    // throw.
    AddScriptFunction(
        QStringLiteral("GetRecordIds"), 0, 0,
        [this](const QVariantList&) { return QVariant(FCurrentRecordIds.join(u',')); },
        "function GetRecordIds:String", recordIdText);
    AddScriptFunction(
        QStringLiteral("FilterStartDate"), 0, 0,
        [this](const QVariantList&) { return DateValue(FFilterDate1); }, "function FilterStartDate:TDate",
        "Listede seçilen tarih aralığının ilk tarihini verir");
    AddScriptFunction(
        QStringLiteral("FilterEndDate"), 0, 0,
        [this](const QVariantList&) { return DateValue(FFilterDate2); }, "function FilterEndDate:TDate",
        "Listede seçilen tarih aralığının son tarihini verir");
    AddScriptFunction(
        QStringLiteral("AdoExec"), 1, 1,
        [this](const QVariantList& Args) {
            // Off while the invoice-code rule keeps the design to the host's data.
            if (ScriptCleared()) return QVariant(0);
            return QVariant(ExecQuery(Args.at(0).toString()));
        },
        "function AdoExec(Sql:string):Integer", "SQL Sorgusu çalıştırabilirsiniz.");
    // This function and the next capture no host: they read the program-wide period dates at call
    // time, so a changed period shows in hosts already created.
    AddScriptFunction(
        QStringLiteral("DonemBasiGetir"), 0, 0,
        [](const QVariantList&) { return DateValue(AccountingPeriodStart); },
        "function DonemBasiGetir:Variant", "Muhasebe Dönem Başı Getirir");
    AddScriptFunction(
        QStringLiteral("DonemSonuGetir"), 0, 0,
        [](const QVariantList&) { return DateValue(AccountingPeriodEnd); }, "function DonemSonuGetir:Variant",
        "Muhasebe Dönem Sonu Getirir");
}

TTemplateDesignTexts TFFastReport5::LayoutTexts() const
{
    TTemplateDesignTexts texts = TReportHost::LayoutTexts();
    texts.YetkiliText = QStringLiteral("Yetkili:") + (FSDM ? FSDM->User : QString());
    return texts;
}

TTemplateLayoutState& TFFastReport5::LayoutState() const
{
    return FastReport5Layout();
}

void TFFastReport5::frClosePreview()
{
    // A description of blanks counts as empty. deleteLater leaves the deletion to the event loop,
    // so code still running in the host can finish first; a plain delete here would destroy the
    // object inside its own method.
    if (fr->description().trimmed().isEmpty()) deleteLater();
}
