/*
 * Turns a finished list of report lines into raw printer jobs. Settings from the configuration
 * drive paging, which puts form feeds and header copies into the lines; the result is encoded to
 * bytes, written to a spool file in the Temp folder and handed to one shared raw printer object.
 * The two Write functions run this whole path and show refusals and file or print failures as
 * messages, while the Page functions can be called alone and throw when the settings leave no room
 * for data. Paging must come before encoding, because ticket pieces are cut at the form feeds it
 * adds.
 */
#include "reporting/textreport/DosOutput.h"

#include "platform/files/FileError.h"
#include "platform/files/SafeFileWriter.h"
#include "reporting/settings/SettingValues.h"

#include "core/data/Config.h"
#include "core/messages/MessageDialogs.h"
#include "core/settings/ProgramFolders.h"
#include "core/windows/WaitForms.h"
#include "platform/files/ProgramFolderFiles.h"
#include "reporting/textreport/PrinterCodes.h"
#include "reporting/textreport/Tranprn.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <stdexcept>

namespace {

constexpr QChar FormFeed = QChar(12);
constexpr int MaxSpoolFiles = 100;
constexpr int HeaderCopyLines = 2; // title and separator after each break
// Lines by which ticket pages after the first are shorter, and also the offset that
// PageTicketLines adds to the line index. ticketFirstPage keeps the first page above this number,
// so the difference used as a divisor stays positive.
constexpr int TicketLaterPageShift = 15;

using reporting::IsOne;
using reporting::NumberOr;
bool isHeaderSeparator(const QString& Line)
{
    return Line.contains(QLatin1String("-- --")) || Line.contains(QLatin1String("--  --"));
}

// With neither title nor separator nothing is inserted. With only one of them an empty line still
// goes in for the other, so a header copy is HeaderCopyLines long in either case.
void insertHeader(QStringList& Lines, int j, const QString& TitleLine, const QString& SeparatorLine)
{
    if (TitleLine.isEmpty() && SeparatorLine.isEmpty()) return;
    Lines.insert(j + 1, TitleLine);
    Lines.insert(j + 2, SeparatorLine);
}

// The line above the separator becomes the title. Known ends the search at the first match, so
// later separators, among them the copies insertHeader adds, do not replace the header.
void detectHeader(const QStringList& Lines, int j, bool& Known, QString& TitleLine, QString& SeparatorLine)
{
    if (Known || j <= 2 || !isHeaderSeparator(Lines[j])) return;
    TitleLine = Lines[j - 1];
    SeparatorLine = Lines[j];
    Known = true;
}

// A header is given, or will be found while paging.
bool hasHeader(const QStringList& Lines, const QString& TitleLine, const QString& SeparatorLine)
{
    if (!TitleLine.isEmpty() || !SeparatorLine.isEmpty()) return true;
    for (qsizetype j = 3; j < Lines.size(); ++j)
        if (isHeaderSeparator(Lines[j])) return true;
    return false;
}

int ticketFirstPage(const TDosOutputSettings& Settings)
{
    return Settings.TicketFirstPageLines > TicketLaterPageShift ? Settings.TicketFirstPageLines : 40;
}

// Lines from a break to the next one: DOS pages are N-1 apart; ticket pages
// after the first are F-15 apart, the first of them shortened by where the
// first page's break falls in that rhythm.
int shortestPageAfterBreak(const TDosOutputSettings& Settings, bool Ticket)
{
    if (!Ticket) return Settings.LinesPerPage - 1;
    const int first = ticketFirstPage(Settings);
    const int later = first - TicketLaterPageShift;
    // In 64 bits: the first page is a typed setting and may be as large as an int holds.
    const int rest = int((qint64(first) + TicketLaterPageShift) % later);
    // With F = 40 later pages hold 25 lines and rest is 55 % 25 = 5, so the page after the first
    // break has 20 lines: PageTicketLines breaks at index 40, then at 60, 85 and 110. With F = 30
    // rest is 0 and the pages after the first have 15 lines.
    return qMin(later, rest == 0 ? later : later - rest);
}

// For tickets LinesPerPage is only a switch, as their page length comes from TicketFirstPageLines.
// Ordinary output divides by LinesPerPage - 1, so there 1 must count as no breaks too.
bool breaksPages(const TDosOutputSettings& Settings, bool Ticket)
{
    return Ticket ? Settings.LinesPerPage > 0 : Settings.LinesPerPage > 1;
}

// For direct callers of the Page functions; the Write functions make the same check through
// refused beforehand and show a message instead of throwing.
void requirePageable(const QStringList& Lines, const QString& TitleLine, const QString& SeparatorLine,
                     const TDosOutputSettings& Settings, bool Ticket)
{
    const QString refusal = PagingRefusal(Lines, TitleLine, SeparatorLine, Settings, Ticket);
    if (!refusal.isEmpty()) throw std::invalid_argument(refusal.toStdString());
}

void finishLines(QStringList& Lines, const TDosOutputSettings& Settings)
{
    if (Settings.FinalFormFeed) Lines.append(QString(FormFeed));
}

bool printSpoolFile(const QString& FileName, const QString& PrinterName)
{
    TTranPrn& printer = TranPrn1();
    printer.SetFileName(FileName);
    printer.SetPrinterName(PrinterName);
    HourglassOn();
    const bool printed = printer.Print();
    HourglassOff();
    // TranPrn1 switches the printer's own messages off, so its error text has to be shown here.
    if (!printed) {
        QString text = printer.LastError() + QStringLiteral(" ") + PrinterName;
        if (!printer.LastErrorDetail().isEmpty()) text += QStringLiteral("\n") + printer.LastErrorDetail();
        ShowWarning(text);
    }
    return printed;
}

bool writeAndPrint(const QByteArray& Bytes, const QString& PrinterName)
{
    QString fileName;
    try {
        fileName = CreateSpoolFile(ProgramSubFolder(QStringLiteral("Temp")));
        if (!fileName.isEmpty()) files::SafeFileWriter::write(fileName, Bytes);
    } catch (const files::FileError& e) {
        // A refusal carries its own message. Other errors get the general text and the file name,
        // which is still empty when CreateSpoolFile itself threw.
        ShowWarning(e.refused() ? e.message() : QStringLiteral("Error:OpenFile! ") + fileName);
        return false;
    }
    // An empty name without an exception means that none of the candidate names could be written.
    if (fileName.isEmpty()) {
        ShowWarning(QStringLiteral("Error:OpenFile! "));
        return false;
    }
    return printSpoolFile(fileName, PrinterName);
}

// Shows why the settings cannot page Lines.
bool refused(const QStringList& Lines, const QString& TitleLine, const QString& SeparatorLine,
             const TDosOutputSettings& Settings, bool Ticket)
{
    const QString refusal = PagingRefusal(Lines, TitleLine, SeparatorLine, Settings, Ticket);
    if (!refusal.isEmpty()) ShowWarning(refusal);
    return !refusal.isEmpty();
}

// Names the letters the OEM code page drops before they are printed as "?".
void warnUnprintableLetters(const QStringList& Lines)
{
    const QStringList letters = UnprintableOemLetters(Lines);
    if (!letters.isEmpty()) ShowWarning(UnprintableOemLettersMessage(letters));
}

} // namespace

TDosOutputSettings ReadDosOutputSettings()
{
    TDosOutputSettings s;
    const QString printer = QStringLiteral("Printer");
    s.CondensedFirstLine = IsOne(ReadComputerConfig(
        printer, QStringLiteral("DOS Çıktısında Dar Yazı Komutu Gönder"), QStringLiteral("1")));
    // The fallback given to NumberOr is 0 and not 55; breaksPages takes 0 as no page breaks for
    // both kinds of output.
    s.LinesPerPage = NumberOr(
        ReadComputerConfig(printer, QStringLiteral("DOS Çıktı Satır Sayısı"), QStringLiteral("55")), 0);
    s.FinalFormFeed =
        IsOne(ReadComputerConfig(printer, QStringLiteral("Sayfa Sonu Komutu Gonder"), QStringLiteral("1")));
    s.TicketFirstPageLines =
        NumberOr(ReadConfig(QStringLiteral("Adisyon Basimi"),
                            QStringLiteral("1.Sayfada Adisyon kalemleri sayisi"), QStringLiteral("40")),
                 40);
    s.TicketPageByPage = IsOne(ReadComputerConfig(
        QStringLiteral("Adisyon"), QStringLiteral("Uzun Adisyonlari 2 sayfada bas"), QStringLiteral("1")));
    return s;
}

// Looks at the settings and the header, not at whether the text is long enough to reach a break,
// so a short text can be refused too.
QString PagingRefusal(const QStringList& Lines, const QString& TitleLine, const QString& SeparatorLine,
                      const TDosOutputSettings& Settings, bool Ticket)
{
    if (Lines.isEmpty() || !breaksPages(Settings, Ticket) || !hasHeader(Lines, TitleLine, SeparatorLine))
        return {};
    // With N = 3 a break comes every 2 lines and adds 2 header lines, so the loop in PageDosLines
    // would never reach the end; N = 4 leaves one data line a page. Tickets with F = 19 are
    // refused as well: later pages hold 4 lines, but the first of them only 2, since 34 % 4 = 2.
    if (shortestPageAfterBreak(Settings, Ticket) > HeaderCopyLines) return {};
    const QString setting = Ticket ? QStringLiteral("1.Sayfada Adisyon kalemleri sayisi")
                                   : QStringLiteral("DOS Çıktı Satır Sayısı");
    // A ticket value of 15 or less counts as 40 and passes the check above, so the number quoted
    // is the one in use.
    const int value = Ticket ? Settings.TicketFirstPageLines : Settings.LinesPerPage;
    return QStringLiteral("\"%1\" ayarı (%2) ile sütun başlığı tekrarlanan sayfalarda veri satırına yer "
                          "kalmıyor; ayarı değiştiriniz.")
        .arg(setting)
        .arg(value);
}

QStringList PageDosLines(QStringList Lines, QString TitleLine, QString SeparatorLine,
                         const TDosOutputSettings& Settings)
{
    if (Lines.isEmpty()) return Lines;
    requirePageable(Lines, TitleLine, SeparatorLine, Settings, false);
    if (Settings.CondensedFirstLine) Lines[0].append(QChar(15));
    const int n = Settings.LinesPerPage;
    // Only the title decides this: a separator given without a title can still be replaced by a
    // detected header.
    bool headerKnown = !TitleLine.isEmpty();
    // The size is read anew on each pass, because insertHeader lengthens the list and its copies
    // count as lines of the page.
    for (int j = 0; j < Lines.size(); ++j) {
        detectHeader(Lines, j, headerKnown, TitleLine, SeparatorLine);
        // With N = 55 breaks fall after indexes 54, 108 and 162: the first page has 55 lines,
        // later full ones 54 including the header copies. The last line gets no break, so no page
        // with a header alone follows it.
        if (n > 1 && j != 0 && j % (n - 1) == 0 && j != Lines.size() - 1) {
            Lines[j].append(FormFeed);
            insertHeader(Lines, j, TitleLine, SeparatorLine);
        }
    }
    finishLines(Lines, Settings);
    return Lines;
}

QStringList PageTicketLines(QStringList Lines, QString TitleLine, QString SeparatorLine,
                            const TDosOutputSettings& Settings)
{
    if (Lines.isEmpty()) return Lines;
    requirePageable(Lines, TitleLine, SeparatorLine, Settings, true);
    if (Settings.CondensedFirstLine) Lines[0].append(QChar(15));
    const int firstPage = ticketFirstPage(Settings);
    const QString pageCode = DecodeTicketPrinterCode();
    bool headerKnown = !TitleLine.isEmpty();
    int offset = 0;
    for (int j = 0; j < Lines.size(); ++j) {
        detectHeader(Lines, j, headerKnown, TitleLine, SeparatorLine);
        // Until the first break the offset is 0 and the divisor is F; afterwards the test is (j +
        // 15) % (F - 15). shortestPageAfterBreak computes the same rhythm, so the two must change
        // together.
        if (Settings.LinesPerPage > 0 && j != 0 && (j + offset) % (firstPage - offset) == 0) {
            offset = TicketLaterPageShift;
            if (j != Lines.size() - 1) {
                Lines[j].append(FormFeed);
                // The page code follows the form feed on the same line, so in TicketPieces it
                // becomes the first line of the next piece.
                Lines[j].append(pageCode);
                insertHeader(Lines, j, TitleLine, SeparatorLine);
            }
        }
    }
    finishLines(Lines, Settings);
    return Lines;
}

QByteArray SpoolBytes(const QStringList& Lines)
{
    QByteArray bytes;
    for (const QString& line : Lines) {
        bytes.append(EncodeOemLine(line));
        bytes.append("\r\n");
    }
    return bytes;
}

// Works on the joined text, so a form feed that a line already held cuts a piece just as one from
// paging does.
QList<QByteArray> TicketPieces(const QStringList& Lines)
{
    QString text;
    for (const QString& line : Lines)
        text += line + QStringLiteral("\r\n");
    QList<QByteArray> pieces;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype feed = text.indexOf(FormFeed, start);
        const qsizetype end = feed < 0 ? text.size() : feed + 1;
        QString piece = text.mid(start, end - start);
        start = end;
        // After the final form-feed line only its CR LF is left, and dropping it saves an extra
        // job. A blank page that ends in a form feed is kept.
        if (feed < 0 && piece.trimmed().isEmpty()) break;
        if (!pieces.isEmpty()) {
            // At a break made by paging, this first line is the ticket page code, so the blank
            // lines land between it and the header copy.
            const qsizetype lineEnd = piece.indexOf(QLatin1String("\r\n"));
            const qsizetype at = lineEnd < 0 ? piece.size() : lineEnd + 2;
            QString blanks;
            for (int i = 0; i < 11; ++i)
                blanks += QStringLiteral("\r\n");
            piece.insert(at, blanks);
        }
        pieces.append(EncodeOemLine(piece));
    }
    return pieces;
}

QString CreateSpoolFile(const QString& Folder)
{
    files::createFolders(Folder);
    for (int n = 0; n < MaxSpoolFiles; ++n) {
        const QString name = QDir(Folder).filePath(QStringLiteral("Dokum%1.Txt").arg(n));
        try {
            // Writing empty contents tests whether the name can be used. An ordinary error moves
            // on to the next number; a refusal ends the search at once.
            files::SafeFileWriter::write(name, {});
            return name;
        } catch (const files::FileError& e) {
            if (e.refused()) throw;
        }
    }
    return QString();
}

// Built on first use and shared by later calls, so each job must set its own file and printer
// name, as printSpoolFile does.
TTranPrn& TranPrn1()
{
    static TTranPrn printer = [] {
        TTranPrn made;
        made.SetDefaultMessage(false);
        return made;
    }();
    return printer;
}

// Lines is replaced by its paged form, so passing the same list again would page it twice. A
// refusal leaves it unchanged.
bool WriteDosOutput(QStringList& Lines, const QString& TitleLine, const QString& SeparatorLine,
                    const QString& PrinterName)
{
    if (Lines.isEmpty()) return false;
    const TDosOutputSettings settings = ReadDosOutputSettings();
    if (refused(Lines, TitleLine, SeparatorLine, settings, false)) return false;
    Lines = PageDosLines(Lines, TitleLine, SeparatorLine, settings);
    warnUnprintableLetters(Lines);
    return writeAndPrint(SpoolBytes(Lines), PrinterName);
}

bool WriteTicketOutput(QStringList& Lines, const QString& TitleLine, const QString& SeparatorLine,
                       const QString& PrinterName)
{
    if (Lines.isEmpty()) return false;
    const TDosOutputSettings settings = ReadDosOutputSettings();
    if (refused(Lines, TitleLine, SeparatorLine, settings, true)) return false;
    Lines = PageTicketLines(Lines, TitleLine, SeparatorLine, settings);
    // Done once for the whole ticket, before it is cut, so the operator is not warned again for
    // each piece.
    warnUnprintableLetters(Lines);
    if (!settings.TicketPageByPage) return writeAndPrint(SpoolBytes(Lines), PrinterName);
    const QList<QByteArray> pieces = TicketPieces(Lines);
    for (int i = 0; i < pieces.size(); ++i) {
        // A failed piece ends the run; the pieces before it have already been sent.
        if (!writeAndPrint(pieces[i], PrinterName)) return false;
        // The prompt appears only while a later piece still holds a form feed, so nothing is asked
        // after the last one.
        const bool anotherFeedFollows = std::any_of(pieces.begin() + i + 1, pieces.end(),
                                                    [](const QByteArray& p) { return p.contains('\f'); });
        if (anotherFeedFollows) ShowMsg(QStringLiteral("2. Adisyonu Taktiktan Sonra TAMAM a basiniz..."));
    }
    return true;
}
