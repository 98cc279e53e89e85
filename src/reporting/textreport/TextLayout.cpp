/*
 * Loads text layout files and replaces the markers in their lines with values. FillHeaderMarkers
 * takes the bracketed markers one by one, parses each into name, width and format, finds the value
 * among the special names or in the dataset, and fits it into the marker's own width so that the
 * columns stay in place. Printer codes in angle brackets are decoded by a separate pass. Dates and
 * numbers follow Context.Format, which is used without a null check and so must be set before
 * markers are filled.
 */
#include "reporting/textreport/TextLayout.h"

#include "core/util/AmountInWords.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/FieldKindSet.h"
#include "platform/files/BareFileName.h"
#include "platform/text/CodePages.h"
#include "platform/text/DelphiFormat.h"
#include "platform/text/IntegerText.h"
#include "reporting/textreport/PrinterCodes.h"

#include <QDir>
#include <QFile>
#include <array>

bool IsSQLBlockStart(const QString& Line)
{
    return Line.contains(QLatin1String(">>>>>>>>>>>>>>>"));
}

// Tests only that both braces occur, not their order or number.
bool IsDetailBandLine(const QString& Line)
{
    return Line.contains(QLatin1Char('{')) && Line.contains(QLatin1Char('}'));
}

// The line "<027015>AB" becomes the characters 27 and 15, then eight blanks, then "AB". The blanks
// fill the columns of the group as typed and the codes come on top, so the string grows by one
// character for each code. An opening sign without a closing one ends the decoding.
void DecodePrinterCodes(QString& Line, const TTextReportContext& Context)
{
    for (;;) {
        const qsizetype open = Line.indexOf(QLatin1Char('<'));
        if (open < 0) return;
        const qsizetype close = Line.indexOf(QLatin1Char('>'), open);
        if (close < 0) return;
        const QString digits = Line.mid(open + 1, close - open - 1);
        Line.replace(open, close - open + 1, QString(close - open + 1, QLatin1Char(' ')));
        bool ok = false;
        const QString codes = DecodeEscapeDigits(digits, ok);
        // A bad group still inserts the codes decoded before the error. The message is skipped
        // when the context has no handler for it.
        if (!ok && Context.ShowMessage) Context.ShowMessage(PrinterCodeFormatMessage());
        Line.insert(open, codes);
    }
}

namespace textlayout {

// The result is exactly Width characters long. Longer values lose their right end, numbers
// included: "12345" in width 3 gives "123".
QString FitValue(const QString& Value, int Width, Align Alignment)
{
    QString value = Value.left(Width);
    const int missing = Width - int(value.size());
    if (missing > 0) {
        switch (Alignment) {
        case Align::Right:
            value.prepend(QString(missing, QLatin1Char(' ')));
            break;
        case Align::Center:
            // An odd blank goes to the left: "ABC" in width 6 gets two before it and one after.
            value.prepend(QString((missing + 1) / 2, QLatin1Char(' ')));
            value.append(QString(Width - value.size(), QLatin1Char(' ')));
            break;
        case Align::Left:
            value.append(QString(missing, QLatin1Char(' ')));
            break;
        }
    }
    // FillHeaderMarkers searches the line from its start again after each replacement, so a
    // bracket inside a value would be taken for another marker.
    value.replace(QLatin1Char('['), QLatin1Char(' '));
    value.replace(QLatin1Char(']'), QLatin1Char(' '));
    return value;
}

QString FormatNumber(double Value, int Decimals, const text::FormatSettings& Format)
{
    static const std::array<QString, 10> formats = [] {
        std::array<QString, 10> made;
        for (int d = 0; d < 10; ++d)
            made[d] =
                d == 0 ? QStringLiteral("#,##0") : QStringLiteral("#,##0.") + QString(d, QLatin1Char('0'));
        return made;
    }();
    // The table has ten formats, so Decimals outside 0 to 9 is moved to the nearest end; 2 picks
    // "#,##0.00".
    return text::formatFloat(formats[std::clamp(Decimals, 0, 9)], Value, Format);
}

// A name with a dot is a field number counted from 0: ".3" means field(3). The dots are removed
// before the conversion, so "1.2" is 12. A bad number throws, while a null result for a plain name
// makes headerValue print UNDEFINED.
db::Field* FindMarkerField(const db::Dataset& DataSet, const QString& Name)
{
    if (!Name.contains(QLatin1Char('.'))) return DataSet.findField(Name);
    QString number = Name;
    number.remove(QLatin1Char('.'));
    bool ok = false;
    const int index = number.toInt(&ok);
    if (!ok || index < 0 || index >= DataSet.fieldCount())
        throw TTextReportError(QStringLiteral("Field index out of range: %1").arg(Name));
    return &DataSet.field(index);
}

bool IsTimeName(const QString& Name)
{
    return Name.contains(QLatin1String("SAAT"), Qt::CaseInsensitive) ||
           Name.contains(QLatin1String("TIME"), Qt::CaseInsensitive);
}

QString TimeText(const db::Field& Field, const text::FormatSettings& Format)
{
    if (Field.isNull()) return QString();
    return text::formatDateTime(QStringLiteral("hh:nn"), Field.asDateTime(), Format);
}

// Blanks replace the brackets and the M signs one for one, so positions still match the marker and
// the kind sign stays at index 1. Marker must not be empty.
QString MarkerBody(const QString& Marker, bool& Times, bool& Divide)
{
    QString s = Marker;
    s[0] = QLatin1Char(' ');
    s[s.size() - 1] = QLatin1Char(' ');
    Times = s.contains(QLatin1String("*M"));
    if (Times) s.replace(QLatin1String("*M"), QLatin1String("  "));
    Divide = s.contains(QLatin1String("/M"));
    if (Divide) s.replace(QLatin1String("/M"), QLatin1String("  "));
    return s;
}

} // namespace textlayout

namespace {

using textlayout::Align;

struct HeaderMarker
{
    QString name;
    int width = 0;
    Align align = Align::Left;
    bool words = false;
    bool hasKindDigit = false;
    int decimals = 0;
    bool times = false;  // *M
    bool divide = false; // /M
};

HeaderMarker parseHeaderMarker(const QString& Marker)
{
    HeaderMarker m;
    // Taken from the whole marker before anything is removed, because this is the room the value
    // has to fill.
    m.width = int(Marker.size());
    QString s = textlayout::MarkerBody(Marker, m.times, m.divide);
    if (s.size() > 2) {
        const QChar kind = s[1];
        if (kind == QLatin1Char('%')) {
            m.words = true;
            s[1] = QLatin1Char(' ');
        } else if (kind == QLatin1Char('>')) {
            m.align = Align::Right;
            s[1] = QLatin1Char(' ');
        } else if (kind == QLatin1Char('~')) {
            m.align = Align::Right;
            // "[~3AMOUNT]" gives width 10, 3 decimals and the name AMOUNT. The size test keeps the
            // blank that replaced the closing bracket from being read as the digit.
            m.hasKindDigit = s.size() > 3 && s[2].isDigit();
            m.decimals = m.hasKindDigit ? s[2].digitValue() : 2;
            s[1] = QLatin1Char(' ');
            if (s.size() > 3) s[2] = QLatin1Char(' ');
        } else if (kind == QLatin1Char('$') || kind == QChar(0x20AC)) {
            m.align = Align::Right;
            m.hasKindDigit = true;
            m.decimals = 2;
            s[1] = QLatin1Char(' ');
        } else if (kind == QLatin1Char(':')) {
            m.align = Align::Center;
            s[1] = QLatin1Char(' ');
        }
    }
    // Each later colon goes together with the character after it, so "[NAME:2]" leaves NAME. The
    // search starts at 2 because index 1 belongs to the kind sign.
    for (qsizetype colon = s.indexOf(QLatin1Char(':'), 2); colon >= 0; colon = s.indexOf(QLatin1Char(':'), 2))
        s.remove(colon, 2);
    s.remove(QLatin1Char(' '));
    m.name = s;
    return m;
}

// The text of a special name; false when Name is none.
bool specialValue(const QString& Name, const TTextReportContext& Context, QString& Value)
{
    const text::FormatSettings& fs = *Context.Format;
    // UNVAN1 and KORVANA are matched in any letter case, the other names exactly.
    const QString upper = Name.toUpper();
    if (Name == QLatin1String("PYETKILI"))
        Value = Context.UserCode;
    else if (Name == QLatin1String("GTARIH"))
        Value = text::formatDateTime(fs.shortDateFormat, Context.Now, fs);
    else if (Name == QLatin1String("BUGUN"))
        Value = text::formatDateTime(fs.shortDateFormat, QDateTime(Context.ProgramDate, QTime()), fs);
    else if (Name.startsWith(QLatin1String("BUGUN+"))) {
        bool ok = false;
        // "BUGUN+7" is seven days after ProgramDate; "BUGUN+-3" parses as -3 and goes three days
        // back.
        const int days = Name.mid(6).toInt(&ok);
        if (!ok) throw TTextReportError(text::notAnIntegerMessage(Name.mid(6)));
        Value = text::formatDateTime(fs.shortDateFormat,
                                     QDateTime(Context.ProgramDate.addDays(days), QTime()), fs);
    } else if (Name == QLatin1String("FILITRE"))
        Value.clear();
    else if (upper == QLatin1String("UNVAN1"))
        Value = Context.InstallationName;
    else if (Name == QLatin1String("UNVAN2"))
        Value = Context.SecondTitle;
    else if (Name == QLatin1String("BUSAAT"))
        Value = text::formatDateTime(fs.longTimeFormat, Context.Now, fs);
    else if (upper == QLatin1String("KORVANA"))
        Value = Context.DatabaseTitle;
    else
        return false;
    return true;
}

// The header value of a time field: five characters from two before the first ":".
QString headerTimeText(const db::Field& Field, const text::FormatSettings& Format)
{
    const QString full =
        db::DateTimeKinds.contains(Field.kind()) ? textlayout::TimeText(Field, Format) : Field.asString();
    const qsizetype colon = full.indexOf(QLatin1Char(':'));
    // "08:30:15" is cut to "08:30". A text with no colon, or with a single digit before it as in
    // "8:30", is returned whole.
    if (colon < 2) return full;
    return full.mid(colon - 2, 5);
}

// The order of the tests decides: special names win over fields of the same name, and time names
// over the % sign and number handling. Of the fields left after that, only float kinds with a
// value are scaled and given decimals; others show their display text, null ones nothing.
QString headerValue(const HeaderMarker& m, const db::Dataset* DataSet, const TTextReportContext& Context)
{
    QString special;
    if (specialValue(m.name, Context, special)) return special;
    db::Field* field = DataSet ? textlayout::FindMarkerField(*DataSet, m.name) : nullptr;
    if (!field) return QStringLiteral("UNDEFINED");
    const text::FormatSettings& fs = *Context.Format;
    if (textlayout::IsTimeName(m.name)) return headerTimeText(*field, fs);
    if (m.words) return AmountInWords(field->asFloat());
    if (!db::isFloatKind(field->kind()) || field->isNull())
        return field->isNull() ? QString() : field->displayText();
    double value = field->asFloat();
    if (m.times) value *= 1000000;
    if (m.divide) value /= 1000000;
    const bool currency = field->kind() == db::FieldKind::Currency;
    // With neither ~ nor a currency sign, a currency field gets 2 decimals and other float fields
    // none. An explicit digit wins, so ~0 prints a currency field without decimals.
    const int decimals = currency && !m.hasKindDigit ? 2 : m.decimals;
    return textlayout::FormatNumber(value, decimals, fs);
}

} // namespace

// HeaderDataSet may be null; markers that are not special names then print UNDEFINED.
void FillHeaderMarkers(QString& Line, const db::Dataset* HeaderDataSet, const TTextReportContext& Context)
{
    for (;;) {
        const qsizetype open = Line.indexOf(QLatin1Char('['));
        if (open < 0) return;
        const qsizetype close = Line.indexOf(QLatin1Char(']'), open);
        if (close < 0) return;
        const HeaderMarker marker = parseHeaderMarker(Line.mid(open, close - open + 1));
        const QString value = headerValue(marker, HeaderDataSet, Context);
        Line.replace(open, marker.width, textlayout::FitValue(value, marker.width, marker.align));
    }
}

// Path is set even when opening fails; Lines changes only on success.
bool ReadTextLayoutFile(const QString& Folder, const QString& Name, QStringList& Lines, QString& Path)
{
    const QDir dir(Folder);
    Path = files::bareFileIn(Folder, Name);
    // On a case-sensitive file system this still finds a layout whose name differs only in letter
    // case.
    if (!QFile::exists(Path)) {
        const QStringList entries = dir.entryList(QDir::Files);
        for (const QString& entry : entries) {
            if (entry.compare(Name, Qt::CaseInsensitive) == 0) {
                Path = dir.filePath(entry);
                break;
            }
        }
    }
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QByteArray bytes = file.readAll();
    // The byte order mark is cut off here, or it would stay as an extra character at the start of
    // the first line.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    const QString text =
        text::isValidUtf8(bytes) ? QString::fromUtf8(bytes) : text::decode(bytes, text::CodePage::Cp1254);
    Lines = text.split(QLatin1Char('\n'));
    for (QString& line : Lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    }
    // A line end at the end of the file leaves one empty entry after the split, which is not a
    // line. An empty file gives an empty list and still returns true.
    if (!Lines.isEmpty() && Lines.last().isEmpty()) Lines.removeLast();
    return true;
}
