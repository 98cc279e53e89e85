/*
 * Keeps one report host in the global FFastReport3 and gives its report scripts the current record
 * id. PrepareForm creates the host on demand and stores the id, which GetRecordId reads at the
 * moment a script calls it, so a new id needs no new registration. Whichever way the host is
 * destroyed, its destructor clears the global, and the next PrepareForm creates another.
 */
#include "reporting/hosts/FastReport3.h"

#include "core/data/ConfigFlag.h"
#include "core/data/SDM.h"
#include "core/messages/Translate.h"
#include "forms/translation/LangDict.h"
#include "platform/report/model/Report.h"

#include <QApplication>

namespace {

TTemplateLayoutState& FastReport3Layout()
{
    // One state for the whole class, made on first use; it survives the host being freed and
    // created again.
    static TTemplateLayoutState state;
    return state;
}

} // namespace

TFFastReport3::TFFastReport3(QWidget* Parent) : TReportHost(QStringLiteral("FFastReport3"), Parent)
{
    // Called here because a virtual call made in the base constructor would not reach this class's
    // override.
    RegisterScriptFunctions();
    TranslateForm(this);
}

TFFastReport3::~TFFastReport3()
{
    if (FFastReport3 == this) FFastReport3 = nullptr;
}

void TFFastReport3::PrepareForm(int ACurrentRecordId)
{
    if (!FFastReport3) FFastReport3 = new TFFastReport3(qApp->activeWindow());
    FFastReport3->FCurrentRecordId = ACurrentRecordId;
}

void FreeFastReport3()
{
    delete FFastReport3;
    FFastReport3 = nullptr;
}

void TFFastReport3::RegisterScriptFunctions()
{
    TReportHost::RegisterScriptFunctions();
    AddScriptFunction(
        QStringLiteral("GetRecordId"), 0, 0,
        [this](const QVariantList&) { return QVariant(FCurrentRecordId); }, "function GetRecordId:integer",
        "Seçili yada aktif kaydın kayıt numarasını verir.");
}

void TFFastReport3::frBeginDoc()
{
    FPreviewAllowsEdit = ReadConfigFlag(QStringLiteral("Rapor"),
                                        QStringLiteral("FR Rapor Görüntüleri Değiştirilebilsin"), false);
    TReportHost::frBeginDoc();
}

TTemplateDesignTexts TFFastReport3::LayoutTexts() const
{
    TTemplateDesignTexts texts = TReportHost::LayoutTexts();
    // Without a data module the text is the label alone.
    texts.YetkiliAdiText = Translate(QStringLiteral("Yetkili:")) + (FSDM ? FSDM->UserName : QString());
    return texts;
}

TTemplateLayoutState& TFFastReport3::LayoutState() const
{
    return FastReport3Layout();
}
