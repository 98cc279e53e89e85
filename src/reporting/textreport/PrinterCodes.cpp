/*
 * Translates between printer control codes, the characters that carry them inside report lines,
 * and the bytes of the spool file. Codes from 128 up travel as private-use characters, so
 * EncodeOemLine can tell them from letters and write each as a single byte, while the rest goes
 * through CP857.
 */
#include "reporting/textreport/PrinterCodes.h"

#include "platform/text/CodePages.h"

#include <algorithm>

namespace {

constexpr char16_t HighCodeBase = 0xF700; // U+F780..U+F7FF stand for bytes 0x80..0xFF

bool isHighCode(QChar c)
{
    return c.unicode() >= HighCodeBase + 0x80 && c.unicode() <= HighCodeBase + 0xFF;
}

} // namespace

// Code 200 (0xC8) becomes U+F7C8, and EncodeOemLine subtracts HighCodeBase to get 0xC8 back. Code
// must lie within 0 to 255, which DecodeEscapeDigits checks before calling.
QChar PrinterCodeChar(int Code)
{
    return Code < 0x80 ? QChar(char16_t(Code)) : QChar(char16_t(HighCodeBase + Code));
}

QString DecodeEscapeDigits(const QString& Digits, bool& Ok)
{
    QString digits = Digits;
    digits.remove(QLatin1Char(' '));
    QString decoded;
    Ok = true;
    for (int pos = 0; pos < digits.size(); pos += 3) {
        // The digits "02701" give 27 from "027" and then 1 from "01".
        const QString part = digits.mid(pos, 3);
        const bool isNumber = std::all_of(part.begin(), part.end(), [](QChar c) { return c.isDigit(); });
        const int code = isNumber ? part.toInt() : -1;
        if (code < 0 || code > 255) {
            Ok = false;
            break;
        }
        decoded.append(PrinterCodeChar(code));
    }
    return decoded;
}

QString DecodeTicketPrinterCode()
{
    bool ok = false;
    return DecodeEscapeDigits(QStringLiteral("027099048004"), ok);
}

QString PrinterCodeFormatMessage()
{
    return QStringLiteral("Yazıcı Komutları Hatalı; Formatı <027015> Şeklinde Olmalı");
}

QByteArray EncodeOemLine(const QString& Line)
{
    QByteArray bytes;
    bytes.reserve(Line.size());
    qsizetype start = 0;
    // Runs one step past the end so that the last stretch of text is encoded too.
    for (qsizetype i = 0; i <= Line.size(); ++i) {
        if (i < Line.size() && !isHighCode(Line[i])) continue;
        if (i > start) bytes.append(text::encode(Line.mid(start, i - start), text::CodePage::Cp857));
        if (i < Line.size()) bytes.append(char(Line[i].unicode() - HighCodeBase));
        start = i + 1;
    }
    return bytes;
}

QStringList UnprintableOemLetters(const QStringList& Lines)
{
    QString text = Lines.join(QLatin1Char('\n'));
    // Printer codes are written as bytes and do not pass through CP857, so they must not be
    // reported.
    text.removeIf(isHighCode);
    return text::unencodableCharacters(text, text::CodePage::Cp857);
}

QString UnprintableOemLettersMessage(const QStringList& Letters)
{
    QStringList named;
    for (const QString& Letter : Letters)
        named << QStringLiteral("\"%1\"").arg(Letter);
    return QStringLiteral("Yazıcının kod sayfası (CP857) şu harfleri basamaz; yerlerine \"?\" basılacak: %1")
        .arg(named.join(QStringLiteral(", ")));
}
