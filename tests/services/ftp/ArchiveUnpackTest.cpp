/*
 * Runs stdFtp::UnpackArchive on small archives and checks that entries and links cannot reach past
 * the target folder, while links that stay inside keep working. A test lists its entries in
 * archive order, writeArchive turns them into a tar or mtree file in a temporary folder, and the
 * function unpacks that file into "setup". The outcome is read from the return value, the list of
 * failures and the state of the disk. Order matters in the link cases, because a later link can
 * change where an earlier one leads.
 */
#include "services/ftp/SetupArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

enum class Kind
{
    File,
    Folder,
    Symlink,
    Hardlink
};

struct Entry
{
    Kind kind;
    const char* path;
    const char* value = ""; // a file's content, a link's target
};

enum class Format
{
    Tar,
    Mtree
};

const char* formatName(Format format)
{
    return format == Format::Tar ? "tar" : "mtree";
}

// An archive written by libarchive; mtree records no file contents, so its
// archives here hold folders and links only.
void writeArchive(const QString& path, Format format, const std::vector<Entry>& entries)
{
    archive* a = archive_write_new();
    if (format == Format::Tar)
        archive_write_set_format_pax_restricted(a);
    else
        archive_write_set_format_mtree(a);
    ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(path).constData()), ARCHIVE_OK);
    for (const Entry& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.path);
        // A folder needs the execute bits of 0755 to be entered, or nothing could be created below
        // it; a file does without them.
        archive_entry_set_perm(entry, e.kind == Kind::Folder ? 0755 : 0644);
        // Links carry no data: their value is a target, so the size stays 0 and no data is written
        // after the header.
        const size_t size = e.kind == Kind::File ? strlen(e.value) : 0;
        switch (e.kind) {
        case Kind::File:
            archive_entry_set_filetype(entry, AE_IFREG);
            break;
        case Kind::Folder:
            archive_entry_set_filetype(entry, AE_IFDIR);
            break;
        case Kind::Symlink:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, e.value);
            break;
        // libarchive has no file type for a hard link. It is a regular entry with a hard link
        // target, and that target is the path of another entry in the archive.
        case Kind::Hardlink:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_hardlink(entry, e.value);
            break;
        }
        // The size is stored in the header, so it is set before archive_write_header, and the data
        // follows the header.
        archive_entry_set_size(entry, la_int64_t(size));
        archive_write_header(a, entry);
        if (size) archive_write_data(a, e.value, size);
        archive_entry_free(entry);
    }
    // Closing writes out what is still pending, so the archive is complete before a test unpacks
    // it.
    archive_write_close(a);
    archive_write_free(a);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // The marker tells a file that cannot be opened from one that is empty, and shows up in the
    // message of a failed comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A temporary folder holding "setup" (the target), a file "outside.txt"
// beside it and the archive.
class ArchiveUnpackTest : public ::testing::Test
{
protected:
    QString path(const QString& relative) const { return temp.filePath(relative); }
    QString target() const { return path(QStringLiteral("setup")); }
    bool unpack(Format format, const std::vector<Entry>& entries)
    {
        writeArchive(path(QStringLiteral("archive")), format, entries);
        // Cleared for each run, so that the number of failures belongs to this archive alone when
        // a test unpacks several in a loop.
        failures.clear();
        return stdFtp::UnpackArchive(path(QStringLiteral("archive")), target(), failures);
    }
    void writeOutside()
    {
        QFile file(path(QStringLiteral("outside.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("outside");
    }
    // Where the link at the relative path of the target folder leads, or empty.
    QString resolved(const QString& relative) const
    {
        // canonicalFilePath follows all links on the way and returns an empty string when the path
        // does not exist, which includes a link to nothing.
        return QFileInfo(target() + u'/' + relative).canonicalFilePath();
    }
    // Compares canonical paths, so a link in the path of the temporary folder itself makes no
    // difference. The slash in the prefix keeps a sibling such as "setup2" from counting as inside
    // "setup".
    bool insideTarget(const QString& relative) const
    {
        const QString root = QFileInfo(target()).canonicalFilePath();
        const QString where = resolved(relative);
        return where == root || where.startsWith(root + u'/');
    }

    QTemporaryDir temp;
    QStringList failures;
};

} // namespace

// The text of a link target is not enough to judge it. With l leading to ".", the target "l/.."
// looks like the target folder itself, but following l first and then going up ends in its parent.
TEST_F(ArchiveUnpackTest, ALinkThroughAnEarlierLinkCannotLeadOut)
{
    struct Case
    {
        const char* name;
        std::vector<Entry> entries;
        const char* refused; // the link that must not exist afterwards
    };
    // In the third case "b/c/../.." reads as the target folder while b does not exist. Once b
    // leads to ".", b/c is just c, and the two steps up end one folder too high. So a must be gone
    // at the end although it was written first.
    const std::vector<Case> cases = {
        {"dot then up through it", {{Kind::Symlink, "./l", "."}, {Kind::Symlink, "./m", "l/.."}}, "m"},
        {"through a folder link",
         {{Kind::Folder, "a"}, {Kind::Symlink, "a/up", ".."}, {Kind::Symlink, "x", "a/up/.."}},
         "x"},
        {"a later link turns an earlier one",
         {{Kind::Symlink, "a", "b/c/../.."}, {Kind::Symlink, "b", "."}},
         "a"},
        {"up out", {{Kind::Symlink, "u", "../outside.txt"}}, "u"},
        {"absolute", {{Kind::Symlink, "abs", "/etc"}}, "abs"},
    };
    for (Format format : {Format::Tar, Format::Mtree}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(formatName(format)) + ": " + c.name);
            // Links left by the previous case would change where the next ones lead, so each case
            // starts without a target folder.
            QDir(target()).removeRecursively();
            EXPECT_FALSE(unpack(format, c.entries));
            // isSymLink looks at the link itself. An existence check would follow it and miss a
            // link whose target does not exist.
            EXPECT_FALSE(QFileInfo(target() + u'/' + QLatin1String(c.refused)).isSymLink());
            // One failure means that the refused link is the only entry reported and the other
            // entries of the case were accepted.
            EXPECT_EQ(failures.size(), 1) << failures.join(u'\n').toStdString();
            // QDir::System makes the listing include broken links, which would otherwise be left
            // out and escape the check.
            for (const QString& name : QDir(target()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                                QDir::System | QDir::Hidden))
                EXPECT_TRUE(insideTarget(name)) << name.toStdString();
        }
    }
}

// All three links end at the target folder itself. For m, l leads to ".", sub is entered and ".."
// comes back; sub/back goes up one folder and then through l. Refusing every target with ".." in
// it would break this test.
TEST_F(ArchiveUnpackTest, LinksThatStayInsideAreKept)
{
    for (Format format : {Format::Tar, Format::Mtree}) {
        SCOPED_TRACE(formatName(format));
        QDir(target()).removeRecursively();
        EXPECT_TRUE(unpack(format, {{Kind::Symlink, "./l", "."},
                                    {Kind::Folder, "sub"},
                                    {Kind::Symlink, "./m", "l/sub/.."},
                                    {Kind::Symlink, "sub/back", "../l"}}))
            << failures.join(u'\n').toStdString();
        for (const char* link : {"l", "m", "sub/back"}) {
            EXPECT_TRUE(QFileInfo(target() + u'/' + QLatin1String(link)).isSymLink()) << link;
            EXPECT_EQ(resolved(QLatin1String(link)), QFileInfo(target()).canonicalFilePath()) << link;
        }
    }
}

// A hard link to x is a second name for the same link, so removing x alone would leave h leading
// out. The target of x goes wrong only when y is created after it.
TEST_F(ArchiveUnpackTest, AHardLinkOfALinkThatLeadsOutIsRemovedWithIt)
{
    unpack(Format::Tar,
           {{Kind::Symlink, "x", "y/.."}, {Kind::Symlink, "y", "."}, {Kind::Hardlink, "h", "x"}});
    for (const char* link : {"x", "h"}) {
        const QFileInfo info(target() + u'/' + QLatin1String(link));
        // Either outcome will do: the name is no longer a link, or it leads to a place inside the
        // target folder.
        EXPECT_TRUE(!info.isSymLink() || insideTarget(QLatin1String(link))) << link;
    }
}

// The entry "./" names the target folder itself, so nothing is left of its path once the dot is
// taken away.
TEST_F(ArchiveUnpackTest, TheArchivesOwnTopFolderIsNoFailure)
{
    // As "tar -C folder -cf setup.tar ." writes it.
    EXPECT_TRUE(unpack(
        Format::Tar, {{Kind::Folder, "./"}, {Kind::Folder, "./Setup"}, {Kind::File, "./Setup/a.exe", "hi"}}))
        << failures.join(u'\n').toStdString();
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_EQ(readFile(target() + QStringLiteral("/Setup/a.exe")), "hi");
}

// Links on an entry's path are followed as long as they stay inside: with l leading to ".",
// l/sub/oku.txt arrives as sub/oku.txt. The link a leads to the parent folder once b exists, so
// a/outside.txt would name the file beside the target.
TEST_F(ArchiveUnpackTest, EntriesAreWrittenThroughTheLinksTheyName)
{
    // Puts a real file where the escaping path would arrive, so that writing through it would show
    // as changed content.
    writeOutside();
    EXPECT_FALSE(unpack(Format::Tar, {{Kind::Symlink, "l", "."},
                                      {Kind::Folder, "l/sub"},
                                      {Kind::File, "l/sub/oku.txt", "yeni"},
                                      {Kind::Symlink, "a", "b/c/../.."},
                                      {Kind::Symlink, "b", "."},
                                      {Kind::File, "a/outside.txt", "overwritten"},
                                      {Kind::Hardlink, "kopya.txt", "l/sub/oku.txt"},
                                      {Kind::Hardlink, "dis.txt", "a/outside.txt"}}));
    EXPECT_EQ(readFile(target() + QStringLiteral("/sub/oku.txt")), QByteArray("yeni"));
    EXPECT_EQ(readFile(target() + QStringLiteral("/kopya.txt")), QByteArray("yeni"));
    EXPECT_EQ(readFile(path(QStringLiteral("outside.txt"))), QByteArray("outside"));
    EXPECT_FALSE(QFileInfo::exists(target() + QStringLiteral("/dis.txt")));
    // The file and the hard link through the escaping link, and that link itself.
    EXPECT_EQ(failures.size(), 3) << failures.join(u'\n').toStdString();
}

// The link is there before unpacking and has the same name as the entry. Opening that name for
// writing would follow the link and change outside.txt, so the link has to be removed first.
TEST_F(ArchiveUnpackTest, AnExistingLinkIsReplacedNotWrittenThrough)
{
    writeOutside();
    // QFile::link does not create missing folders, so the target folder has to exist before the
    // link is placed in it.
    QDir().mkpath(target());
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside.txt")), target() + QStringLiteral("/oku.txt")));
    EXPECT_TRUE(unpack(Format::Tar, {{Kind::File, "oku.txt", "yeni"}})) << failures.join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo(target() + QStringLiteral("/oku.txt")).isSymLink());
    EXPECT_EQ(readFile(target() + QStringLiteral("/oku.txt")), QByteArray("yeni"));
    EXPECT_EQ(readFile(path(QStringLiteral("outside.txt"))), QByteArray("outside"));
}

// The rules for links apply below the target folder and not to the way there. Here "program" is a
// link to "real"; it must stay a link, and the files must arrive in real/setup.
TEST_F(ArchiveUnpackTest, LinksOnTheTargetFoldersOwnPathAreLeftAlone)
{
    QDir().mkpath(path(QStringLiteral("real/setup")));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("real")), path(QStringLiteral("program"))));
    failures.clear();
    // The steps of unpack() are written out because that helper has "setup" fixed as its target.
    writeArchive(path(QStringLiteral("archive")), Format::Tar,
                 {{Kind::Folder, "Setup"}, {Kind::File, "Setup/oku.txt", "yeni"}});
    EXPECT_TRUE(stdFtp::UnpackArchive(path(QStringLiteral("archive")), path(QStringLiteral("program/setup")),
                                      failures))
        << failures.join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("program"))).isSymLink());
    EXPECT_EQ(readFile(path(QStringLiteral("real/setup/Setup/oku.txt"))), QByteArray("yeni"));
}

// An mtree file names where its data lies on this computer; no such data is copied in.
TEST_F(ArchiveUnpackTest, AnMtreeFileTakesNoDataFromThisComputer)
{
    writeOutside();
    QFile manifest(path(QStringLiteral("archive")));
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
    // The contents keyword gives the path of a local file from which libarchive's mtree reader
    // takes the data of the entry.
    manifest.write("#mtree\n./kopya.txt type=file contents=" +
                   QFile::encodeName(path(QStringLiteral("outside.txt"))) + "\n./klasor type=dir\n");
    // Closing flushes the text to disk before the archive is read back.
    manifest.close();
    failures.clear();
    EXPECT_FALSE(stdFtp::UnpackArchive(path(QStringLiteral("archive")), target(), failures));
    EXPECT_FALSE(QFileInfo::exists(target() + QStringLiteral("/kopya.txt")));
    // The folder comes after the refused file, so its presence shows that one refusal does not end
    // the unpacking.
    EXPECT_TRUE(QFileInfo(target() + QStringLiteral("/klasor")).isDir());
    EXPECT_EQ(failures.size(), 1) << failures.join(u'\n').toStdString();
}
