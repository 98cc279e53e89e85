#pragma once

#include "platform/stop/UserError.h"
#include "platform/text/FormatSettings.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <stdexcept>

// What composing a text report needs besides the layout and its data sets,
// filled by the caller (from CONFIG and the program globals), so that the
// composition itself reads no settings.
struct TTextReportContext
{
    QString LayoutName;           // the layout's file name as given
    QString UserCode;             // PYETKILI
    QDate ProgramDate;            // BUGUN
    QDateTime Now;                // GTARIH, BUSAAT
    QString InstallationName;     // UNVAN1
    QString SecondTitle;          // UNVAN2
    QString DatabaseTitle;        // KORVANA
    QString ConditionsText;       // printed above the detail band of lists
    bool BoldByFontField = false; // Printer/"FONT Alanina Göre Koyu Yaz"
    int BoldCode = 71;            // Printer/"Dos Çıktısında Koyu Yazı Modu"
    int BoldOffCode = 72;         // Printer/"Dos Çıktısında Koyu Yazı Modu İptali"
    bool BalanceColumnsByDifference =
        false;                    // Genel Tanimlar/"Mizanda Bakiye Sutunlarini Fark Alarak Hesapla"
    bool WriteListedCount = true; // Rapor Ciktisi/"Listelenen Kismi Yazsin"
    const text::FormatSettings* Format = &text::FormatSettings::turkish();

    // Translation of the report's own texts; unchanged when not set.
    std::function<QString(const QString&)> Translate;
    // The information box (bad printer-code group).
    std::function<void(const QString&)> ShowMessage;
    // A Yes/No question; true on Yes (a band field the data set lacks).
    std::function<bool(const QString&)> AskYesNo;

    QString translated(const QString& Text) const { return Translate ? Translate(Text) : Text; }
    // The layout's upper-cased name.
    QString layoutKey() const { return LayoutName.toUpper(); }
};

// A report that cannot go on (a field number out of range, a field the
// operator did not want skipped, a bad BUGUN+ offset).
class TTextReportError : public stop::UserError
{
public:
    explicit TTextReportError(const QString& Message) : stop::UserError(Message) {}
};
