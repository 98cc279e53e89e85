#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class TTranPrn;

// Raw (DOS-style) output of a finished text: page breaks with the column
// header repeated, the OEM code page, a spool file, a raw job.

struct TDosOutputSettings
{
    bool CondensedFirstLine = true; // Printer/"DOS Çıktısında Dar Yazı Komutu Gönder"
    int LinesPerPage = 55;          // Printer/"DOS Çıktı Satır Sayısı" (N); 1 or less: no breaks
    bool FinalFormFeed = true;      // Printer/"Sayfa Sonu Komutu Gonder"
    int TicketFirstPageLines = 40;  // Adisyon Basimi/"1.Sayfada Adisyon kalemleri sayisi" (F)
    bool TicketPageByPage = true;   // Adisyon/"Uzun Adisyonlari 2 sayfada bas"
};

// The settings of this computer from CONFIG.
TDosOutputSettings ReadDosOutputSettings();

// The message that refuses paging Lines with these settings, empty when they
// can be paged: with a column header (given, or a "-- --" line after the
// second) every page must carry a data line after the header's copies. It
// names the setting at fault ("DOS Çıktı Satır Sayısı", for tickets
// "1.Sayfada Adisyon kalemleri sayisi").
QString PagingRefusal(const QStringList& Lines, const QString& TitleLine, const QString& SeparatorLine,
                      const TDosOutputSettings& Settings, bool Ticket);

// Page breaks of ordinary output: a form feed after every (N-1)th line
// (0-based, counting inserted header copies), the title and separator
// inserted after it; the header is detected from a "-- --" line when none
// is given. Adds the condensed code and the final form-feed line.
// Settings that PagingRefusal refuses throw std::invalid_argument.
QStringList PageDosLines(QStringList Lines, QString TitleLine, QString SeparatorLine,
                         const TDosOutputSettings& Settings);
// Page breaks of tickets: the first page holds F lines, later ones F - 15,
// each break a form feed and the ticket page code. F of 15 or less counts as 40.
// Settings that PagingRefusal refuses throw std::invalid_argument.
QStringList PageTicketLines(QStringList Lines, QString TitleLine, QString SeparatorLine,
                            const TDosOutputSettings& Settings);

// Lines as spool-file bytes, each ended by CR LF.
QByteArray SpoolBytes(const QStringList& Lines);
// A ticket's text cut after each form feed; from the second piece on, 11
// empty lines follow the piece's first line. A blank rest is dropped.
QList<QByteArray> TicketPieces(const QStringList& Lines);

// The first "Dokum<n>.Txt" of Folder that can be created and emptied; empty
// when none of the first 100 can. A link at one of the names is refused
// (files::FileError naming it), never followed.
QString CreateSpoolFile(const QString& Folder);

// The data module's raw printer: no messages of its own, no handlers.
TTranPrn& TranPrn1();

// Pages Lines, writes the spool file to the program's Temp folder and prints
// it raw on PrinterName. A failure is shown with the failing step's text and
// the printer's name, a refused page length with PagingRefusal's message;
// the result says whether the job went out.
bool WriteDosOutput(QStringList& Lines, const QString& TitleLine, const QString& SeparatorLine,
                    const QString& PrinterName);
// The same for restaurant tickets; page by page when that setting is "1",
// the operator tearing off each ticket before the next one prints.
bool WriteTicketOutput(QStringList& Lines, const QString& TitleLine, const QString& SeparatorLine,
                       const QString& PrinterName);
