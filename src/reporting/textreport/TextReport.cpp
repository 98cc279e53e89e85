/*
 * Turns a text layout from the TSR folder and its data sets into a finished report and sends it to
 * the output that ListOutputType selects. PrintTextReport drives the path: it settles the output
 * type, leaves early for cases that need no composed text, loads the lines, has ComposeTextReport
 * rewrite them in place and dispatches on TextReportOutputFor. An SQL block in the layout swaps
 * the detail data set, so exports made after composing see that block's rows. The last band's head
 * lines stay in one static object that the printer output reads, so composing must come before
 * printing.
 */
#include "reporting/textreport/TextReport.h"

#include "core/data/ConnectionDatabaseName.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "core/helpers/ProgramDate.h"
#include "core/state/ProgramGlobals.h"
#include "reporting/settings/SettingValues.h"

#include "core/DataModuleCreate.h"
#include "core/data/Config.h"
#include "core/data/SDM.h"
#include "core/data/SQLCondition.h"
#include "core/helpers/ExternalPrograms.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "core/security/Passwords.h"
#include "core/settings/ProgramFolders.h"
#include "core/util/KrvUtils.h"
#include "core/windows/FormClasses.h"
#include "forms/base/FormFactory.h"
#include "forms/controls/TPrnCom.h"
#include "forms/list/AdoXmlWriter.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/Field.h"
#include "platform/files/BareFileName.h"
#include "platform/files/FileError.h"
#include "platform/files/SafeFileWriter.h"
#include "platform/stop/SilentAbort.h"
#include "platform/ui/UiServices.h"
#include "reporting/export/ExcelExport.h"
#include "reporting/textreport/Cikti.h"
#include "reporting/textreport/DosCikti.h"
#include "reporting/textreport/DosOutput.h"
#include "reporting/textreport/TextLayout.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>

namespace {

// Built on first use and kept between reports. PrintTextReport hands it to ComposeTextReport to
// fill, and the printer output reads it afterwards.
TBandHeadLines& lastHeadLines()
{
    static TBandHeadLines lines;
    return lines;
}

using reporting::IsOne;
using reporting::NumberOr;
// Key must already be upper-cased, since the comparison is case-sensitive. Names match as
// substrings, so "YENITCIN.RPF" counts as well.
bool isFolioLayout(const QString& Key)
{
    return Key.contains(QLatin1String("TCIN.RPF")) || Key.contains(QLatin1String("FFATURA.RPF")) ||
           Key.contains(QLatin1String("OZFAT.RPF"));
}

// The extra condition of the legacy query form, when that form is open.
QString extraCondition()
{
    // A closed form and an unset property both give an empty string, which PrepareBlockSQL takes
    // as no condition.
    const QWidget* filter = FindApplicationWindow(QStringLiteral("FFilitre"));
    return filter ? filter->property("EkSQL").toString().trimmed() : QString();
}

// Uses the one query owned by FSDM and returns that same object for each block. An earlier block's
// rows are gone once the next one runs, which works because ComposeTextReport goes through the
// lines in order and expands a band before it reaches a later block.
db::Dataset* runBlockSQL(const QString& Statement)
{
    const QString condition = extraCondition();
    if (!condition.isEmpty() && !IsSingleSQLCondition(condition))
        ShowError(Translate(QStringLiteral("Ek SQL koşulu tek bir koşul olmalı: ")) + condition);
    FSDM->q->close();
    RunSQL(PrepareBlockSQL(Statement, SQLProgramDate(), condition));
    return FSDM->q.get();
}

// True only when the layout was read. On failure the message has been shown, a SilentAbort raised
// by it ends here, and Lines is empty so that no partly read text is composed.
bool loadTextLayout(const QString& LayoutFile, QStringList& Lines)
{
    QString path;
    try {
        if (ReadTextLayoutFile(TSRFolder(), LayoutFile, Lines, path)) return true;
        Lines.clear();
        ShowStopErrorFmt(QStringLiteral("%s Form Dosyasi Bulunamadi"), {QDir::toNativeSeparators(path)});
    } catch (const files::FileError& e) {
        Lines.clear();
        // An exception thrown inside a handler is not caught by the sibling catch clauses of the
        // same try, so this call needs a try of its own.
        try {
            ShowStopError(e.message());
        } catch (const stop::SilentAbort&) {
        }
    } catch (const stop::SilentAbort&) {
    }
    return false;
}

void showTextReportOnScreen(const QString& LayoutFile, const QStringList& Lines)
{
    TFCikti* viewer = CreateForm<TFCikti>();
    viewer->setWindowTitle(LayoutFile);
    viewer->SetLines(Lines);
    viewer->ShowModal();
    DestroyForm(viewer);
}

// Selects PrinterName in the dialog's list: the equal item, else the last containing it.
bool preselectPrinter(TFDosCikti& Dialog, const QString& PrinterName)
{
    // contains() is true for an empty string, so without this return an empty name would select
    // the last printer and suppress the dialog.
    if (PrinterName.isEmpty()) return false;
    QComboBox* list = Dialog.PCB;
    int found = list->findText(PrinterName, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // An exact match leaves found at 0 or above and the loop does not start. Otherwise the search
    // runs from the end and stops at its first hit: in "Kasa 1", "Mutfak 1", "Mutfak 2" the name
    // "Mutfak" selects index 2.
    for (int i = list->count() - 1; found < 0 && i >= 0; --i) {
        if (list->itemText(i).contains(PrinterName)) found = i;
    }
    if (found < 0) return false;
    list->setCurrentIndex(found);
    return true;
}

// The dialog is shown only when PrinterName cannot be preselected; with a match the job goes out
// without a question. Cancelling the dialog sends nothing.
void printTextReportToPrinter(const QString& LayoutFile, QStringList& Lines, const QString& PrinterName)
{
    // Held guarded: the job is sent while events are processed.
    const QPointer<TFDosCikti> dialog = CreateForm<TFDosCikti>();
    // Covers the early return on cancel as well as the end of the job.
    const auto free = qScopeGuard([&dialog] { DestroyForm(dialog); });
    if (!preselectPrinter(*dialog, PrinterName) && dialog->ShowModal() != mrOk) return;
    const TBandHeadLines& head = lastHeadLines();
    // The tests short-circuit, so the setting is read only for this layout in module 8.
    const bool longTicket =
        ModuleId == 8 && LayoutFile.toUpper() == QLatin1String("ADISYON.RPF") &&
        IsOne(ReadConfig(QStringLiteral("Adisyon"), QStringLiteral("Epson TMU Printerda Uzun Adisyon Bas"),
                         QStringLiteral("0")));
    // Copied before the job starts, so the writers do not depend on the dialog's list while events
    // are processed.
    const QString printer = dialog->PCB->currentText();
    if (longTicket)
        WriteTicketOutput(Lines, head.TitleLine, head.SeparatorLine, printer);
    else
        WriteDosOutput(Lines, head.TitleLine, head.SeparatorLine, printer);
}

// Writes UTF-8 with CRLF after each line, the last one included. Cancelling the file dialog writes
// nothing.
void saveTextReportAsFile(const QStringList& Lines)
{
    const std::optional<QString> chosen = ui::uiServices().chooseSaveFile(
        QString(), ProgramSubFolder(QStringLiteral("Text")), QtFileFilter(QStringLiteral("Text|*.txt")));
    if (!chosen || chosen->isEmpty()) return;
    QString fileName = *chosen;
    // Only a name without a suffix gets one: "rapor" becomes "rapor.Txt", while "rapor.prn" stays
    // as chosen.
    if (QFileInfo(fileName).suffix().isEmpty()) fileName += QStringLiteral(".Txt");
    try {
        files::SafeFileWriter::write(fileName, Lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n",
                                     files::SafeFileWriter::Target::UserChosen);
    } catch (const files::FileError& e) {
        ShowError(e.message());
    }
}

// Exports the rows, not the composed text; without a detail data set no file is written.
void saveReportDataAsXml(const db::Dataset* DetailDataSet)
{
    if (!DetailDataSet) return;
    SaveDataSetAsAdoXml(*DetailDataSet, ExportFolder() + QStringLiteral("XMLDosya.XML"));
}

// The host callback receives the layout name and header data only. The composed Lines are used
// just for the viewer, when no callback is set.
void showLayoutAsReport(const QString& LayoutFile, db::Dataset* HeaderDataSet, const QStringList& Lines)
{
    if (ReportHostOutputs().ShowLayoutAsReport)
        ReportHostOutputs().ShowLayoutAsReport(LayoutFile, HeaderDataSet);
    else
        showTextReportOnScreen(LayoutFile, Lines);
}

void runReportDesign(const QString& LayoutFile, db::Dataset* DetailDataSet, const QStringList& Lines)
{
    if (ReportHostOutputs().RunFormReport) {
        // Upper-casing lets the case-sensitive replace find the suffix in any spelling: "Stok.lst"
        // is run as "STOK.FR3".
        QString name = LayoutFile.toUpper();
        name.replace(QLatin1String(".LST"), QLatin1String(".FR3"));
        ReportHostOutputs().RunFormReport(name, DetailDataSet);
    } else {
        showTextReportOnScreen(LayoutFile, Lines);
    }
}

// Limits record forms to type 0 or 9 by changing ListOutputType itself, so the new value outlasts
// this report. Type 3 with an .RPF layout becomes 0, and in module 8 then 9 unless the setting, on
// by default, is switched off. Other layouts keep their type.
void adjustOutputType(const QString& Key)
{
    const bool recordForm = Key.contains(QLatin1String(".RPF"));
    if (ListOutputType != 9 && recordForm) ListOutputType = 0;
    if (recordForm && ModuleId == 8 &&
        IsOne(ReadConfig(QStringLiteral("Yazici"), QStringLiteral("Siparis ve Adisyon Direk Dos Ciktisi Ver"),
                         QStringLiteral("1"))))
        ListOutputType = 9;
}

} // namespace

const TBandHeadLines& LastTextReportHeadLines()
{
    return lastHeadLines();
}

// Returned by non-const reference so that a host can assign its callbacks; both are empty until
// then.
TReportHostOutputs& ReportHostOutputs()
{
    static TReportHostOutputs outputs;
    return outputs;
}

// The search is case-sensitive and runs over the statement, not over the text being built, so a
// WHERE inside ExtraCondition is not expanded again. "SELECT * FROM T WHERE A=1" with "B=2" gives
// "SELECT * FROM T WHERE (B=2) AND A=1".
QString PrepareBlockSQL(const QString& SQL, const QString& DateLiteral, const QString& ExtraCondition)
{
    QString statement = SQL;
    statement.replace(QLatin1String("BUGUN"), DateLiteral);
    if (ExtraCondition.isEmpty()) return statement;
    QString result;
    qsizetype from = 0;
    for (qsizetype at = statement.indexOf(QLatin1String("WHERE")); at >= 0;
         at = statement.indexOf(QLatin1String("WHERE"), from)) {
        // Six covers the five letters of WHERE and the one character after it; min keeps the cut
        // inside a statement that ends with the word.
        const qsizetype cut = std::min(at + 6, statement.size());
        result += statement.mid(from, cut - from) + u'(' + ExtraCondition + QStringLiteral(") AND ");
        from = cut;
    }
    return result + statement.mid(from);
}

// A band uses the data set that is current when its line is reached: the caller's until the first
// SQL block, then the latest block's. Because DetailDataSet is a reference, the caller is left
// with the last block's data set.
void ComposeTextReport(QStringList& Lines, const db::Dataset* HeaderDataSet, db::Dataset*& DetailDataSet,
                       const TTextReportContext& Context,
                       const std::function<db::Dataset*(const QString& SQL)>& RunBlockSQL,
                       TBandHeadLines& HeadLines)
{
    for (int i = 0; i < Lines.size(); ++i) {
        if (IsSQLBlockStart(Lines[i])) {
            Lines.removeAt(i);
            // The block's first line was the last of the layout, so there is no statement to run.
            if (i >= Lines.size()) break;
            const QString statement = Lines[i];
            // With both lines removed, index i holds the line after the statement. It is handled
            // in this same pass, since the loop's ++i would otherwise skip it.
            Lines.removeAt(i);
            DetailDataSet = RunBlockSQL(statement);
            if (i >= Lines.size()) break;
        }
        if (!IsDetailBandLine(Lines[i])) {
            QString line = Lines[i];
            // Codes are decoded before the values go in, so a "<...>" group inside a data value is
            // not taken for a printer code.
            DecodePrinterCodes(line, Context);
            FillHeaderMarkers(line, HeaderDataSet, Context);
            Lines[i] = line;
            continue;
        }
        ExpandDetailBand(Lines, i, DetailDataSet, Context, HeadLines);
    }
}

// Folio layouts follow FolioSetting alone: 0 and 2 both give the viewer, and a value outside 0 to
// 4 gives None. Other layouts follow OutputType, refined by suffix: type 5 yields ReportDesign for
// "Stok.lst", None for an .RPF and Xml for the rest.
TTextReportOutput TextReportOutputFor(const QString& LayoutFile, int OutputType, const QString& FolioSetting)
{
    using O = TTextReportOutput;
    const QString key = LayoutFile.toUpper();
    if (isFolioLayout(key)) {
        switch (NumberOr(FolioSetting, -1)) {
        case 0:
            return O::Screen;
        case 1:
            return O::Printer;
        case 2:
            return O::Screen;
        case 3:
            return O::Excel;
        case 4:
            return O::File;
        default:
            return O::None;
        }
    }
    const bool recordForm = key.contains(QLatin1String(".RPF"));
    const bool list = !recordForm && key.contains(QLatin1String(".LST"));
    switch (OutputType) {
    case 0:
        return O::Screen;
    case 1:
        return recordForm ? O::Screen : O::ScreenII;
    case 2:
        return O::Excel;
    case 3:
        return O::File;
    case 5:
        return recordForm ? O::None : list ? O::ReportDesign : O::Xml;
    case 9:
        return list ? O::None : O::Printer;
    default:
        return O::None;
    }
}

// Gathers settings and globals before composing starts. FSDM may be null here; the user code and
// database name are then empty.
TTextReportContext TextReportContext(const QString& LayoutFile)
{
    TTextReportContext c;
    c.LayoutName = LayoutFile;
    c.UserCode = FSDM ? FSDM->User : QString();
    c.ProgramDate = ProgramDate();
    // Taken once, so that time markers throughout the report agree.
    c.Now = QDateTime::currentDateTime();
    c.InstallationName = InstallationName;
    c.SecondTitle = StandardTitle2;
    const QString database = FSDM ? ConnectionDatabaseName(FSDM->DB) : QString();
    // The database name is both the key and the default, so a database without a configured title
    // prints its own name.
    c.DatabaseTitle = ReadConfig(QStringLiteral("Rapor Baslik"), database, database);
    c.ConditionsText = ReportConditionsText;
    const QString printer = QStringLiteral("Printer");
    c.BoldByFontField =
        IsOne(ReadComputerConfig(printer, QStringLiteral("FONT Alanina Göre Koyu Yaz"), QStringLiteral("0")));
    // 71 stands twice: as text for a missing setting and as the number to use when the setting's
    // text is not a number.
    c.BoldCode = NumberOr(
        ReadComputerConfig(printer, QStringLiteral("Dos Çıktısında Koyu Yazı Modu"), QStringLiteral("71")),
        71);
    c.BoldOffCode =
        NumberOr(ReadComputerConfig(printer, QStringLiteral("Dos Çıktısında Koyu Yazı Modu İptali"),
                                    QStringLiteral("72")),
                 72);
    c.BalanceColumnsByDifference = BalanceColumnsByDifference;
    c.WriteListedCount = IsOne(ReadComputerConfig(
        QStringLiteral("Rapor Ciktisi"), QStringLiteral("Listelenen Kismi Yazsin"), QStringLiteral("1")));
    c.Translate = [](const QString& Text) { return Translate(Text); };
    c.ShowMessage = [](const QString& Text) { ShowMsg(Text); };
    c.AskYesNo = [](const QString& Text) { return AskYesNo(Text); };
    return c;
}

// Returns true on each normal path, also when the output is None or the user cancels a dialog.
bool PrintTextReport(const QString& LayoutFile, db::Dataset* HeaderDataSet, db::Dataset* DetailDataSet,
                     const QString& PrinterName)
{
    const QString key = LayoutFile.toUpper();
    adjustOutputType(key);
    const bool listOrRecord = key.contains(QLatin1String(".RPF")) || key.contains(QLatin1String(".LST"));
    // The password is asked for only with type 4. When it is accepted, the layout file opens for
    // editing and nothing is printed.
    if (listOrRecord && ListOutputType == 4 &&
        AskSystemPassword(QStringLiteral("Liste Çıktı Tasarımı"), QString())) {
        RunNotepad(QDir(TSRFolder()).filePath(LayoutFile));
        return true;
    }
    // These .RPR outputs need no composed lines and use the data sets as passed in. Type 1 without
    // a host callback goes on below and reaches the viewer through ScreenII.
    if (key.contains(QLatin1String(".RPR"))) {
        if (ListOutputType == 2) {
            ExportDataSetToExcel(DetailDataSet, LayoutFile);
            return true;
        }
        if (ListOutputType == 1 && ReportHostOutputs().ShowLayoutAsReport) {
            ReportHostOutputs().ShowLayoutAsReport(LayoutFile, HeaderDataSet);
            return true;
        }
    }
    QStringList lines;
    loadTextLayout(LayoutFile, lines);
    const TTextReportContext context = TextReportContext(LayoutFile);
    // May replace the local DetailDataSet, so the Excel, Xml and ReportDesign cases below work on
    // the last SQL block's rows when the layout has one.
    ComposeTextReport(lines, HeaderDataSet, DetailDataSet, context, runBlockSQL, lastHeadLines());
    const QString folio =
        isFolioLayout(key)
            ? ReadComputerConfig(
                  QStringLiteral("Printer"),
                  QStringLiteral("Folyo ve Fatura Çıktısı (0:Ekran 1:DOS 2:Windows 3:Excel 4 :Dosya)"),
                  QStringLiteral("0"))
            : QString();
    switch (TextReportOutputFor(LayoutFile, ListOutputType, folio)) {
    case TTextReportOutput::Screen:
        showTextReportOnScreen(LayoutFile, lines);
        break;
    case TTextReportOutput::ScreenII:
        showLayoutAsReport(LayoutFile, HeaderDataSet, lines);
        break;
    case TTextReportOutput::Excel:
        ExportDataSetToExcel(DetailDataSet, LayoutFile);
        break;
    case TTextReportOutput::File:
        saveTextReportAsFile(lines);
        break;
    case TTextReportOutput::Xml:
        saveReportDataAsXml(DetailDataSet);
        break;
    case TTextReportOutput::ReportDesign:
        runReportDesign(LayoutFile, DetailDataSet, lines);
        break;
    case TTextReportOutput::Printer:
        printTextReportToPrinter(LayoutFile, lines, PrinterName);
        break;
    case TTextReportOutput::None:
        break;
    }
    return true;
}

// Creates a starter layout and leaves an existing file untouched, so edits to it survive.
// "CARIKARTLAR" gives "CARIKART.Rpf". A null DataSet writes nothing, and a standard exception ends
// here as a message.
void TextReportFileHeader(db::Dataset* DataSet, const QString& Name)
{
    try {
        const QString fileName = files::bareFileIn(TSRFolder(), Name.left(8) + QStringLiteral(".Rpf"));
        if (!DataSet || QFileInfo::exists(fileName)) return;
        QStringList lines;
        for (int i = 0; i < DataSet->fieldCount(); ++i) {
            const QString field = DataSet->field(i).name();
            // Field KOD gives "KOD       :        [KOD]"; the bracketed name is the marker that a
            // later report fills with the field's value.
            lines << field + QStringLiteral("       :        [") + field + QStringLiteral("]");
        }
        files::SafeFileWriter::write(fileName,
                                     (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()));
    }
}
