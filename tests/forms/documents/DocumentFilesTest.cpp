#include "forms/documents/DocumentFiles.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <stdexcept>

using testsupport::TempFolder;

namespace {

class DocumentFilesTest : public testing::Test
{
protected:
    DocumentFilesTest() { QDir().mkpath(documents()); }
    QString documents() const { return folder.filePath(QStringLiteral("BELGELER")); }

    TempFolder folder;
};

} // namespace

TEST_F(DocumentFilesTest, ADocumentNameIsOneNameOfTheFolder)
{
    const char* names[] = {"ALT/belge.txt", "../belge.txt", "", ".", ".."};
    QDir().mkpath(documents() + QStringLiteral("/ALT"));
    for (const char* name : names) {
        SCOPED_TRACE(name);
        try {
            WriteDocument(documents(), QString::fromUtf8(name),
                          [](QFileDevice& File) { return File.write("x") == 1; });
            ADD_FAILURE() << "written";
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QString::fromUtf8(name))) << e.what();
        }
    }
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("belge.txt"))));
    EXPECT_FALSE(QFileInfo::exists(documents() + QStringLiteral("/ALT/belge.txt")));
}

TEST_F(DocumentFilesTest, OnlyAFileOfTheFolderItselfIsDeleted)
{
    struct Case
    {
        const char* name;
        const char* file; // relative to the program folder
        bool deleted;
    };
    const Case cases[] = {
        {"a document of the folder", "BELGELER/belge.txt", true},
        {"a sibling folder with the folder's name in front", "BELGELER2/belge.txt", false},
        {"a sub-folder of the folder", "BELGELER/ALT/belge.txt", false},
        {"the folder's parent", "belge.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.writeFile(QString::fromUtf8(c.file), "belge");
        QString error;
        EXPECT_EQ(DeleteDocument(path, documents(), error), c.deleted);
        EXPECT_EQ(QFileInfo::exists(path), !c.deleted);
        if (!c.deleted) {
            EXPECT_TRUE(error.contains(path)) << error.toStdString();
        }
    }
    const QString dotted = folder.writeFile(QStringLiteral("belge.txt"), "belge");
    QString error;
    EXPECT_FALSE(DeleteDocument(documents() + QStringLiteral("/../belge.txt"), documents(), error));
    EXPECT_TRUE(QFileInfo::exists(dotted));
}
