/*
 * Runs the life of a report, from its design through preparation to preview, print, PDF, HTML or
 * mail. The constructor gives the report a built-in design; callers bind data sets under names
 * such as frDB, and PrepareReport applies the document-start rules and makes the pages. The output
 * methods read those prepared pages, so preparation has to come first. Duzenle is the other way to
 * a design: it reads a text template into the layout state and builds the report's fields from it.
 * Mail settings made by a design wait in FMailExport until the send uses and resets them.
 */
#include "reporting/hosts/ReportHost.h"

#include "core/DataModuleCreate.h"
#include "core/data/Config.h"
#include "core/data/ConfigFlag.h"
#include "core/data/SDM.h"
#include "core/messages/Translate.h"
#include "core/settings/ProgramFolders.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/AmountInWords.h"
#include "core/util/FileUtils.h"
#include "core/windows/FormClasses.h"
#include "platform/report/ReportError.h"
#include "platform/report/data/DataSet.h"
#include "platform/report/designer/ReportDesigner.h"
#include "platform/report/model/Highlight.h"
#include "platform/report/model/MemoView.h"
#include "platform/report/model/Report.h"
#include "platform/report/preview/PreviewDialog.h"
#include "platform/report/render/HtmlExporter.h"
#include "platform/report/render/PdfExporter.h"
#include "platform/report/render/ReportPrinter.h"
#include "platform/ui/UiServices.h"
#include "reporting/export/DesktopMail.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

using report::Band;
using report::BandType;
using report::MemoView;

// The band creates the memo and the returned pointer is only for further settings. Geometry counts
// from the band's own corner, so a memo at 0 stays at the band's top wherever setTop puts the
// band.
MemoView* AddMemo(Band* Band, const char* Name, const QString& Text, const QRectF& Geometry)
{
    auto* memo = Band->addObject<MemoView>(QString::fromLatin1(Name));
    memo->setText(Text);
    memo->setGeometry(Geometry);
    return memo;
}

// Memos refer to these styles by name, so a renamed style must be renamed in setStyle too. Without
// Bold or BottomLine the style keeps its initial font style and frame.
void AddStyle(report::Report& Report, const char* Name, double Size, bool Bold, const QColor& Color,
              bool BottomLine = false, const QColor& Fill = Qt::transparent)
{
    report::ReportStyle* style = Report.addStyle(QString::fromLatin1(Name));
    style->setFontName(QStringLiteral("Arial"));
    style->setFontSize(Size);
    if (Bold) style->setFontStyle(report::FontStyle::Bold);
    style->setFontColor(Color);
    style->setFillColor(Fill);
    if (BottomLine) {
        style->setFrameSides(report::FrameSide::Bottom);
        style->setFrameWidth(2);
    }
}

void TopLine(MemoView* Memo, double Width)
{
    Memo->setFrameSides(report::FrameSide::Top);
    Memo->setFrameWidth(Width);
}

// Reads the field from the data set's current row. An unbound set, a set without rows and a
// missing field all give an empty string, so MailRecipients can ask for optional columns without
// checking first.
QString FieldText(const report::DataSet* DataSet, const QString& Field)
{
    if (!DataSet || DataSet->rowCount() == 0) return QString();
    const int index = DataSet->fieldIndex(Field);
    if (index < 0) return QString();
    return DataSet->value(index).toString();
}

} // namespace

// RegisterScriptFunctions is not called here: during construction a virtual call would reach only
// this class's version, and the functions added by subclasses would be left out.
TReportHost::TReportHost(const QString& Name, QWidget* Parent) : QWidget(Parent), fr(new report::Report(this))
{
    setObjectName(Name);
    setAttribute(Qt::WA_DontShowOnScreen);
    fr->setName(QStringLiteral("fr"));
    BuildBuiltInDesign(*fr);
    // Answers names the report asks for as variables. USER is matched in any letter case and is
    // empty without a session module. Functions are looked up at the time of the call, so those
    // registered after construction are found: AktifUserID works bare, while Yaziyla needs an
    // argument and falls through to nullopt, meaning the name is not known here.
    fr->setVariableCallback([this](const QString& VarName) -> std::optional<QVariant> {
        if (VarName.compare(QLatin1String("USER"), Qt::CaseInsensitive) == 0)
            return FSDM ? QVariant(FSDM->User) : QVariant(QString());
        // Designs call the host's functions without arguments also without brackets.
        if (const report::FunctionRegistry::Entry* entry = fr->functions().find(VarName);
            entry && entry->minArgs == 0)
            return report::FunctionRegistry::invoke(*entry, {});
        return std::nullopt;
    });
}

TReportHost::~TReportHost() = default;

// Ownership stays with the caller, who must keep the data set alive while it is bound or unbind it
// with nullptr.
void TReportHost::BindDataSet(const QString& UserName, report::DataSet* DataSet)
{
    fr->setDataSet(UserName, DataSet);
}

void TReportHost::BindOwnedDataSet(const QString& UserName, std::unique_ptr<report::DataSet> DataSet)
{
    // The raw pointer is bound before the move, since the unique_ptr is empty afterwards. The list
    // only grows: binding another set under the same name keeps the earlier one in memory until
    // the host is destroyed.
    BindDataSet(UserName, DataSet.get());
    FOwnedDataSets.push_back(std::move(DataSet));
}

report::DataSet* TReportHost::BoundDataSet(const QString& UserName) const
{
    return fr->dataSet(UserName);
}

void TReportHost::BuildBuiltInDesign(report::Report& Report)
{
    // Clearing first makes the method usable on a report that already holds a design, including
    // one left half loaded by a failed template read in AlanlariYarat.
    Report.clear();
    // White text on a grey fill: on a white page it would not show.
    AddStyle(Report, "Title", 16, true, Qt::white, false, Qt::gray);
    AddStyle(Report, "Header", 13, true, QColor(0x80, 0, 0));
    AddStyle(Report, "Group header", 13, true, Qt::black);
    AddStyle(Report, "Data", 13, false, Qt::black);
    AddStyle(Report, "Group footer", 13, true, Qt::black);
    AddStyle(Report, "Header line", 13, false, Qt::black, true);

    report::ReportPage* page = Report.addPage(QStringLiteral("Page1"));
    const double width = page->printableRect().width();

    Band* title = page->addBand(BandType::ReportTitle, QStringLiteral("ReportTitle1"));
    title->setHeight(64);
    // Starts at 34, just under the 32 high texts of the top row, and ends at 62, inside the band's
    // height of 64.
    MemoView* memo1 = AddMemo(title, "Memo1", QStringLiteral("Report"), QRectF(0, 34, width, 28));
    memo1->setAlign(report::ObjectAlign::Width);
    memo1->setHAlign(report::HAlign::Center);
    memo1->setStyle(QStringLiteral("Title"));
    AddMemo(title, "Unvan1", QStringLiteral("Korvana"), QRectF(0, 0, 400, 32));
    // Placed at width minus its own 120, so its right edge meets the page's printable edge; the
    // right alignment keeps it there.
    MemoView* memo5 =
        AddMemo(title, "Memo5", QStringLiteral("[Date]\n[Time]"), QRectF(width - 120, 0, 120, 32));
    memo5->setAlign(report::ObjectAlign::Right);
    memo5->setHAlign(report::HAlign::Right);
    memo5->setStretch(true); // the time under the date whatever the font's height

    Band* pageHeader = page->addBand(BandType::PageHeader, QStringLiteral("PageHeader1"));
    // The tops from here on rise band by band, from 80 to 260, so the bands lie below one another
    // and clear of the title band, which ends at 64.
    pageHeader->setTop(80);
    AddMemo(pageHeader, "Kosullar", QString(), QRectF(0, 0, width, 18))->setAlign(report::ObjectAlign::Width);

    Band* header = page->addBand(BandType::Header, QStringLiteral("Header1"));
    header->setTop(110);
    Band* group = page->addBand(BandType::GroupHeader, QStringLiteral("GroupHeader1"));
    group->setTop(140);
    AddMemo(group, "GMemo", QString(), QRectF(0, 0, width, 18));

    Band* master = page->addBand(BandType::MasterData, QStringLiteral("MasterData1"));
    master->setTop(170);
    // The rows come from whatever is bound as frDB, the same name that MailRecipients, frBeginDoc
    // and the layout builder look up.
    master->setDataSetName(QStringLiteral("frDB"));
    MemoView* memo4 = AddMemo(master, "Memo4", QString(), QRectF(0, 0, width, master->height()));
    memo4->setAlign(report::ObjectAlign::Client);
    memo4->setHideZeros(true);
    // The remainder is 1 for odd line numbers and 0 for even ones, so every second row is printed
    // in red.
    memo4->addHighlight(QStringLiteral("<Line#> mod 2"))->setFontColor(Qt::red);

    Band* groupFooter = page->addBand(BandType::GroupFooter, QStringLiteral("GroupFooter1"));
    groupFooter->setTop(200);
    // The group footer gets a line of width 1 and the closing footer below one of width 2, which
    // sets group totals apart from the final ones.
    TopLine(AddMemo(groupFooter, "Memo2", QString(), QRectF(0, 0, width, 18)), 1);

    Band* footer = page->addBand(BandType::Footer, QStringLiteral("Footer1"));
    footer->setTop(230);
    TopLine(AddMemo(footer, "Memo3", QString(), QRectF(0, 0, width, 18)), 2);

    Band* pageFooter = page->addBand(BandType::PageFooter, QStringLiteral("PageFooter1"));
    pageFooter->setTop(260);
    MemoView* pageNo =
        AddMemo(pageFooter, "Memo36", QStringLiteral(" [Page#]"), QRectF(width - 100, 2, 100, 18));
    pageNo->setAlign(report::ObjectAlign::Right);
    pageNo->setHAlign(report::HAlign::Right);
    AddMemo(pageFooter, "Yetkili", QStringLiteral("Yetkili"), QRectF(0, 2, 300, 18));
    // An empty memo that only carries the rule across the page. It is 2 high, and the other texts
    // of this band start at 2 to stay below it.
    TopLine(AddMemo(pageFooter, "Memo34", QString(), QRectF(0, 0, width, 2)), 2);
}

void TReportHost::LoadBuiltInDesign()
{
    BuildBuiltInDesign(*fr);
}

// The declaration and description arrive as plain char texts and are read as UTF-8, because the
// descriptions contain Turkish letters.
void TReportHost::AddScriptFunction(const QString& Name, int MinArgs, int MaxArgs,
                                    std::function<QVariant(const QVariantList&)> F, const char* Declaration,
                                    const char* Description)
{
    fr->functions().add(Name, MinArgs, MaxArgs, std::move(F), QString::fromUtf8(Declaration),
                        QString::fromUtf8(Description));
}

// The functions read the period, user and branch when they are called, not when they are
// registered, so a report prepared later shows the values of that moment.
void TReportHost::RegisterScriptFunctions()
{
    AddScriptFunction(
        QStringLiteral("SetMailExportInfo"), 4, 4,
        [this](const QVariantList& Args) {
            ApplyMailExportInfo(Args.at(0).toString(), Args.at(1).toString(), Args.at(2).toString());
            // The function is called for its effect; the empty result keeps the expression that
            // calls it from printing anything.
            return QVariant(QString());
        },
        "function SetMailExportInfo(a,b,c,d:string):string",
        "Mail ile export etmek için parametreleri belirler. Alıcı Mail Adresi, Konu, Gönderen Mail Adresi, "
        "Gönderen Adı");
    AddScriptFunction(
        QStringLiteral("Yaziyla"), 1, 1,
        [](const QVariantList& Args) { return QVariant(AmountInWords(Args.at(0).toDouble())); },
        "function Yaziyla(Sayi:Extended):string", "Sayıyı yazıya çevirir.");
    AddScriptFunction(
        QStringLiteral("AktifDonemYil"), 0, 0,
        [](const QVariantList&) { return QVariant(PersonnelPeriodYear); }, "function AktifDonemYil:Variant",
        "Personel Aktif Yil Getirir");
    AddScriptFunction(
        QStringLiteral("AktifDonemAy"), 0, 0,
        [](const QVariantList&) { return QVariant(PersonnelPeriodMonth); }, "function AktifDonemAy:Variant",
        "Personel Aktif Ay Getirir");
    AddScriptFunction(
        QStringLiteral("AktifDonemFirmaID"), 0, 0,
        [](const QVariantList&) { return QVariant(PersonnelPeriodCompanyId); },
        "function AktifDonemFirmaID:Variant", "Personel Aktif Firma Getirir");
    AddScriptFunction(
        QStringLiteral("AktifUserID"), 0, 0,
        [](const QVariantList&) { return QVariant(FSDM ? FSDM->UserID : QString()); },
        "function AktifUserID:Variant", "Aktif User ID Getirir");
    AddScriptFunction(
        QStringLiteral("AktifSubeID"), 0, 0,
        [](const QVariantList&) { return QVariant(FSDM ? FSDM->DB->eSUBEID : QString()); },
        "function AktifSubeID:Variant", "Aktif Sube Bilgisi Getirir");
}

// Resets and decides the script flag anew for each document. It becomes true only if the invoice
// setting differs from its default, the invoice window is open and frDB has an ISINVOICE field. A
// missing setting yields the default, so the rule is then off. The test for a bound frDB must stay
// before the field lookup.
void TReportHost::frBeginDoc()
{
    FScriptCleared = false;
    const QString invoiceRule = ReadConfig(QStringLiteral("Korvana"),
                                           QStringLiteral("Fatura Kod Kontrol Aktif"), QStringLiteral("Krv"));
    const report::DataSet* first = BoundDataSet(QStringLiteral("frDB"));
    if (invoiceRule != QLatin1String("Krv") && FindApplicationWindow(QStringLiteral("FOtelFatura")) &&
        first && first->fieldIndex(QStringLiteral("ISINVOICE")) >= 0)
        FScriptCleared = true;
    if (ReadConfigFlag(QStringLiteral("Raporlar"),
                       QStringLiteral("Raporlarda Sube Grup/Master/Footer Gorunmesin"), false)) {
        // Works by component name, and designs lacking one of these names are left as they are.
        for (const char* name : {"SubeFooter", "SubeMaster", "SubeHeader"})
            if (report::ReportComponent* component = fr->findComponent(QString::fromLatin1(name)))
                component->setVisible(false);
    }
}

bool TReportHost::PrepareReport()
{
    // Must run before the engine starts, because it hides components that would otherwise already
    // be on the pages.
    frBeginDoc();
    // The engine walks the rows; the records the caller focused stay focused
    // (the mail export reads its recipient from them).
    QList<QPair<report::DataSet*, int>> positions;
    // Sets without rows have no position worth keeping and are left out.
    for (const QString& name : fr->dataSetNames())
        if (report::DataSet* data = fr->dataSet(name); data && data->rowCount() > 0)
            positions.append({data, data->currentRow()});
    // Runs on every way out, also when preparing throws. The row is checked against the current
    // count, because a set may have fewer rows after the run: a saved row 7 is not restored in a
    // set that now has 5.
    const auto restore = qScopeGuard([&positions] {
        for (const auto& [data, row] : positions)
            if (row >= 0 && row < data->rowCount()) data->setCurrentRow(row);
    });
    return fr->prepare();
}

bool TReportHost::ShowReport()
{
    if (!PrepareReport()) return false;
    ShowPreparedReport();
    return true;
}

void TReportHost::ShowPreparedReport()
{
    // Works on the pages already made and does not prepare again, so changes to data or design
    // show only after another PrepareReport.
    report::PreviewDialog preview(fr->preparedReport(), QApplication::activeWindow());
    preview.setPrinterName(fr->printerName());
    preview.setDocumentTitle(CurrentReportName);
    preview.exec();
}

bool TReportHost::PrintPrepared()
{
    return report::printPrepared(*fr->preparedReport(), fr->printerName(), QApplication::activeWindow(),
                                 nullptr, CurrentReportName);
}

void TReportHost::ExportPreparedToPdf(const QString& Path)
{
    report::exportToPdf(*fr->preparedReport(), Path, nullptr, CurrentReportName);
}

void TReportHost::ExportPreparedToHtml(const QString& Path)
{
    report::exportToHtml(*fr->preparedReport(), Path, nullptr, CurrentReportName);
}

// Needs prepared pages. The file is named after the report without its last extension, so
// "Stok.v2.fr3" gives "Stok.v2.pdf", and "Rapor" stands in when there is no name. The PDF is
// complete before the mail step gets its path.
void TReportHost::ExportByMail()
{
    const QString name =
        SafeFileName(CurrentReportName.isEmpty() ? QStringLiteral("Rapor")
                                                 : QFileInfo(CurrentReportName).completeBaseName());
    const QString path = ExportFolder() + name + QStringLiteral(".pdf");
    ExportPreparedToPdf(path);
    frxMailExport1SendMail({path});
}

// The designer works on fr itself, not on a copy, so edits are in the host's report when it
// closes. Without a hook the designer keeps its own way of saving.
void TReportHost::DesignReport()
{
    report::ReportDesigner designer(fr, QApplication::activeWindow());
    if (FDesignerSaveHook) designer.setSaveHook(FDesignerSaveHook);
    designer.exec();
}

// Usually reached from a design through SetMailExportInfo while the report is being prepared. The
// values stay until the next send, and passing "." for one of them keeps the default handling for
// that part.
void TReportHost::ApplyMailExportInfo(const QString& Address, const QString& Subject, const QString& Text)
{
    FMailExport.Address = Address;
    FMailExport.Subject = Subject;
    FMailExport.Message = Text;
    // The SMTP account of the mail export is read as the designs expect; the
    // composer sends from the user's own account.
    const QString section = QStringLiteral("MailServer");
    FMailExport.SenderMail = ReadConfig(section, QStringLiteral("Standart GÖnderen Email Adresi"), QString());
    FMailExport.SenderName =
        ReadConfig(section, QStringLiteral("Standart GÖnderen Adı"), QStringLiteral("Meroz Bilişim"));
}

// An address set by the design is taken as it is. Only for "." does the search go on: EMAIL of
// frDB, then EMAIL of frDB2, then the session's address. EMAIL2 and EMAIL3 of both sets are added
// in either case. With EMAIL a and EMAIL2 b in frDB and EMAIL3 c in frDB2, the list is a, b, c.
// The fields come from the focused rows, which PrepareReport puts back.
QStringList TReportHost::MailRecipients() const
{
    const report::DataSet* first = BoundDataSet(QStringLiteral("frDB"));
    const report::DataSet* second = BoundDataSet(QStringLiteral("frDB2"));
    QStringList recipients;
    QString to = FMailExport.Address;
    if (to == QLatin1String(".")) {
        to = FieldText(first, QStringLiteral("EMAIL"));
        if (to.isEmpty()) to = FieldText(second, QStringLiteral("EMAIL"));
        if (to.isEmpty() && FSDM) to = FSDM->RaporuMaileEmailAt;
    }
    // The main address goes in first even when it is empty, so the list has at least one entry;
    // the additional ones are added only when filled.
    recipients << to;
    for (const report::DataSet* data : {first, second})
        for (const char* field : {"EMAIL2", "EMAIL3"})
            if (const QString value = FieldText(data, QString::fromLatin1(field)); !value.isEmpty())
                recipients << value;
    return recipients;
}

void TReportHost::frxMailExport1SendMail(const QStringList& Files)
{
    const QString subjectOverride =
        ReadConfig(QStringLiteral("EMail Export"), QStringLiteral("Standart Konu Bilgisi"), QString());
    const QStringList recipients = MailRecipients();
    // The subject is settled in three steps: the configured one wins if filled, then the design's,
    // then a default built from the report name.
    QString subject = FMailExport.Subject != QLatin1String(".")
                          ? FMailExport.Subject
                          : QStringLiteral("Korvana ") + CurrentReportName + QStringLiteral(" Çıktısı");
    if (!subjectOverride.isEmpty()) subject = subjectOverride;
    const QString body = FMailExport.Message != QLatin1String(".") ? FMailExport.Message : QString();
    // Only the first file is attached, and only the part before an equals sign counts as its path:
    // "a.pdf=b" attaches "a.pdf".
    const QString attachment = Files.isEmpty() ? QString() : Files.first().section(u'=', 0, 0);
    SendMapiMail(subject, body, attachment, recipients, QStringLiteral(" "), QString());
    // Back to "." everywhere, so the next report does not go to this one's address. The recipients
    // and texts have to be read before this line.
    FMailExport = TMailExportInfo();
}

// The conditions text is read from a global here, so Duzenle may clear it only after AlanlariYarat
// has asked for these texts. Without a session module the label stands alone.
TTemplateDesignTexts TReportHost::LayoutTexts() const
{
    TTemplateDesignTexts texts;
    const QString label = Translate(QStringLiteral("Yetkili:"));
    texts.YetkiliText = label + (FSDM ? FSDM->User : QString());
    texts.ConditionsText = ReportConditionsText;
    texts.InstallationName = GetInstallationName();
    return texts;
}

// Throws a ReportError with the full path when the template cannot be read. The lines are
// collected locally first, so the layout state keeps its earlier lines on failure.
void TReportHost::DizayniOku()
{
    const QString path = TSRFolder() + TSRFile;
    QStringList lines;
    if (!LoadTextLines(BareFileInFolder(TSRFolder(), TSRFile), lines))
        throw report::ReportError(QDir::toNativeSeparators(path) +
                                  Translate(QStringLiteral(" Form Dosyasi Bulunamadi")));
    LayoutState().TasarimSatirlari = lines;
}

void TReportHost::AlanlariSifirla()
{
    LayoutState().AlanlariSifirla();
}

// The free function has the same name as this method, which hides it inside the class; the leading
// colons are what reach it. It works on the state kept by the subclass and the fields of frDB, so
// that set should be bound beforehand.
void TReportHost::AlanlariBelirle()
{
    ::AlanlariBelirle(LayoutState(), BoundDataSet(QStringLiteral("frDB")));
}

// Starts from the shared template file if it exists and lets the layout builder add the fields to
// it. A file that cannot be read is replaced in memory by the built-in design but stays untouched
// on disk. A missing file is written from the built-in design, so the next run loads it and
// changes made to it take effect.
void TReportHost::AlanlariYarat()
{
    const QString templatePath = FR3Folder() + QStringLiteral("Sablon.FR3");
    if (QFileInfo::exists(templatePath)) {
        try {
            fr->loadFromFile(templatePath);
        } catch (const report::ReportError&) {
            LoadBuiltInDesign();
        }
    } else {
        LoadBuiltInDesign();
        // The report goes on with the built-in design; the user learns why the file is not there.
        try {
            fr->saveToFile(templatePath);
        } catch (const report::ReportError& e) {
            ui::uiServices().message(ui::MessageKind::Warning, QString::fromUtf8(e.what()));
        }
    }
    ::AlanlariYarat(LayoutState(), *fr, BoundDataSet(QStringLiteral("frDB")), LayoutTexts());
}

// The order matters: the template lines feed the field definitions, and those feed the objects
// created on the report. An unreadable template throws in the first step, so the report's design
// stays as it was.
void TReportHost::Duzenle()
{
    DizayniOku();
    AlanlariBelirle();
    AlanlariYarat();
    // Both texts belong to one report. They are cleared after use so that the next layout does not
    // repeat them; if a step above throws, they remain set.
    ReportConditionsText.clear();
    ReportTitleText.clear();
}
