/*
 * Turns the bytes of a list layout into lines and those lines into SQL, a title and a grid design
 * text. RprLines settles the encoding and line ends, then ParseRprLayout reads the first line as
 * SQL and sends each dashed line to AddColumns, which cuts the caption above and the field below
 * at the same character positions.
 */
#include "reporting/tool/definition/RprImport.h"

#include "platform/stop/UserError.h"
#include "platform/text/CodePages.h"
#include "platform/text/TurkishText.h"

#include <QRegularExpression>
#include <stdexcept>

namespace {

// The match is exact on capitals, so dotted, dotless and letter-spaced spellings each need their
// own entry.
const char* const TitleWords[] = {"L İ S T E S İ", "R A P O R U", "LISTESI", "LİSTESİ",
                                  "RAPORU",        "REPORT",      "LIST"};

bool IsTitleLine(const QString& Line)
{
    const QString Upper = text::turkishUpper(Line);
    for (const char* Word : TitleWords)
        if (Upper.contains(QString::fromUtf8(Word))) return true;
    return false;
}

// The field of a column's text below the dashes: after a marker character,
// before a width or closing bracket.
QString ReduceField(QString Field)
{
    // Each cut works on what the previous one left: [AD:20] becomes AD:20] and then AD.
    for (QChar Marker : {QLatin1Char('^'), QLatin1Char('+'), QLatin1Char('~'), QLatin1Char('[')}) {
        const qsizetype At = Field.indexOf(Marker);
        if (At >= 0) Field = Field.mid(At + 1);
    }
    for (QChar End : {QLatin1Char(':'), QLatin1Char(']')}) {
        const qsizetype At = Field.indexOf(End);
        if (At >= 0) Field = Field.left(At);
    }
    return Field;
}

// The sections of the columns one dashed line describes.
void AddColumns(const QStringList& Lines, int LineIndex, QStringList& Out)
{
    if (LineIndex + 1 >= Lines.size())
        throw stop::UserError(
            QStringLiteral("RPR dosyası hatalı: %1. satırdaki çizgilerin altında alan satırı yok.")
                .arg(LineIndex + 1));
    const QString& Dashes = Lines[LineIndex];
    const QString& Below = Lines[LineIndex + 1];
    const QString& Above = Lines[LineIndex - 1];
    qsizetype Position = Dashes.indexOf(QStringLiteral("--"));
    // Runs must be one blank apart, as Position moves on by length plus one: for "---- ------" the
    // cuts are 0 to 3 and 5 to 10.
    const QStringList Runs = Dashes.mid(Position).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& Run : Runs) {
        const qsizetype Length = Run.size();
        const QString Field = ReduceField(Below.mid(Position, Length).trimmed());
        const QString Caption = Above.mid(Position, Length).trimmed();
        if (!Field.isEmpty()) {
            Out << QLatin1Char('[') + Field + QLatin1Char(']');
            // Both numbers come from the growing line count. With six lines a column, the first
            // gets Index=1 and ID=2, the second 7 and 8.
            Out << QStringLiteral("Index=%1").arg(Out.size());
            Out << QStringLiteral("ID=%1").arg(Out.size());
            Out << QStringLiteral("Caption=") + Caption << QStringLiteral("FieldName=") + Field
                << QStringLiteral("Visible=1");
        }
        Position += Length + 1;
    }
}

} // namespace

QStringList RprLines(const QByteArray& Bytes)
{
    const QByteArray Body = Bytes.startsWith("\xEF\xBB\xBF") ? Bytes.mid(3) : Bytes;
    const QString Text =
        text::isValidUtf8(Body) ? QString::fromUtf8(Body) : text::decode(Body, text::CodePage::Cp1254);
    // The CR LF pair comes first in the pattern, or it would count as two breaks.
    QStringList Lines = Text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (!Lines.isEmpty() && Lines.last().isEmpty()) Lines.removeLast();
    return Lines;
}

TRprLayout ParseRprLayout(const QStringList& Lines)
{
    TRprLayout Layout;
    Layout.Sql = Lines.value(0);
    const qsizetype OrderBy = Layout.Sql.indexOf(QStringLiteral("ORDER BY"), 0, Qt::CaseInsensitive);
    if (OrderBy >= 0) Layout.Sql.truncate(OrderBy);
    QStringList Out;
    for (int I = 1; I < Lines.size(); ++I) {
        if (Lines[I].contains(QStringLiteral("--")))
            AddColumns(Lines, I, Out);
        else if (IsTitleLine(Lines[I]))
            Layout.Title = Lines[I].trimmed();
    }
    if (!Out.isEmpty())
        Layout.GridDesign =
            "\xEF\xBB\xBF" + (Out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    return Layout;
}
