#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QPagedPaintDevice;

// The viewer's print through the printer driver, kept apart from the
// painter: the lines become a stream of printed lines, bold switches and
// form feeds, which the painter then puts on the pages.

struct TViewerPrintItem
{
    enum class Kind
    {
        Line,
        FormFeed,
        // The end of the last page of a paged stream (nothing is printed).
        PageEnd
    };
    Kind kind = Kind::Line;
    QString text;
    bool bold = false;

    bool operator==(const TViewerPrintItem&) const = default;
};

// Lines per page P of the driver print: LinesPerPage, scaled by 210/297 in landscape.
int ViewerPageLength(int LinesPerPage, bool Landscape);

// The stream: a bold title block until the first dash separator line, page
// footers " Sayfa : n" and the column header repeated once a separator was
// seen, P shortened by 3 after the first page. P of 3 or less: no breaks.
// Accounting (module 64) prints account lines ("100".."999" at 2-4) bold.
QList<TViewerPrintItem> PrintViewerText(const QStringList& Lines, int PageLength, int ModuleId);

// Whether to print landscape: the widest of the first 16 lines against
// Limit; Ask gets the question text and says yes or no.
bool AskLandscape(const QStringList& Lines, bool Landscape, int Limit, int FontSize,
                  const std::function<bool(const QString&)>& Ask,
                  const std::function<QString(const QString&)>& Translate);

// The most printed lines between two form feeds of the stream.
int LongestViewerSheet(const QList<TViewerPrintItem>& Items);

// Paints the stream on Printer (any paged device) in FontName/FontSize, one sheet per page of
// a paged stream (a new sheet at every form feed), its lines spaced to fit
// the longest page. A page that cannot fit at that font size is refused
// (std::runtime_error naming the line count and the size) before anything
// is printed. A stream without pages flows on at the font's spacing.
void PaintViewerText(QPagedPaintDevice& Printer, const QList<TViewerPrintItem>& Items,
                     const QString& FontName, int FontSize, bool FixedPitch);
