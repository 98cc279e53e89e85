/*
 * Produces the text lines of default print layouts, for a list and for a detail record. For a
 * list, each column gets one common width, and its caption, dashes and bracketed marker are all
 * built to that width so that the three lines stay aligned.
 */
#include "forms/ado/AdoListLayout.h"

#include "platform/text/TurkishText.h"

namespace {

constexpr int PixelsPerCharacter = 8;
constexpr int MinimumDateWidth = 10;
constexpr int MaxBandLength = 1000;
constexpr int DetailNameWidth = 20;

QStringList headerLines(bool Turkish)
{
    // The blank counts bring each header line to 105 characters, for example 16 + 71 + 18 or 8 +
    // 77 + 20, so a changed text needs a changed count.
    const QString blanks71(71, QLatin1Char(' ')), blanks77(77, QLatin1Char(' ')),
        blanks79(79, QLatin1Char(' '));
    if (Turkish)
        return {QStringLiteral(" Korvana Bilisim") + blanks71 + QStringLiteral("Tarih : [BUGUN   ]"),
                QStringLiteral(" [UNVAN1") + blanks77 + QStringLiteral("] Saat  : [>BUSAAT ]"),
                QStringLiteral(" [UNVAN2") + blanks77 + QStringLiteral("] Yetki.: [PYETKILI]")};
    return {QStringLiteral(" Korvana") + blanks79 + QStringLiteral("Date  : [BUGUN   ]"),
            QStringLiteral(" [UNVAN1") + blanks77 + QStringLiteral("] Time  : [>BUSAAT ]"),
            QStringLiteral(" [UNVAN2") + blanks77 + QStringLiteral("] User  : [PYETKILI]")};
}

bool isDateMarker(const QString& Marker)
{
    // Turkish upper-casing turns "Tarih" into the form with a dotted capital, while "TARIH" keeps
    // its plain I; both must match.
    const QString upper = text::turkishUpper(Marker);
    return upper == QStringLiteral("TARİH") || upper == QLatin1String("TARIH");
}

} // namespace

QStringList AdoListLayoutLines(const QList<TAdoListLayoutColumn>& Columns, const QString& Caption,
                               bool Turkish, bool MultiLanguage)
{
    QStringList lines{QString()};
    lines << headerLines(Turkish);
    lines << QLatin1Char(' ') + Caption << QString();
    QString captions, dashes, band;
    for (const TAdoListLayoutColumn& column : Columns) {
        QString marker = column.FieldName;
        if (column.Numeric) marker.prepend(MultiLanguage ? QLatin1Char('|') : QLatin1Char('>'));
        // 100 pixels give 12 characters; 40 pixels give 5, which the marker ">TUTAR" raises to 6 +
        // 2 = 8.
        int width = qMax(column.WidthPixels / PixelsPerCharacter, int(marker.size()) + 2);
        if (isDateMarker(marker)) width = qMax(width, MinimumDateWidth);
        captions += QLatin1Char(' ') + column.Caption.left(width).leftJustified(width);
        dashes += QLatin1Char(' ') + QString(width, QLatin1Char('-'));
        band += QStringLiteral(" [") + marker.leftJustified(width - 2) + QLatin1Char(']');
    }
    // The opening brace takes the place of the band's first blank, so the brackets stay under
    // their dashes. The cut comes before the closing brace is added, so a long band still ends
    // with one.
    lines << captions << dashes << QLatin1Char('{') + band.mid(1).left(MaxBandLength) + QLatin1Char('}');
    return lines;
}

QStringList AdoDetailRecordLayoutLines(const QStringList& FieldNames)
{
    QStringList lines;
    for (const QString& name : FieldNames)
        lines << name.leftJustified(DetailNameWidth) + QStringLiteral(" : [") + name + QLatin1Char(']');
    return lines;
}
