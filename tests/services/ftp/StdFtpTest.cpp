/*
 * Runs the download and upload routines over a real connection to the local test server. A test
 * puts files on either side, sets the answer to the confirmation question, passes a list of names,
 * and then checks both folders, the texts on the form and the recorded dialogs. List entries are
 * separated by semicolons and use backslashes; in these tests they map to paths below DevoridI4/
 * on the server and below the program folder locally. The last tests check the folder table, the
 * list splitting and the path rules without a transfer.
 */
#include "StdFtpFixture.h"

#include "core/FtpHook.h"
#include "services/ftp/FtpLocalPaths.h"
#include "services/ftp/FtpRoutines.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>

using testsupport::UiInteraction;

namespace {

// The fixture's clock, 5 March 2024 14:07:09, as the code under test writes it behind the name of
// a file it keeps.
const QString Stamp = QStringLiteral("05_03_2024__14_07_09");

} // namespace

// Adds the registration of the FTP routines, which must be done before a test calls them, and a
// helper that agrees to the download.
class StdFtpDownload : public StdFtpFixture
{
protected:
    void SetUp() override
    {
        StdFtpFixture::SetUp();
        stdFtp::RegisterFtpRoutines();
    }

    bool download(const QString& files, const QString& localFolder = {})
    {
        // The answer is set beforehand because the routine asks its question in the middle of the
        // call.
        uiDouble.answerYes();
        return FtpDosyalariIndir(files, localFolder);
    }
};

// The new file must take the name a.fr3, the old one must survive as a.fr3_ plus the time stamp,
// and the temporary temp_a.fr3 must be gone. The form stays open after the run so that the user
// can read the result.
TEST_F(StdFtpDownload, ListEntryKeepsTheOldFileUnderItsTimeStamp)
{
    remote.writeFile(QStringLiteral("DevoridI4/FR3/a.fr3"), "yeni");
    folder.writeFile(QStringLiteral("FR3/a.fr3"), "eski");
    EXPECT_TRUE(download(QStringLiteral("FR3\\a.fr3")));

    EXPECT_EQ(uiDouble.asked().first().text,
              QStringLiteral("ftp sitesinden dosyalar indirilecek. Emin misiniz?\r\nFR3\\a.fr3"));
    EXPECT_EQ(folder.readFile(QStringLiteral("FR3/a.fr3")), "yeni");
    EXPECT_EQ(folder.readFile(QStringLiteral("FR3/a.fr3_") + Stamp), "eski");
    EXPECT_FALSE(QFile::exists(programPath(QStringLiteral("FR3/temp_a.fr3"))));
    ASSERT_TRUE(FStdFtp);
    EXPECT_TRUE(FStdFtp->isVisible());
    EXPECT_EQ(FStdFtp->StatusText(), QStringLiteral("Aktarım Bitti"));
    EXPECT_TRUE(FStdFtp->btnKapat->isVisible());
    EXPECT_EQ(lines(FStdFtp->mmGeldi),
              QStringList{programPath(QStringLiteral("FR3/a.fr3")) + QStringLiteral(" dosyasi indirildi.")});
    // The waits asked for during the run add up to at least 2200 ms; the fixture counts them
    // without waiting.
    EXPECT_GE(waited, 2200);
}

TEST_F(StdFtpDownload, NamesWithoutFolderLongNamesAndTheSilSkip)
{
    // One letter, 145 times "a" and four characters of ending make 150 characters. The first
    // letter takes two bytes in UTF-8, so the name has 151 bytes on the server.
    const QString longName = QStringLiteral("ş") + QString(145, u'a') + QStringLiteral(".fr3");
    ASSERT_EQ(longName.size(), 150);
    remote.writeFile(QStringLiteral("DevoridI4/b.txt"), "b");
    remote.writeFile(QStringLiteral("DevoridI4/Tsr/") + longName, "uzun");
    remote.writeFile(QStringLiteral("DevoridI4/FR3/SIL_a.fr3"), "silinen");
    // SIL_a.fr3 exists on the server but is passed over without a failure line, and the result
    // stays true. The semicolon at the end adds no entry either.
    EXPECT_TRUE(download(QStringLiteral("b.txt;Tsr\\") + longName + QStringLiteral(";FR3\\SIL_a.fr3;")));
    EXPECT_EQ(folder.readFile(QStringLiteral("b.txt")), "b");
    EXPECT_EQ(folder.readFile(QStringLiteral("Tsr/") + longName), "uzun");
    EXPECT_FALSE(QFile::exists(programPath(QStringLiteral("FR3/SIL_a.fr3"))));
    EXPECT_TRUE(lines(FStdFtp->mmGelmedi).isEmpty());
}

TEST_F(StdFtpDownload, MissingFileAndOtherErrorsAndTheTemporaryFile)
{
    remote.writeFile(QStringLiteral("DevoridI4/FR3/c.fr3"), "c");
    // A folder in the way of the temporary file: an error other than a missing file.
    folder.writeFile(QStringLiteral("FR3/temp_c.fr3/x"), "x");
    // The two names fail for different reasons: yok.fr3 is not on the server, while c.fr3 is there
    // but its temporary file cannot be opened. The second line also shows that the first failure
    // does not end the run.
    EXPECT_FALSE(download(QStringLiteral("FR3\\yok.fr3;FR3\\c.fr3")));
    const QStringList failures = lines(FStdFtp->mmGelmedi);
    ASSERT_EQ(failures.size(), 2);
    EXPECT_EQ(failures[0], programPath(QStringLiteral("FR3/yok.fr3")) +
                               QStringLiteral(" alınamadı..Nedeni: FTP sitesinde bu dosya yok "));
    // Only the beginning is compared, as the reason that follows is not the fixed text for a
    // missing file.
    EXPECT_TRUE(failures[1].startsWith(programPath(QStringLiteral("FR3/c.fr3")) +
                                       QStringLiteral(" alınamadı..Nedeni: ")));
    EXPECT_FALSE(QFile::exists(programPath(QStringLiteral("FR3/temp_yok.fr3"))));
    // The folder in the way must be left with its content and not be cleared to make room.
    EXPECT_TRUE(QFile::exists(programPath(QStringLiteral("FR3/temp_c.fr3/x"))));
    EXPECT_FALSE(QFile::exists(programPath(QStringLiteral("FR3/c.fr3"))));
}

TEST_F(StdFtpDownload, ALinkInPlaceOfTheTemporaryFileIsNeverWrittenThrough)
{
    testsupport::TempFolder outside;
    remote.writeFile(QStringLiteral("DevoridI4/FR3/d.fr3"), "yeni");
    remote.writeFile(QStringLiteral("DevoridI4/FR3/e.fr3"), "yeni");
    // Brings the FR3 folder into being, without which the links below could not be created.
    folder.writeFile(QStringLiteral("FR3/keep.txt"), "");
    outside.writeFile(QStringLiteral("kept.txt"), "kendi");
    // This file does not exist. Opening the link for writing would create it outside the program
    // folder, whereas the link to kept.txt would overwrite existing content. The test covers both
    // effects.
    const QString dangling = outside.filePath(QStringLiteral("yeni.txt"));
    const QString kept = outside.filePath(QStringLiteral("kept.txt"));
    ASSERT_TRUE(QFile::link(dangling, programPath(QStringLiteral("FR3/temp_d.fr3"))));
    ASSERT_TRUE(QFile::link(kept, programPath(QStringLiteral("FR3/temp_e.fr3"))));

    // The links must not block the download either: both files arrive, so the links are taken out
    // of the way first.
    EXPECT_TRUE(download(QStringLiteral("FR3\\d.fr3;FR3\\e.fr3")));
    EXPECT_FALSE(QFileInfo::exists(dangling));
    EXPECT_EQ(outside.readFile(QStringLiteral("kept.txt")), "kendi");
    EXPECT_EQ(folder.readFile(QStringLiteral("FR3/d.fr3")), "yeni");
    EXPECT_EQ(folder.readFile(QStringLiteral("FR3/e.fr3")), "yeni");
    EXPECT_FALSE(QFileInfo(programPath(QStringLiteral("FR3/temp_d.fr3"))).isSymLink());
}

TEST_F(StdFtpDownload, ALinkedFolderOnTheWayIsNeitherWrittenNorFilledWithFolders)
{
    testsupport::TempFolder outside;
    remote.writeFile(QStringLiteral("DevoridI4/FR3/f.fr3"), "yeni");
    remote.writeFile(QStringLiteral("DevoridI4/FR3/Alt/g.fr3"), "yeni");
    ASSERT_TRUE(QFile::link(outside.path(), programPath(QStringLiteral("FR3"))));

    EXPECT_FALSE(download(QStringLiteral("FR3\\f.fr3;FR3\\Alt\\g.fr3")));

    EXPECT_TRUE(
        QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    const QString failures = lines(FStdFtp->mmGelmedi).join(u'\n');
    EXPECT_TRUE(failures.contains(QStringLiteral("f.fr3"))) << failures.toStdString();
    EXPECT_TRUE(failures.contains(QStringLiteral("g.fr3"))) << failures.toStdString();
    // The text for a file missing on the server does not contain this word, so such a failure
    // cannot pass for the refusal meant here.
    EXPECT_TRUE(failures.contains(QStringLiteral("bağlantı"))) << failures.toStdString();
}

TEST_F(StdFtpDownload, TraversalInTheListWritesNothing)
{
    // Lies above DevoridI4, where "..\kacak.txt" would find it, so that entry cannot fail merely
    // because the file is missing.
    remote.writeFile(QStringLiteral("kacak.txt"), "x");
    // Four ways out of the folder: a parent step, a leading separator, a drive letter, and parent
    // steps hidden behind a valid folder. Each is reported on its own line.
    EXPECT_FALSE(download(QStringLiteral("..\\kacak.txt;\\kacak.txt;C:\\kacak.txt;FR3\\..\\..\\kacak.txt")));
    EXPECT_EQ(lines(FStdFtp->mmGelmedi).size(), 4);
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).absoluteFilePath(QStringLiteral("../kacak.txt"))));
    EXPECT_FALSE(QFile::exists(programPath(QStringLiteral("kacak.txt"))));
}

TEST_F(StdFtpDownload, NoAndARefusedPasswordOpenNothing)
{
    uiDouble.answerNo();
    // Declining the question is not an error: the result is true, and no form is created.
    EXPECT_TRUE(FtpDosyalariIndir(QStringLiteral("FR3\\a.fr3"), {}));
    EXPECT_EQ(FStdFtp, nullptr);

    FSDM->DB->execute(QStringLiteral("UPDATE CONFIG SET VALUESTR='doğru' WHERE KEYNAME=?"),
                      {QStringLiteral("İnternetten Güncelleme Şifreniz")});
    // The value may already have been read by the first call, so the cache is emptied for the new
    // password to take effect.
    ClearConfigCache();
    uiDouble.answerText(QStringLiteral("yanlış"));
    try {
        FtpDosyalariIndir(QStringLiteral("FR3\\a.fr3"), {});
        // Reached only if the wrong password raised no exception, which must fail the test.
        ADD_FAILURE() << "no refusal";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Tasarım Degistirme Yetkiniz Sistemde Bulunamadı.");
    }
    EXPECT_EQ(FStdFtp, nullptr);
}

TEST_F(StdFtpDownload, ConnectFailuresNeverShowThePassword)
{
    const QString password = server.password();
    // A wrong password that is easy to recognise, so that finding it in the failure text is no
    // coincidence.
    writeInstallation(server.host(), QStringLiteral("Yanlis-Parola-7"));
    EXPECT_FALSE(download(QStringLiteral("a.txt")));
    EXPECT_EQ(FStdFtp->StatusText(), QStringLiteral("FTP ye bağlanılamadı"));
    const QStringList failures = lines(FStdFtp->mmGelmedi);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].startsWith(QStringLiteral("FTP ye bağlanılamadı....Nedeni: ")));
    EXPECT_TRUE(failures[0].endsWith(QStringLiteral(" DevoridI4/")));
    EXPECT_FALSE(failures[0].contains(QStringLiteral("Yanlis-Parola-7")));
    // The next download starts with a new form, so its memo holds no lines from this one.
    DestroyForm(FStdFtp);

    // The cache and the CONFIG rows are both emptied before the file is rewritten, so no value of
    // the earlier account is left in either.
    ClearConfigCache();
    FSDM->DB->execute(QStringLiteral("DELETE FROM CONFIG"));
    // Nothing listens on this port, so the connection fails before any login, this time with the
    // correct password in the settings.
    writeInstallation(QStringLiteral("127.0.0.1:%1").arg(testsupport::HttpStubServer::closedPort()),
                      password);
    EXPECT_FALSE(download(QStringLiteral("a.txt")));
    EXPECT_FALSE(FStdFtp->mmGelmedi->toPlainText().contains(password));

    stdFtp::SetInternetProbe([](const QString&) { return false; });
    EXPECT_FALSE(download(QStringLiteral("a.txt")));
    // Without internet the user gets a message box, in contrast to the failed connections above,
    // which write to the form's memo.
    EXPECT_EQ(uiDouble.messageTexts().last(), QStringLiteral("Internet bağlantısı yok."));
}

// The walk has to return from Alt to Tsr before it can fetch Z/z.txt, so that file shows that it
// came back up. The empty folder Bos is created as well.
TEST_F(StdFtpDownload, FolderRecursesSkipsBadNamesAndComesBackUp)
{
    remote.writeFile(QStringLiteral("DevoridI4/Tsr/x.txt"), "x");
    remote.writeFile(QStringLiteral("DevoridI4/Tsr/Alt/y.txt"), "y");
    // A backslash is an ordinary character in a file name on the server. Taken as a separator, the
    // name would lead from Tsr/Alt up to Tsr/kacak.txt, so the checks below look for both
    // spellings. This entry is also what makes the result false.
    remote.writeFile(QStringLiteral("DevoridI4/Tsr/Alt/..\\kacak.txt"), "kaçak");
    remote.writeFile(QStringLiteral("DevoridI4/Tsr/Z/z.txt"), "z");
    QDir(remote.path()).mkpath(QStringLiteral("DevoridI4/Tsr/Bos"));
    uiDouble.answerYes();
    EXPECT_FALSE(FtpDizinIndir(QStringLiteral("Tsr"), QStringLiteral("Tsr")));
    EXPECT_EQ(uiDouble.asked().first().text,
              QStringLiteral("ftp sitesinden Tsr dizini indirilecek. Emin misiniz?"));
    EXPECT_EQ(folder.readFile(QStringLiteral("Tsr/x.txt")), "x");
    EXPECT_EQ(folder.readFile(QStringLiteral("Tsr/Alt/y.txt")), "y");
    EXPECT_EQ(folder.readFile(QStringLiteral("Tsr/Z/z.txt")), "z");
    EXPECT_TRUE(QDir(programPath(QStringLiteral("Tsr/Bos"))).exists());
    EXPECT_FALSE(QFile::exists(programPath(QStringLiteral("Tsr/kacak.txt"))));
    EXPECT_FALSE(QFile::exists(programPath(QStringLiteral("Tsr/Alt/..\\kacak.txt"))));
    EXPECT_EQ(FStdFtp, nullptr); // freed at the end
}

TEST_F(StdFtpFixture, FolderWalkReturnsToTheParentAfterAnError)
{
    remote.writeFile(QStringLiteral("Kok/Alt/y.txt"), "y");
    TFStdFtp* form = CreateForm<TFStdFtp>();
    ASSERT_TRUE(form->ftpConnect({}, {}, {}));
    EXPECT_FALSE(form->DizinIndir(QStringLiteral("Yok"), programPath(QStringLiteral("Yok"))));
    // Folder names are relative to the current remote folder. If the failed walk stayed elsewhere,
    // the next call would look for Kok in the wrong place.
    EXPECT_EQ(form->ftp.currentFolder(), QStringLiteral("/"));
    EXPECT_TRUE(form->DizinIndir(QStringLiteral("Kok"), programPath(QStringLiteral("Kok"))));
    EXPECT_EQ(form->ftp.currentFolder(), QStringLiteral("/"));
    EXPECT_TRUE(lines(form->mmGelmedi).first().startsWith(QStringLiteral("Yok alınamadı...Nedeni: ")));
    form->ftp.disconnect();
    // Without a connection the walk must return false with a line in the memo instead of raising
    // an error to the caller.
    EXPECT_FALSE(form->DizinIndir(QStringLiteral("Kok"), programPath(QStringLiteral("Kok"))));
    EXPECT_EQ(lines(form->mmGelmedi).last(), QStringLiteral("Kok alınamadı...Nedeni: Bağlı Değil"));
    DestroyForm(form);
}

// Before a.fr3 is replaced, the old one moves into a parallel tree: DevoridI4/FR3/a.fr3 becomes
// SIL_DevoridI4/FR3/a.fr3_ plus the time stamp. For b.tsr there is nothing to keep, and its remote
// folder Tsr has to be created first.
TEST_F(StdFtpFixture, UploadKeepsTheOldRemoteFileUnderSil)
{
    stdFtp::RegisterFtpRoutines();
    remote.writeFile(QStringLiteral("DevoridI4/FR3/a.fr3"), "eski");
    folder.writeFile(QStringLiteral("FR3/a.fr3"), "yeni");
    folder.writeFile(QStringLiteral("Tsr/b.tsr"), "b");
    uiDouble.answerYes();
    EXPECT_TRUE(FtpDosyalariYukle(QStringLiteral("FR3\\a.fr3;Tsr\\b.tsr"), {}));
    EXPECT_EQ(uiDouble.asked().first().text,
              QStringLiteral("ftp sitesine dosyalar yüklecek. Emin misiniz?\r\nFR3\\a.fr3;Tsr\\b.tsr"));
    EXPECT_EQ(remote.readFile(QStringLiteral("DevoridI4/FR3/a.fr3")), "yeni");
    EXPECT_EQ(remote.readFile(QStringLiteral("SIL_DevoridI4/FR3/a.fr3_") + Stamp), "eski");
    EXPECT_EQ(remote.readFile(QStringLiteral("DevoridI4/Tsr/b.tsr")), "b");
    EXPECT_EQ(uiDouble.messageTexts().last(), QStringLiteral("Dosyalar başarı ile yüklendi."));
    EXPECT_EQ(FStdFtp, nullptr);
}

TEST_F(StdFtpFixture, UploadWithAFailedFileWarnsAndReturnsFalse)
{
    stdFtp::RegisterFtpRoutines();
    folder.writeFile(QStringLiteral("FR3/a.fr3"), "yeni");
    uiDouble.answerYes();
    // The first name does not exist locally and the last leads out of the program folder. The
    // valid one between them must still be uploaded.
    EXPECT_FALSE(FtpDosyalariYukle(QStringLiteral("FR3\\yok.fr3;FR3\\a.fr3;..\\x"), {}));
    EXPECT_EQ(remote.readFile(QStringLiteral("DevoridI4/FR3/a.fr3")), "yeni");
    const UiInteraction warning = uiDouble.asked().last();
    EXPECT_EQ(warning.kind, UiInteraction::Kind::Warning);
    EXPECT_TRUE(warning.text.contains(QStringLiteral(" gönderilemedi.Nedeni: ")));
    // One line break means two lines, one for each of the two failed names.
    EXPECT_EQ(warning.text.count(u'\n'), 1);
}

// The folder depends on both arguments. For HOTEL it changes with the id, 1 giving DevoridI4/ and
// 4 giving Belvan/Belvan/, while TEKNIK gives the same folder for 1 and 16. MUHASEBE comes back
// without a slash at the end.
TEST(StdFtpTables, RemoteBaseFolders)
{
    struct Row
    {
        int moduleId;
        const char* program;
        const char* folder;
    };
    const Row rows[] = {{1, "HOTEL", "DevoridI4/"},       {4, "HOTEL", "Belvan/Belvan/"},
                        {8, "X", "Belvan/Belvan/"},       {16, "QNV", "QNVv4/QNVv4/"},
                        {128, "HOTEL", "Dravik/Dravik/"}, {64, "MUHASEBE", "MUHASEBE"},
                        {1, "TEKNIK", "Omsula/Omsula/"},  {16, "TEKNIK", "Omsula/Omsula/"}};
    for (const Row& row : rows)
        EXPECT_EQ(stdFtp::RemoteBaseFolder(row.moduleId, QString::fromUtf8(row.program)),
                  QString::fromUtf8(row.folder))
            << row.moduleId << row.program;
}

TEST(StdFtpTables, ListSplittingAndSafeNames)
{
    using stdFtp::ListeParcala;
    // An empty text gives one empty entry and not an empty list, so code looping over the result
    // runs once.
    EXPECT_EQ(ListeParcala(QStringLiteral(";"), {}), QStringList{QString()});
    // Empty parts in the middle are kept, but the one after the last separator is dropped: "a;;b;"
    // gives three entries, the second of them empty.
    EXPECT_EQ(ListeParcala(QStringLiteral(";"), QStringLiteral("a;;b;")),
              (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
    // Neither the length of an entry nor the number of entries may be cut: 1500 characters in one,
    // then 25 entries in order.
    const QString longName(1500, u'x');
    EXPECT_EQ(ListeParcala(QStringLiteral(";"), longName).first(), longName);
    QStringList many;
    for (int i = 0; i < 25; ++i)
        many << QString::number(i);
    EXPECT_EQ(ListeParcala(QStringLiteral(";"), many.join(u';')), many);

    EXPECT_TRUE(stdFtp::IsSafeRelativeFolder(QStringLiteral("FR3\\Alt\\")));
    // An empty folder is accepted because entries such as "b.txt" name no folder.
    EXPECT_TRUE(stdFtp::IsSafeRelativeFolder({}));
    for (const char* bad : {"..\\", "\\FR3\\", "C:\\", "FR3\\..\\", "/etc/"})
        EXPECT_FALSE(stdFtp::IsSafeRelativeFolder(QString::fromUtf8(bad))) << bad;
    // A name is judged more strictly than a folder: it may not be empty or contain a separator of
    // either kind. A colon is refused in both.
    for (const char* bad : {"", ".", "..", "a\\b", "a/b", "C:a"})
        EXPECT_FALSE(stdFtp::IsSafeName(QString::fromUtf8(bad))) << bad;
}

TEST_F(StdFtpFixture, OnlyPathsBelowTheProgramFolderAreInsideIt)
{
    // cleanPath removes the slash at the end. With it, adding "Yedek" below would name a folder
    // inside the program folder instead of a sibling.
    const QString program = QDir::cleanPath(programPath(QString()));
    const QString name = QFileInfo(program).fileName();
    struct Case
    {
        QString path;
        bool inside;
    };
    // A plain prefix comparison would accept the "Yedek" paths, whose text begins with the program
    // folder's own path. "/FR3/../../a.fr3" goes down one folder and up two, so it ends beside the
    // program folder. The program folder itself does not count as inside, with or without a slash
    // at the end.
    const Case cases[] = {
        {program + QStringLiteral("/FR3/a.fr3"), true},
        {program + QStringLiteral("\\FR3\\a.fr3"), true},
        {program + QStringLiteral("/a.fr3"), true},
        {program + QStringLiteral("Yedek/a.fr3"), false},
        {program + QStringLiteral("Yedek"), false},
        {program + QStringLiteral("/../") + name + QStringLiteral("Yedek/a.fr3"), false},
        {program + QStringLiteral("/FR3/../../a.fr3"), false},
        {program, false},
        {program + u'/', false},
        {QStringLiteral("/etc/passwd"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stdFtp::InsideProgramFolder(c.path), c.inside) << c.path.toStdString();
}
