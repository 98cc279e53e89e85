#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Printer control characters inside report lines. Codes 0-127 are held as
// the character itself; codes 128-255 as a private-use character, so that
// the spool file gets the byte unchanged instead of its re-encoding through
// the OEM code page.
QChar PrinterCodeChar(int Code);

// The characters of an escape-code group's digits ("027015" or "027 015"):
// blanks ignored, three digits a code, a shorter rest read alone. A part
// that is not a number, or a code above 255, ends the decoding: Ok is false
// and the characters decoded before it are returned.
QString DecodeEscapeDigits(const QString& Digits, bool& Ok);

// The ticket page code <027099048004>.
QString DecodeTicketPrinterCode();

// The message of a bad escape-code group.
QString PrinterCodeFormatMessage();

// One line as spool-file bytes: CP857 (the OEM code page) for text,
// printer codes as their own bytes.
QByteArray EncodeOemLine(const QString& Line);

// The letters of Lines that CP857 cannot hold (printer codes aside), each
// once; the spool file would carry "?" for them.
QStringList UnprintableOemLetters(const QStringList& Lines);
// The warning that names those letters, shown before a raw job is printed.
QString UnprintableOemLettersMessage(const QStringList& Letters);
