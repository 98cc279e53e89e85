/*
 * Takes an archive the whole way through the download form: it lies on the test FTP server,
 * FTPdenVersiyonYukle fetches and unpacks it, and the test looks at the program folder and the
 * form's list of failures. The archive mixes entries that belong in the target folder with entries
 * that lead out of it.
 */
#include "StdFtpFixture.h"

#include "services/ftp/SetupArchive.h"

#include <archive.h>
#include <archive_entry.h>

namespace {

struct Entry
{
    const char* path;
    const char* content; // null: a link to target
    const char* target;
};

// A tar archive (libarchive reads the format from the content, whatever the name).
void writeArchive(const QString& path, std::initializer_list<Entry> entries)
{
    archive* a = archive_write_new();
    archive_write_set_format_pax_restricted(a);
    archive_write_open_filename(a, QFile::encodeName(path).constData());
    for (const Entry& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.path);
        archive_entry_set_perm(entry, 0644);
        if (e.content) {
            archive_entry_set_filetype(entry, AE_IFREG);
            // Tar stores the size in the header, so it has to be set first and match the bytes
            // written afterwards. strlen counts bytes, which suits the UTF-8 content.
            archive_entry_set_size(entry, la_int64_t(strlen(e.content)));
            archive_write_header(a, entry);
            archive_write_data(a, e.content, strlen(e.content));
        } else {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, e.target);
            archive_write_header(a, entry);
        }
        archive_entry_free(entry);
    }
    archive_write_close(a);
    archive_write_free(a);
}

} // namespace

// Three of the five entries lead out: a parent path, an absolute path and a link to /etc. They
// make the result false, but the other two must still be unpacked.
TEST_F(StdFtpFixture, SetupArchiveUnpacksInsideTheTargetFolderOnly)
{
    QDir(remote.path()).mkpath(QStringLiteral("Kurulum"));
    writeArchive(remote.filePath(QStringLiteral("Kurulum/setup.rar")),
                 {{"Setup/oku.txt", "yeni sürüm", nullptr},
                  {"../kacak.txt", "x", nullptr},
                  {"/tmp/mutlak.txt", "x", nullptr},
                  {"bag", nullptr, "/etc"},
                  {"ic", nullptr, "Setup/oku.txt"}});
    folder.writeFile(QStringLiteral("Guncel/setup.exe"), "eski");
    TFStdFtp* form = CreateForm<TFStdFtp>();
    EXPECT_FALSE(form->FTPdenVersiyonYukle({}, {}, {}, QStringLiteral("Kurulum"), QStringLiteral("Guncel"),
                                           QStringLiteral("setup")));
    EXPECT_EQ(folder.readFile(QStringLiteral("Guncel/Setup/oku.txt")), QByteArray("yeni sürüm"));
    // The setup.exe that was there is kept under a new name, with the time of the fixture's fixed
    // clock added.
    EXPECT_EQ(folder.readFile(QStringLiteral("Guncel/setup.exe_05_03_2024__14_07_09")), "eski");
    EXPECT_TRUE(QFileInfo(programPath(QStringLiteral("Guncel/ic"))).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(programPath(QStringLiteral("Guncel/bag"))));
    EXPECT_FALSE(QFile::exists(programPath(QStringLiteral("kacak.txt"))));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/mutlak.txt")));
    // One line for each of the three refused entries, so the two good ones are not reported.
    EXPECT_EQ(lines(form->mmGelmedi).size(), 3);
    DestroyForm(form);
}
