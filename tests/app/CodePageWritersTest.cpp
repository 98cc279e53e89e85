// Every file written back in the code page it was read in: a text that code
// page cannot hold is written as UTF-8 (which the readers try first), so
// the file reads back as it was saved.
#include "forms/help/HelpTextFile.h"
#include "platform/ini/IniFile.h"
#include "platform/text/CodePages.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct CodePageWriter
{
    const char* name;
    QByteArray legacyFile; // what an older program wrote, in CP1254
    // Reads the file at path, gives it text, saves it.
    std::function<void(const QString& path, const QString& text)> save;
    // The text as the program reads it again.
    std::function<QString(const QString& path)> read;
};

const CodePageWriter writers[] = {
    {"help and notes file", text::encode(QStringLiteral("Şifre notu"), text::CodePage::Cp1254),
     [](const QString& path, const QString& text) {
         THelpTextFile file(path);
         file.Load();
         QString error;
         ASSERT_TRUE(file.Save(text, error)) << error.toStdString();
     },
     [](const QString& path) { return THelpTextFile(path).Load(); }},
    {"INI file (settings, layouts)",
     text::encode(QStringLiteral("[Görünüm]\r\nBaşlık=Şifre notu\r\n"), text::CodePage::Cp1254),
     [](const QString& path, const QString& text) {
         ini::IniFile file(path);
         file.writeString(QStringLiteral("Görünüm"), QStringLiteral("Başlık"), text);
     },
     [](const QString& path) {
         return ini::IniFile(path).readString(QStringLiteral("Görünüm"), QStringLiteral("Başlık"), QString());
     }},
};

TEST(CodePageWriters, AFileReadInCp1254NeverLosesALetterItIsSavedWith)
{
    const QString texts[] = {QStringLiteral("Şifre notu ğüİ"), QStringLiteral("not 😀"),
                             QStringLiteral("中文"), QStringLiteral("Ã¼ passes for UTF-8 in CP1254")};
    testsupport::TempFolder folder;
    for (const CodePageWriter& writer : writers) {
        for (const QString& text : texts) {
            const QString path = folder.filePath(QStringLiteral("file"));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(writer.legacyFile);
            file.close();
            writer.save(path, text);
            EXPECT_EQ(writer.read(path), text) << writer.name << ": " << text.toStdString();
        }
    }
}

} // namespace
