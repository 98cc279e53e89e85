/*
 * Builds message texts only; showing or throwing them is left to the callers. Paths and folders
 * pass through shown first, and faultText supplies the middle line of the message about an
 * unreadable INI file.
 */
#include "core/settings/ConnectionParamsMessages.h"

#include "core/util/TextUtils.h"

namespace {

// A path as this system writes it, cut when long.
QString shown(const QString& Path)
{
    // The replacement runs on a copy, because QString::replace changes the string it is called on.
    return ShortenedForMessage(QString(Path).replace(u'\\', u'/'), 200);
}

QString faultText(ini::IniFault Fault)
{
    // There is no default label, so a compiler that checks enum switches can point out a new fault
    // without a text. None falls through to the empty string.
    switch (Fault) {
    case ini::IniFault::NotAFile:
        return QStringLiteral("Bu adda bir klasör var, dosya yok.");
    case ini::IniFault::NotReadable:
        return QStringLiteral("Dosyayı okuma izni yok ya da dosya okunurken hata oluştu.");
    case ini::IniFault::Utf16Text:
        return QStringLiteral("Dosya UTF-16 (Unicode) olarak kaydedilmiş; UTF-8 ya da ANSI olarak kaydedin.");
    case ini::IniFault::BinaryData:
        return QStringLiteral("Dosya metin değil (bozuk ya da başka türde bir dosya).");
    case ini::IniFault::TooLarge:
        // The size is taken from LargestFile, so the text follows the limit when that constant
        // changes.
        return QStringLiteral("Dosya bir ayar dosyası için çok büyük (en çok %1 KB).")
            .arg(ini::IniFile::LargestFile / 1024);
    case ini::IniFault::None:
        break;
    }
    return {};
}

} // namespace

QString MissingDatabaseFileMessage(const QString& Path)
{
    return QStringLiteral("Veritabanı dosyası bulunamadı: %1\nYeni bir veritabanı oluşturulmadı. "
                          "Database.Ini'deki \"Veri Tabanı Dosyası\" ayarını düzeltin ya da var olan bir "
                          "veritabanını seçin.")
        .arg(shown(Path));
}

QString UnreadableIniFileMessage(const QString& Path, ini::IniFault Fault)
{
    // Both values go into one arg call: with chained calls, a "%2" inside the path would be taken
    // for the second marker.
    return QStringLiteral("Ayar dosyası okunamıyor: %1\n%2\nDosya değiştirilmedi.")
        .arg(shown(Path), faultText(Fault));
}

QString UnwritableFolderMessage(const QString& Folder)
{
    return QStringLiteral("Klasöre yazılamıyor: %1\nProgramın bu klasörde dosya oluşturma izni yok "
                          "ya da klasör salt okunur.")
        .arg(shown(Folder));
}

QString ServerConnectionInFileModeMessage(const QString& Connection, const QString& IniFile)
{
    return QStringLiteral("%1: program dosya modunda çalışıyor (%2); bu bağlantı yalnız SQL Server "
                          "ile kurulur, SQL Server'a bağlanılmadı.")
        .arg(Connection, IniFile);
}
