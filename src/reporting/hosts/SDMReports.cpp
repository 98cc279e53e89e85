/*
 * Runs, designs and exports report designs on one shared host, FFastReport3, and builds default
 * text templates for grids. A run checks the file name, binds data sets under names from frDB to
 * frDB6, loads the design, fills in its logo, titles and user name, and then shows, prints, mails
 * or exports the result. Condition texts, titles and the printer name arrive through globals, some
 * of which scope guards clear when a runner ends. TRunData owns the adapters and detail queries
 * that the host is bound to, so it has to outlive the host.
 */
#include "reporting/hosts/SDMReports.h"

#include "core/DataModuleCreate.h"
#include "core/FtpHook.h"
#include "core/data/Config.h"
#include "core/data/ConfigFlag.h"
#include "core/data/SDM.h"
#include "core/data/SQLHelpers.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "core/security/Passwords.h"
#include "core/security/Rights.h"
#include "core/settings/ProgramFolders.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "core/windows/FormClasses.h"
#include "core/windows/WaitForms.h"
#include "forms/dialogs/RSor.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/files/BareFileName.h"
#include "platform/files/FileError.h"
#include "platform/report/ReportError.h"
#include "platform/report/expressions/ExpressionContext.h"
#include "platform/report/model/MemoView.h"
#include "platform/report/model/PictureView.h"
#include "platform/report/model/Report.h"
#include "reporting/hosts/FastReport3.h"
#include "reporting/hosts/MasterDataSet.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <QScopeGuard>
#include <memory>
#include <vector>

namespace {

// Data-set adapters and detail queries of one run; freed after the host.
struct TRunData
{
    // Held through unique_ptr so that the raw pointers given to the host stay valid when the
    // vector grows.
    std::vector<std::unique_ptr<MasterDataSet>> adapters;
    std::vector<std::unique_ptr<db::Dataset>> details;

    // The returned pointer is borrowed and lasts as long as this TRunData. Only the adapter is
    // stored here; a query created for the run needs its own entry in details.
    report::DataSet* adapt(db::Dataset* DataSet)
    {
        adapters.push_back(std::make_unique<MasterDataSet>(DataSet));
        return adapters.back().get();
    }
};

// Frees the host (and clears the global) when a run ends, however it ends.
struct THostRelease
{
    // The runners declare this object after their TRunData. C++ destroys locals in reverse order,
    // so the host goes first and the adapters and queries it is bound to go after it.
    ~THostRelease() { FreeFastReport3(); }
};

// Turns a FileError into a ReportError, so callers have one exception type to handle for a refused
// name. The runners call it before the name is used to build a path.
void RequirePlainFileName(const QString& Name)
{
    try {
        files::checkBareFileName(Name);
    } catch (const files::FileError& e) {
        throw report::ReportError(e.message());
    }
}

QString LogoPath()
{
    return FileInFolder(ProgramSubFolder(QStringLiteral("LOGO")), QStringLiteral("LOGO.JPG"));
}

// A design may lack the memo; the text is then dropped without an error, so one set of fill steps
// serves designs with different objects.
void SetMemoText(report::Report& Report, const QString& Name, const QString& Text)
{
    if (auto* memo = Report.findObject<report::MemoView>(Name)) memo->setText(Text);
}

// The rule applies only when the configuration flag is on, and it is off by default. Nothing is
// returned to the caller, so stopping a run depends on ShowStopErrorFmt leaving by an exception.
void RequireListRight(const QString& FileName)
{
    if (ReadConfigFlag(QStringLiteral("Raporlar"),
                       QStringLiteral("Menudeki Raporlar Liste Yetkisi Ile Sinirli"), false) &&
        !HasListRight(FSDM->UserG, FileName))
        ShowStopErrorFmt(QStringLiteral("%s raporunu almaya yetkili degilsiniz."), {FileName});
}

// Must run before the caller tests whether the design exists: the FTP step can put a missing file
// in place, and the run then continues without creating a new design.
void CommonRunnerSteps(const QString& FileName)
{
    EnsureLanguageFileCopy(FileName, QStringLiteral("FR3"));
    UpdateReportFromFtp(FileName, FR3FolderName, QStringLiteral("1.0"));
    RequireListRight(FileName);
}

QString DesignPath(const QString& FileName)
{
    return BareFileInFolder(FR3Folder(), FileName);
}

// Opens the branch table on first use and leaves it open, so later runs find it active. The
// adapter belongs to the run, the table to FSDM.
report::DataSet* BranchDataSet(TRunData& Run)
{
    if (!FSDM->tSube->isActive()) FSDM->tSube->open();
    return Run.adapt(FSDM->tSube.get());
}

// A variable of the design as text ("SQLD", "MFIELD", "DFIELD").
QString DesignVariable(report::Report& Report, const QString& Name)
{
    // An empty result means that the design does not declare the variable; BindDetailQuery takes
    // that as no detail query for an empty SQL text.
    if (!Report.hasVariable(Name)) return QString();
    // The variable's content is treated as an expression first, so a quoted literal yields its
    // inner text. Content that can't be evaluated, such as SQL written without quotes, is returned
    // as it stands.
    try {
        report::ExpressionContext context;
        return context.evaluate(Report.variable(Name)).toString();
    } catch (const report::ReportError&) {
        return Report.variable(Name);
    }
}

// Accepts identifiers separated by single semicolons: "KOD;YIL" matches, while "KOD;", "KOD YIL"
// and an empty text don't. BindDetailQuery pastes these names into SQL, so nothing but plain
// identifiers may pass.
bool IsFieldList(const QString& Text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(;[A-Za-z_][A-Za-z0-9_]*)*$"));
    return pattern.match(Text).hasMatch();
}

// A detail query of the design: its SQL, filtered on the master's current
// row by the master fields MFIELD and the detail fields DFIELD.
void BindDetailQuery(TReportHost& Host, TRunData& Run, const QString& SqlVariable, const QString& Link)
{
    const QString sql = DesignVariable(*Host.fr, SqlVariable);
    if (sql.isEmpty()) return;
    // MFIELD and DFIELD are read for whichever SQL variable was asked for, so SQLD and SQLD2 share
    // one pair of link fields.
    const QString masterFields = DesignVariable(*Host.fr, QStringLiteral("MFIELD"));
    const QString detailFields = DesignVariable(*Host.fr, QStringLiteral("DFIELD"));
    if (masterFields.isEmpty())
        ShowMsg(QStringLiteral("Detay SQL İçin Master Field Tanımlayınız : MFIELD ?"));
    if (detailFields.isEmpty())
        ShowMsg(QStringLiteral("Detay SQL İçin Detay Field Tanımlayınız  : DFIELD ?"));
    // The link name decides the object name: frDB2 gives qFRD, any other link gives QFRD2.
    auto detail = std::make_unique<db::Dataset>(Link == QLatin1String("frDB2") ? QStringLiteral("qFRD")
                                                                               : QStringLiteral("QFRD2"));
    detail->setConnection(FSDM->DB);
    QString text = sql;
    const QStringList masters = masterFields.split(u';');
    const QStringList details = detailFields.split(u';');
    // The filter is added only if both lists are well formed and equally long, because the fields
    // are paired by position. Otherwise the design's SQL runs unfiltered in the else branch.
    if (IsFieldList(masterFields) && IsFieldList(detailFields) && masters.size() == details.size()) {
        QStringList conditions;
        // With MFIELD "KOD;YIL" and DFIELD "FKOD;FYIL" the conditions become D.FKOD = :KOD AND
        // D.FYIL = :YIL. The parameters carry the master's field names, which ties them to the
        // master source set below.
        for (int i = 0; i < masters.size(); ++i)
            conditions << QStringLiteral("D.%1 = :%2").arg(details[i], masters[i]);
        // The design's SQL becomes a derived table named D, so it has to be valid as a subquery
        // and must expose the DFIELD columns.
        text = QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") AS D WHERE ") +
               conditions.join(QStringLiteral(" AND "));
        detail->setSql(text);
        // The master is always FSDM->q, whatever data set the runner was given as frDB.
        detail->setMasterSource(FSDM->q.get());
    } else {
        detail->setSql(text);
    }
    detail->open();
    // The adapter gets the raw pointer before ownership moves into the run. Moving the unique_ptr
    // leaves the query at the same address, so the binding holds.
    Host.BindDataSet(Link, Run.adapt(detail.get()));
    Run.details.push_back(std::move(detail));
}

// Reads its rows from FSDM->q2, so OpenSQLTimeout has to leave its result there.
void FillPersonnelShifts(report::Report& Report)
{
    OpenSQLTimeout(QStringLiteral("SELECT  * FROM [PSHIFT]"));
    db::Dataset& q2 = *FSDM->q2;
    QString all;
    QString paid;
    // Each code is followed by a semicolon, the last one too. With A paid and B unpaid, the full
    // list is "A;B;" and the paid list "A;".
    for (q2.first(); !q2.eof(); q2.next()) {
        const QString code = q2.fieldByName(QStringLiteral("SHIFTKODU")).asString();
        all += code + u';';
        if (q2.fieldByName(QStringLiteral("UCRETLI")).asBoolean()) paid += code + u';';
    }
    SetMemoText(Report, QStringLiteral("SHIFTTOPLAM"), all);
    SetMemoText(Report, QStringLiteral("SHIFTUCRETETABI"), paid);
    SetMemoText(Report, QStringLiteral("DEPARTMAN"), PersonnelDepartment);
    SetMemoText(Report, QStringLiteral("HaftaBaslangıc"), PersonnelWeekStart);
}

// As in RequireListRight, a failed password check is stopped by the error call itself; if that
// call returned, the designer would open.
void DesignWithRight(TReportHost& Host)
{
    if (!AskSystemPassword(QStringLiteral("FR Rapor Tasarım"), QString()))
        ShowStopError(QStringLiteral("Tasarım Degistirme Yetkiniz Sistemde Bulunamadı."));
    HourglassOff();
    Host.DesignReport();
}

int AskOutput()
{
    TFRSor question(QApplication::activeWindow());
    return question.ShowModal();
}

// The built-in design saved under FileName and loaded again.
void CreateDesignFile(TReportHost& Host, const QString& FileName)
{
    // Both callers come here only after finding no file at this path, so an existing design is not
    // overwritten. Loading the saved file back makes the host work on what the disk holds.
    const QString path = files::bareFileIn(FR3Folder(), FileName);
    Host.LoadBuiltInDesign();
    Host.fr->saveToFile(path);
    Host.fr->loadFromFile(path);
}

} // namespace

void FillLogoPictures(TReportHost& Host, const QStringList& PictureNames)
{
    // The logo is optional. Without the file the design keeps its own pictures, and a ReportError
    // from one picture ends the loop, leaving the later ones as they were while the report goes
    // on.
    try {
        if (QFile::exists(LogoPath()))
            for (const QString& name : PictureNames)
                if (auto* picture = Host.fr->findObject<report::PictureView>(name))
                    picture->loadFromFile(LogoPath());
    } catch (const report::ReportError&) {
    }
}

void FillReportTitles(TReportHost& Host)
{
    report::Report& report = *Host.fr;
    // Both title memos are overwritten on every call, even with an empty text, whereas the
    // conditions and the title replace the design's own text only when a caller has supplied one.
    SetMemoText(report, QStringLiteral("Unvan1"), GetInstallationName());
    SetMemoText(report, QStringLiteral("Unvan2"), StandardTitle2);
    if (!ReportConditionsText.isEmpty())
        SetMemoText(report, QStringLiteral("Kosullar"), ReportConditionsText);
    if (!ReportTitleText.isEmpty()) SetMemoText(report, QStringLiteral("Baslik"), ReportTitleText);
}

// Needs a loaded design, since it looks up objects by name, and has to come before the report is
// prepared or shown so that the output carries the texts.
void FillReportDesign(TReportHost& Host, const QStringList& PictureNames)
{
    report::Report& report = *Host.fr;
    FillLogoPictures(Host, PictureNames);
    FillReportTitles(Host);
    if (ModuleId == 128) {
        SetMemoText(report, QStringLiteral("AKTIFDONEMAY"), QString::number(PersonnelPeriodMonth));
        SetMemoText(report, QStringLiteral("AKTIFDONEMYIL"), QString::number(PersonnelPeriodYear));
        // The period values are also offered as variables, but only where the design declares
        // them. They are stored as quoted text, so an expression reading one gets a string and not
        // a number; the company id has no memo counterpart.
        const std::pair<const char*, int> variables[] = {{"AKTIFFIRMAID", PersonnelPeriodCompanyId},
                                                         {"AKTIFDONEMAY", PersonnelPeriodMonth},
                                                         {"AKTIFDONEMYIL", PersonnelPeriodYear}};
        for (const auto& [name, value] : variables)
            if (report.hasVariable(QString::fromLatin1(name)))
                report.setVariable(QString::fromLatin1(name), report::Report::quoted(QString::number(value)));
    }
    // Without a user name the design's own texts stay in these memos.
    if (FSDM && !FSDM->UserName.isEmpty())
        for (const char* name : {"YetkiliAdi", "Yetkili", "Yetkili2"})
            SetMemoText(report, QString::fromLatin1(name), FSDM->UserName);
}

void RunFormReport(const QString& FileName, db::Dataset* DataSet)
{
    // Set up before the first check, so even a refused file name or a cancelled question
    // re-enables the data set's controls and clears the texts. Otherwise the next report would
    // show this one's conditions and title.
    const auto end = qScopeGuard([DataSet] {
        if (DataSet) DataSet->enableControls();
        ReportConditionsText.clear();
        ReportTitleText.clear();
    });
    RequirePlainFileName(FileName);
    CommonRunnerSteps(FileName);
    TRunData run;
    THostRelease release;
    // Starts from a new host, so no bindings from an earlier run carry over; RunFR3Report, by
    // contrast, reuses a host that already exists.
    FreeFastReport3();
    FFastReport3 = new TFFastReport3(QApplication::activeWindow());
    if (DataSet) FFastReport3->BindDataSet(QStringLiteral("frDB"), run.adapt(DataSet));
    TFFastReport3& host = *FFastReport3;

    // This branch ends the run in every case: refusing leaves no file behind, and accepting
    // creates the design and opens the designer without showing a report.
    if (!QFile::exists(DesignPath(FileName))) {
        if (!Confirm(QStringLiteral("FR3 dizaynı bulunmadı; şimdi siz oluşturmak ister misiniz ? "))) return;
        CreateDesignFile(host, FileName);
        ShowMsg(QStringLiteral("Dizayn Dosyası Yaratıldı ; Rapor İçin FSDM.q tablosunu kullanınız..."));
        host.DesignReport();
        return;
    }
    host.fr->loadFromFile(DesignPath(FileName));
    // These calls must follow the load, because the SQL and its link fields are variables of the
    // design. A design without SQLD or SQLD2 gets no such binding.
    BindDetailQuery(host, run, QStringLiteral("SQLD"), QStringLiteral("frDB2"));
    BindDetailQuery(host, run, QStringLiteral("SQLD2"), QStringLiteral("frDB3"));
    CurrentReportName = FileName;
    FillReportDesign(host, {QStringLiteral("Picture1"), QStringLiteral("PictureLogo"),
                            QStringLiteral("PictureLogo2"), QStringLiteral("Logo")});
    // The comparison is made in upper case, so the spelling of the caller's file name doesn't
    // matter for the two shift reports.
    const QString upper = FileName.toUpper();
    if (ModuleId == 128 &&
        (upper == QLatin1String("AYLIKDEVAMCIZELGESI.FR3") || upper == QLatin1String("HAFTALIKSHIFT.FR3")))
        FillPersonnelShifts(*host.fr);
    host.BindDataSet(QStringLiteral("frDB6"), BranchDataSet(run));

    // The output question is skipped for levels up to 5, and for everyone while an FFilitre window
    // is found.
    if (FindApplicationWindow(QStringLiteral("FFilitre")) || UserLevel <= 5) {
        host.ShowReport();
        return;
    }
    switch (AskOutput()) {
    case TFRSor::rsCancel:
        return;
    case TFRSor::rsDesign:
        DesignWithRight(host);
        return;
    // Every answer other than cancel and design ends in the preview here, including print and
    // mail, which only RunFR3Report treats separately.
    default:
        host.ShowReport();
    }
}

void DesignFormReport(const QString& FileName, db::Dataset* DataSet)
{
    // Unlike RunFormReport, the guard leaves the data set's controls alone, so a caller that
    // disabled them must enable them itself.
    const auto end = qScopeGuard([] {
        ReportConditionsText.clear();
        ReportTitleText.clear();
    });
    RequirePlainFileName(FileName);
    // Only the right is checked; no download is attempted on this path, so the designer opens the
    // local file as it is.
    RequireListRight(FileName);
    TRunData run;
    THostRelease release;
    FreeFastReport3();
    FFastReport3 = new TFFastReport3(QApplication::activeWindow());
    TFFastReport3& host = *FFastReport3;
    if (DataSet) host.BindDataSet(QStringLiteral("frDB"), run.adapt(DataSet));
    if (QFile::exists(DesignPath(FileName))) {
        host.fr->loadFromFile(DesignPath(FileName));
    } else {
        CreateDesignFile(host, FileName);
        ShowMsg(QStringLiteral("Dizayn Dosyası Yaratıldı ; Rapor İçin FSDM.q tablosunu kullanınız..."));
    }
    // Only SQLD is bound for designing, as frDB2; SQLD2 and the branch set frDB6 are bound when
    // the report is run.
    BindDetailQuery(host, run, QStringLiteral("SQLD"), QStringLiteral("frDB2"));
    HourglassOff();
    host.DesignReport();
}

void RunFR3Report(const QString& FileName, db::Dataset* DataSet1, db::Dataset* DataSet2,
                  db::Dataset* DataSet3, db::Dataset* DataSet4, db::Dataset* DataSet5, db::Dataset* DataSet6,
                  bool Direct, bool Mail)
{
    // Clears the printer name on every exit, so a printer chosen for this report can't apply to
    // the next one. The condition and title texts are not cleared here.
    const auto end = qScopeGuard([] { ReportPrinterName.clear(); });
    RequirePlainFileName(FileName);
    CommonRunnerSteps(FileName);
    TRunData run;
    THostRelease release;
    // An existing host is taken over together with its bindings, yet THostRelease still frees it
    // at the end of this run.
    if (!FFastReport3) FFastReport3 = new TFFastReport3(QApplication::activeWindow());
    TFFastReport3& host = *FFastReport3;
    // Position gives the name: index 0 is frDB, index 1 is frDB2 and index 4 is frDB5. A null
    // entry is skipped without shifting the names after it.
    db::Dataset* given[] = {DataSet1, DataSet2, DataSet3, DataSet4, DataSet5};
    for (int i = 0; i < 5; ++i)
        if (given[i])
            host.BindDataSet(i == 0 ? QStringLiteral("frDB") : QStringLiteral("frDB%1").arg(i + 1),
                             run.adapt(given[i]));
    host.BindDataSet(QStringLiteral("frDB6"), DataSet6 ? run.adapt(DataSet6) : BranchDataSet(run));

    // No question is asked here, unlike in RunFormReport: the design is created, the designer
    // opens and the run ends without output.
    if (!QFile::exists(DesignPath(FileName))) {
        CreateDesignFile(host, FileName);
        HourglassOff();
        host.DesignReport();
        return;
    }
    host.fr->loadFromFile(DesignPath(FileName));
    CurrentReportName = FileName;
    enum class Output
    {
        Preview,
        Print,
        Mail
    } output = Output::Preview;
    // Direct wins over everything else. Above level 5 the user's answer decides and the Mail
    // argument is ignored; at level 5 or below, Mail selects mailing. So Mail = true asks at level
    // 6 but mails at once at level 5.
    if (Direct) {
        output = Output::Print;
    } else if (UserLevel > 5) {
        switch (AskOutput()) {
        case TFRSor::rsCancel:
            return;
        case TFRSor::rsDesign:
            DesignWithRight(host);
            return;
        case TFRSor::rsPrint:
            output = Output::Print;
            break;
        case TFRSor::rsMail:
            output = Output::Mail;
            break;
        default:
            break;
        }
    } else if (Mail) {
        output = Output::Mail;
    }
    FillReportDesign(
        host, {QStringLiteral("Picture1"), QStringLiteral("PictureLogo"), QStringLiteral("PictureLogo2")});
    // A report that could not be prepared ends here, so none of the outputs below runs on missing
    // pages.
    if (!host.PrepareReport()) return;
    switch (output) {
    case Output::Mail:
        host.ExportByMail();
        break;
    case Output::Print:
        // An empty name leaves the printer setting of the loaded design untouched.
        if (!ReportPrinterName.isEmpty()) host.fr->setPrinterName(ReportPrinterName);
        host.PrintPrepared();
        break;
    case Output::Preview:
        host.ShowPreparedReport();
        break;
    }
}

void UpdateReportFromFtp(const QString& FileName, const QString& Folder, const QString& Version)
{
    // Updating is on unless the setting is exactly "0", since a missing entry reads as "1".
    if (ReadConfig(QStringLiteral("ftp"), QStringLiteral("Raporlari Otomatik ftp sitesinden guncelle"),
                   QStringLiteral("1")) == QLatin1String("0"))
        return;
    QString folder = Folder;
    // "FR3" becomes "FR3\". A folder that already contains a backslash is used unchanged, so it
    // must end with one, because the file name is appended directly.
    if (!folder.contains(u'\\')) folder += u'\\';
    // The local file is the part before the first semicolon, while the download and the version
    // entry use the whole FileName.
    const QString localName = FileName.section(u';', 0, 0);
    // A lambda because the answer is needed twice, before and after the download.
    auto present = [&] {
        return QFile::exists(FileInFolder(ProgramFolder() + NormalizePath(folder), localName));
    };
    // A missing version entry reads as the wanted version, so an existing file without a recorded
    // version is kept and not fetched.
    const bool fetch =
        !present() || ReadConfig(QStringLiteral("Rapor Versiyon"), FileName, Version) != Version;
    if (!fetch) return;
    FtpDosyalariIndir(folder + FileName, QString());
    // If there is still no local file, no version is recorded and the next call tries again.
    if (present()) WriteConfig(QStringLiteral("Rapor Versiyon"), FileName, Version);
}

QString ReportFileName(const QString& Name, const QString& NewExt)
{
    // "liste.txt" with "fr3" gives "LISTE.FR3". A name without a dot is only upper-cased and gets
    // no extension. NewExt is given without a dot, since the original one is kept.
    const qsizetype dot = Name.lastIndexOf(u'.');
    if (dot < 0) return Name.toUpper();
    return (Name.left(dot + 1) + NewExt).toUpper();
}

// Ends with captions, dashes and the braced marker line, in that order, which matches
// AlanlariBelirle taking captions from two lines above the braces.
QStringList TextReportHeaderLines(const QList<TTextReportColumn>& Columns, const QString& Title)
{
    const bool turkish = LanguageCode.compare(QLatin1String("TR"), Qt::CaseInsensitive) == 0;
    const QString blanks71(71, u' ');
    const QString blanks77(77, u' ');
    QStringList lines{QString()};
    lines << QStringLiteral(" Korvana Bilisim") + blanks71 +
                 (turkish ? QStringLiteral("Tarih : [BUGUN   ]") : QStringLiteral("Date  : [BUGUN   ]"));
    lines << QStringLiteral(" [UNVAN1") + blanks77 +
                 (turkish ? QStringLiteral("] Saat  : [>BUSAAT ]") : QStringLiteral("] Time  : [>BUSAAT ]"));
    lines << QStringLiteral(" [UNVAN2") + blanks77 +
                 (turkish ? QStringLiteral("] Yetki.: [PYETKILI]") : QStringLiteral("] User  : [PYETKILI]"));
    lines << QStringLiteral(" ") + Title << QString();
    QString captions;
    QString dashes;
    QStringList markers;
    // ApplyMarkerKind right-aligns both prefixes, giving "|" two decimals and ">" none; neither
    // asks for a total.
    const QChar numericPrefix = MultiLanguage ? u'|' : u'>';
    for (const TTextReportColumn& column : Columns) {
        const QString marker = column.Numeric ? numericPrefix + column.FieldName : column.FieldName;
        // One character stands for 8 pixels, but the marker and its two brackets must fit. A
        // numeric MIKTAR of 40 pixels has the 7-character marker ">MIKTAR" and so gets max(5, 9) =
        // 9 characters.
        int width = qMax(column.WidthPixels / 8, int(marker.size()) + 2);
        const QString upper = column.FieldName.toUpper();
        // Ten characters hold a full date such as 01.02.2024.
        if (upper == QStringLiteral("TARİH") || upper == QLatin1String("TARIH")) width = qMax(width, 10);
        // Caption, dashes and bracketed marker all take exactly the column's width. The leading
        // space here matches the opening brace or the joining space of the marker line, so the
        // three lines stay aligned.
        captions += u' ' + column.Caption.left(width).leftJustified(width);
        dashes += u' ' + QString(width, u'-');
        markers << u'[' + marker.leftJustified(width - 2) + u']';
    }
    // The closing brace is added after the cut to 1000 characters, so a very wide grid still gives
    // a closed band.
    lines << captions << dashes << u'{' + markers.join(u' ').left(1000) + u'}';
    return lines;
}

void TextReportHeader(const QList<TTextReportColumn>& Columns, const QString& FileName, const QString& Title)
{
    RequirePlainFileName(FileName);
    const QString folder = TSRFolder();
    // An existing template is left untouched, so changes made to it survive later calls.
    if (QFile::exists(FileInFolder(folder, FileName))) return;
    SaveTextLines(folder + FileName, TextReportHeaderLines(Columns, Title));
}

void FRExport(const QString& FRName, const QString& FlName, const QString& ExportType, db::Dataset* tFR,
              db::Dataset* tFR2, db::Dataset* tFR3)
{
    // Both names are checked before any path is built, because they are appended to the design and
    // export folders.
    RequirePlainFileName(FRName);
    RequirePlainFileName(FlName);
    const QString exportFolder = ExportFolder();
    TRunData run;
    THostRelease release;
    if (!FFastReport3) FFastReport3 = new TFFastReport3(QApplication::activeWindow());
    TFFastReport3& host = *FFastReport3;
    db::Dataset* given[] = {tFR, tFR2, tFR3};
    for (int i = 0; i < 3; ++i)
        if (given[i])
            host.BindDataSet(i == 0 ? QStringLiteral("frDB") : QStringLiteral("frDB%1").arg(i + 1),
                             run.adapt(given[i]));
    host.BindDataSet(QStringLiteral("frDB6"), BranchDataSet(run));
    host.fr->loadFromFile(FileInFolder(ProgramSubFolder(QStringLiteral("FR3")), FRName));
    FillReportDesign(host, {QStringLiteral("Picture1")});
    if (!host.PrepareReport()) return;
    // The match is exact and case-sensitive; any other text, "html" included, gives PDF. FlName is
    // used as given, with no extension added here.
    if (ExportType == QLatin1String("HTML"))
        host.ExportPreparedToHtml(exportFolder + FlName);
    else
        host.ExportPreparedToPdf(exportFolder + FlName);
}
