/*
 * Runs FTP transfers behind a small window that shows arrived files, failures and a status line.
 * ftpConnect refills the shared unit state and opens the connection; the _ftpSetup methods build
 * remote and local paths from that state, so they need a connect first. Downloads go to a
 * temporary file, the old file is set aside, and only then does the new one take its name. Folder
 * downloads recurse by changing the server's current folder and returning afterwards. Errors
 * during transfers are mostly turned into failure lines, so FailureCount tells more than a single
 * return value.
 */
#include "services/ftp/stdFtp.h"

#include "core/data/SQLHelpers.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "platform/files/FileError.h"
#include "platform/files/ProgramFolderFiles.h"
#include "platform/files/SafeFileWriter.h"
#include "platform/net/FtpError.h"
#include "platform/stop/SilentAbort.h"
#include "platform/stop/UserError.h"
#include "platform/ui/GuardedHandler.h"
#include "services/ftp/FtpEnvironment.h"
#include "services/ftp/FtpLocalPaths.h"
#include "services/ftp/SetupArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace stdFtp;

namespace {

const QString NoEndpoint = QStringLiteral("no endpoint configured");

QPlainTextEdit* newMemo(QWidget* parent, const char* name, const QColor& color)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setReadOnly(true);
    memo->setFont(QFont(QStringLiteral("Tahoma")));
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Base, color);
    memo->setPalette(palette);
    return memo;
}

QString errorText(const std::exception& e)
{
    // A network error carries its text as a QString; for other exceptions what() is read as UTF-8.
    if (const auto* net = dynamic_cast<const net::NetworkError*>(&e)) return net->message();
    return QString::fromUtf8(e.what());
}

bool remoteMissing(const std::exception& e)
{
    // The typed answer is asked first; the text search also catches errors that are no FtpError or
    // do not report the missing file themselves.
    if (const auto* ftp = dynamic_cast<const net::FtpError*>(&e); ftp && ftp->remoteMissing()) return true;
    return errorText(e).contains(QStringLiteral("No such file or directory"));
}

QString remotePath(const QString& Name)
{
    return QString(Name).replace(u'\\', u'/');
}

// Renames from to to; false when the system could not, a refusal (a link on the way) is thrown.
bool MovedUnlessRefused(const QString& From, const QString& To)
{
    try {
        files::moveFile(From, To);
        return true;
    } catch (const files::FileError& e) {
        // A refusal must reach the caller as an exception: a plain false lets KeepOldFile fall
        // back to copying, which must not happen for a refused path.
        if (e.refused()) throw;
        return false;
    }
}

} // namespace

TFStdFtp::TFStdFtp(QWidget* Owner) : TFormML(Owner)
{
    setObjectName(QStringLiteral("FStdFtp"));
    setWindowTitle(QStringLiteral("ftp bağlantısı"));
    resize(480, 357);
    mmGeldi = newMemo(this, "mmGeldi", QColor(215, 255, 210));
    mmGeldi->setFixedHeight(82);
    mmGelmedi = newMemo(this, "mmGelmedi", QColor(255, 204, 209));
    Image1 = new QProgressBar(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setTextVisible(false);
    Image1->setFixedWidth(153);
    // With the range 0 to 1 the bar stands still; StartAnimation turns it into a busy bar.
    Image1->setRange(0, 1);
    pnlStatus = new QLabel(this);
    pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    pnlStatus->setFixedHeight(41);
    pnlStatus->setAutoFillBackground(true);
    QPalette silver = pnlStatus->palette();
    silver.setColor(QPalette::Window, QColor(192, 192, 192));
    pnlStatus->setPalette(silver);
    btnKapat = new QPushButton(QStringLiteral("&Kapat"), pnlStatus);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    // Stays hidden until a routine shows it at its end.
    btnKapat->hide();
    auto* statusLayout = new QHBoxLayout(pnlStatus);
    statusLayout->setContentsMargins(8, 0, 8, 0);
    statusLayout->addStretch();
    statusLayout->addWidget(btnKapat);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mmGeldi);
    layout->addWidget(mmGelmedi, 1);
    layout->addWidget(Image1, 0, Qt::AlignHCenter);
    layout->addWidget(pnlStatus);
    ftp.setOptions({30000, 15000});
    connect(btnKapat, &QPushButton::clicked, this, ui::guarded([this] { btnKapatClick(); }));
}

TFStdFtp::~TFStdFtp()
{
    // Another window may have taken over the global pointer meanwhile, so it is cleared only if it
    // still points here.
    if (FStdFtp == this) FStdFtp = nullptr;
}

void TFStdFtp::FormDestroy()
{
    // The connection is closed and the status set while the child widgets still exist; the base
    // class's part comes last.
    if (ftp.isConnected()) ftp.disconnect();
    SetStatusText(QStringLiteral("İşlem Tamamlandı."));
    if (FStdFtp == this) FStdFtp = nullptr;
    TFormML::FormDestroy();
}

void TFStdFtp::btnKapatClick()
{
    if (ftp.isConnected()) ftp.disconnect();
    close();
}

void TFStdFtp::SetStatusText(const QString& Text)
{
    pnlStatus->setText(QStringLiteral("  ") + Text);
    // Paints at once, because the transfer that follows may keep the event loop from running.
    pnlStatus->repaint();
}

QString TFStdFtp::StatusText() const
{
    // Takes off the two spaces that SetStatusText puts in front.
    return pnlStatus->text().mid(2);
}

void TFStdFtp::AddFailure(const QString& Line)
{
    // The routines judge success by this counter, so failures must be added here and not written
    // straight into mmGelmedi.
    ++FFailures;
    mmGelmedi->appendPlainText(Line);
}

void TFStdFtp::AddArrived(const QString& Line)
{
    mmGeldi->appendPlainText(Line);
}

void TFStdFtp::StartAnimation()
{
    Image1->setRange(0, 0); // a busy bar moves on its own
}

void TFStdFtp::ClearLists()
{
    mmGeldi->clear();
    mmGelmedi->clear();
    FFailures = 0;
    SetStatusText({});
}

// Empty arguments fall back to the configured values. Without a usable network it returns before
// touching the unit state, which then still holds the values of the last connect, and it adds no
// failure line.
bool TFStdFtp::ftpConnect(const QString& aHost, const QString& aUsername, const QString& aPassword)
{
    if (!InternetVar()) {
        ShowMsg(QStringLiteral("Internet bağlantısı yok."));
        return false;
    }
    TFtpUnitState& state = UnitState();
    state.Host = ConfiguredHost();
    state.UserName = ConfiguredUserName();
    state.Password = ConfiguredPassword();
    state.ProgramFolder = ProgramFolder();
    state.RemoteBaseFolder = RemoteBaseFolder(ModuleId, ProgramName);
    // Arguments override the configuration for this connection only; the unit state keeps the
    // configured values.
    const QString host = aHost.isEmpty() ? state.Host : aHost;
    const QString user = aUsername.isEmpty() ? state.UserName : aUsername;
    const QString password = aPassword.isEmpty() ? state.Password : aPassword;

    SetStatusText(QStringLiteral("Ftp Server a bağlanılıyor..."));
    bool connected = false;
    try {
        // Thrown inside the try block so that an empty host ends up in the failure list like a
        // refused connection.
        if (host.trimmed().isEmpty()) throw stop::UserError(NoEndpoint);
        ftp.connectTo(host, user, password);
        connected = true;
    } catch (const std::exception& e) {
        AddFailure(Translate(QStringLiteral("FTP ye bağlanılamadı....Nedeni: ")) + errorText(e) + u' ' +
                   state.RemoteBaseFolder);
    }
    SetStatusText(
        host + QStringLiteral(" FTP Server\"") +
        (ftp.isConnected() ? QStringLiteral("ına Bağlanıldı. ") : QStringLiteral("ına Bağlanılamadı. ")));
    return connected;
}

// A failure shows only in the failure list and its count; the return value is true either way.
bool TFStdFtp::ftpChangeDir(const QString& aPath)
{
    try {
        ftp.changeFolder(remotePath(aPath));
    } catch (const std::exception& e) {
        AddFailure(Translate(QStringLiteral("FTP de dizin bulunamadı.....Nedeni: ")) + errorText(e));
    }
    return true;
}

// Errors leave no failure line. If the folder really could not be made, it is left to the rename
// or upload that follows to fail.
bool TFStdFtp::ftpMakeDir(const QString& aPath)
{
    try {
        ftp.makeFolder(remotePath(aPath));
    } catch (const std::exception&) {
        // The folder may exist.
    }
    return true;
}

// Moves an existing Target out of the way: "a.exe" becomes "a.exe_" plus the time stamp. Backup
// stays empty when there was no old file, and PutInPlace relies on that. False means the old file
// was copied but could not be removed, so it still stands at Target.
bool TFStdFtp::KeepOldFile(const QString& Target, QString& Backup)
{
    Backup.clear();
    if (!QFile::exists(Target)) return true;
    Backup = Target + u'_' + TimeStamp();
    if (MovedUnlessRefused(Target, Backup)) return true;
    // A copy replaces the old file only once it holds all of it.
    CopyFileTo(Target, Backup);
    // The old file is deleted only after the sizes agree; a short copy throws and leaves Target as
    // it was.
    if (QFileInfo(Backup).size() != QFileInfo(Target).size())
        throw stop::UserError(QStringLiteral("%1 kopyalanamadı").arg(Backup));
    try {
        files::removeFile(Target);
    } catch (const files::FileError&) {
        ShowMsg(QStringLiteral("Eski tasarım silinemedi !"));
        return false;
    }
    return true;
}

bool TFStdFtp::PutInPlace(const QString& Temporary, const QString& Target, const QString& Backup)
{
    if (MovedUnlessRefused(Temporary, Target)) return true;
    // Brings the old file back, but only if there was one and nothing stands at Target now. The
    // result stays false, since the new file did not arrive.
    if (!Backup.isEmpty() && !QFile::exists(Target)) MovedUnlessRefused(Backup, Target);
    return false;
}

// Replaces one local file by a remote one. For "Kur/a.exe" the data first goes to
// "Kur/temp_a.exe"; the old file is renamed only after the download has succeeded, so a broken
// transfer leaves it in place. Failures, exceptions included, come back as false with a failure
// line.
bool TFStdFtp::DosyaIndir(const QString& SFName, const QString& TFName)
{
    const QString source = remotePath(SFName);
    const QString target = NormalizePath(TFName);
    const QFileInfo info(target);
    const QString folder = info.path() + u'/';
    // Lies in the same folder as the target, so the final step is a rename within one folder and
    // not a copy.
    const QString temporary = folder + QStringLiteral("temp_") + info.fileName();
    if (!InsideProgramFolder(target) || !IsSafeName(info.fileName())) {
        AddFailure(TFName + Translate(QStringLiteral(" alınamadı..Nedeni: ")) + UnsafeNameReason());
        return false;
    }
    SetStatusText(info.fileName() + QStringLiteral(" ftp sitesinden indiriliyor."));
    try {
        files::createFolders(folder);
        // A stale temporary file, or a link in its place, goes; the download then creates
        // the name anew and fails rather than follow whatever appears there meanwhile.
        const QFileInfo stale(temporary);
        // exists() follows links and is false for a dangling one, so isSymLink() is asked as well.
        if ((stale.exists() || stale.isSymLink()) && !files::removeFile(temporary))
            throw stop::UserError(QStringLiteral("%1 silinemedi").arg(temporary));
        // The download opens its file by name: a link on the way is refused first.
        files::SafeFileWriter::checkTarget(temporary);
        Wait(100);
        // Must come before KeepOldFile, which takes the old file away from its name.
        ftp.download(source, temporary);
        QString backup;
        if (!KeepOldFile(target, backup)) {
            AddFailure(TFName + Translate(QStringLiteral(" alınamadı..Nedeni: ")) +
                       QStringLiteral("Eski tasarım silinemedi !"));
            return false;
        }
        Wait(100);
        if (!PutInPlace(temporary, target, backup)) {
            AddFailure(TFName + Translate(QStringLiteral(" alınamadı..Nedeni: ")) +
                       QStringLiteral("%1 yerine konamadı").arg(temporary));
            return false;
        }
        Wait(100);
        AddArrived(TFName + Translate(QStringLiteral(" dosyasi indirildi.")));
        return true;
    } catch (const std::exception& e) {
        if (remoteMissing(e)) {
            AddFailure(TFName + Translate(QStringLiteral(" alınamadı..Nedeni: FTP sitesinde bu dosya yok ")));
            try {
                files::removeFile(temporary);
            } catch (const files::FileError&) {
                // The download failed already; a temporary file that cannot go stays.
            }
        } else {
            AddFailure(TFName + Translate(QStringLiteral(" alınamadı..Nedeni: ")) + errorText(e));
        }
        // Keeps the window painting with the failure visible for three seconds before the caller
        // goes on.
        Wait(3000);
        return false;
    }
}

// Makes the folders from the top down, since a server does not create missing parents: "A/B/"
// makes "A/" and then "A/B/". A leading "/" is dropped, so the path counts from the server's
// current folder; an empty Folder makes nothing.
void TFStdFtp::MakeRemoteFolders(const QString& Folder)
{
    QString path;
    for (const QString& part : Folder.split(u'/', Qt::SkipEmptyParts)) {
        path += part + u'/';
        ftpMakeDir(path);
    }
}

// SFName is the remote path and TFName the local one, the same order as in DosyaIndir although the
// data flows the other way.
bool TFStdFtp::DosyaYukle(const QString& SFName, const QString& TFName)
{
    const QString target = remotePath(SFName);
    const QString source = NormalizePath(TFName);
    if (!InsideProgramFolder(source)) {
        AddFailure(TFName + Translate(QStringLiteral(" gönderilemedi.Nedeni: ")) + UnsafeNameReason());
        return false;
    }
    SetStatusText(TFName + QStringLiteral(" internete gönderiliyor."));
    try {
        const QString stamp = u'_' + TimeStamp();
        const QString folder = target.left(target.lastIndexOf(u'/') + 1);
        // The prefix goes before the whole path: "Belvan/Belvan/a.exe" is kept as
        // "SIL_Belvan/Belvan/a.exe_" plus the stamp. Old files thus gather in a folder tree of
        // their own, whose folders must exist before the rename.
        const QString kept = QStringLiteral("SIL_") + target + stamp;
        MakeRemoteFolders(folder);
        MakeRemoteFolders(kept.left(kept.lastIndexOf(u'/') + 1));
        // An old file that cannot be kept is not overwritten.
        if (ftp.exists(target)) ftp.rename(target, kept);
        ftp.upload(source, target);
        AddArrived(TFName + Translate(QStringLiteral(" dosyasi yüklendi.")));
        return true;
    } catch (const std::exception& e) {
        AddFailure(TFName + Translate(QStringLiteral(" gönderilemedi.Nedeni: ")) + errorText(e));
        return false;
    }
}

// AktifDir must be empty or end in a separator, because the parts are simply joined. With the base
// "Belvan/Belvan/", "Alt\" and "a.exe" give "Belvan/Belvan/Alt\a.exe", in which DosyaIndir then
// turns the backslash round.
bool TFStdFtp::DosyaIndir_ftpSetup(const QString& SFName, const QString& TFName, const QString& AktifDir)
{
    const TFtpUnitState& state = UnitState();
    return DosyaIndir(state.RemoteBaseFolder + AktifDir + SFName,
                      state.ProgramFolder + NormalizePath(AktifDir) + TFName);
}

bool TFStdFtp::DosyaYukle_ftpSetup(const QString& SFName, const QString& TFName, const QString& AktifDir)
{
    const TFtpUnitState& state = UnitState();
    return DosyaYukle(state.RemoteBaseFolder + AktifDir + SFName,
                      state.ProgramFolder + NormalizePath(AktifDir) + TFName);
}

// SDirName may be a path or, in the recursion, a bare name relative to the server's current
// folder. Exceptions end here as a failure line, so a broken subfolder does not stop the folder
// above it.
bool TFStdFtp::DizinIndir(const QString& SDirName, const QString& TDirName)
{
    const QString folder = remotePath(SDirName);
    try {
        if (!ftp.isConnected()) ShowStopError(QStringLiteral("Bağlı Değil"));
        // Remembered because the entries are fetched by bare name: unless the server is put back
        // here, on success and on failure, the next sibling would be looked for in the wrong
        // folder.
        const QString parent = ftp.currentFolder();
        ftp.changeFolder(folder);
        SetStatusText(folder + QStringLiteral(" dizini indiriliyor."));
        bool result = false;
        try {
            result = DizinIndirEntries(folder, TDirName);
        } catch (...) {
            ftp.changeFolder(parent);
            throw;
        }
        ftp.changeFolder(parent);
        return result;
    } catch (const stop::SilentAbort&) {
        AddFailure(folder + Translate(QStringLiteral(" alınamadı...Nedeni: ")) +
                   QStringLiteral("Bağlı Değil"));
        return false;
    } catch (const std::exception& e) {
        AddFailure(folder + Translate(QStringLiteral(" alınamadı...Nedeni: ")) + errorText(e));
        return false;
    }
}

bool TFStdFtp::DizinIndirEntries(const QString& SDirName, const QString& TDirName)
{
    const QString localFolder = NormalizePath(TDirName);
    // InsideProgramFolder refuses the program folder itself, yet it is a valid target here.
    // Testing a made-up child solves this: with the root "/app", "/app" alone fails but "/app/x"
    // passes.
    if (!InsideProgramFolder(localFolder + QStringLiteral("/x"))) throw stop::UserError(UnsafeNameReason());
    if (!files::createFolders(localFolder))
        throw stop::UserError(QStringLiteral("%1 oluşturulamadı").arg(localFolder));
    QList<net::FtpEntry> entries;
    // The whole list is taken before the first transfer, since the downloads and subfolders below
    // use the same connection and change its current folder. Following "." or ".." would recurse
    // without end or climb out of the tree.
    for (const net::FtpEntry& entry : ftp.list())
        if (entry.name != u"." && entry.name != u"..") entries.append(entry);
    for (const net::FtpEntry& entry : entries) {
        if (!IsSafeName(entry.name)) {
            AddFailure(SDirName + u'/' + entry.name + Translate(QStringLiteral(" alınamadı...Nedeni: ")) +
                       UnsafeNameReason());
            continue;
        }
        const QString target = localFolder + u'/' + entry.name;
        // The result of a subfolder is not passed up; its failures are in the shared count.
        if (entry.kind == net::FtpEntry::Kind::Folder)
            DizinIndir(entry.name, target);
        else if (!DosyaIndir(entry.name, target))
            AddFailure(entry.name + Translate(QStringLiteral(" indirilemedi")));
    }
    // Says that the folder was listed and worked through, not that all its entries arrived.
    return true;
}

// Fetches aSetupFile plus ".rar" from aFtpPath into aLocalPath, a folder relative to the program
// folder, and unpacks it there. aSetupFile is given without an extension: "Kur" stands for the
// archive "Kur.rar" and the program "Kur.exe".
bool TFStdFtp::FTPdenVersiyonYukle(const QString& Ahost, const QString& Ausername, const QString& Apassword,
                                   const QString& aFtpPath, const QString& aLocalPath,
                                   const QString& aSetupFile)
{
    ftpConnect(Ahost, Ausername, Apassword);
    ftpChangeDir(aFtpPath);
    const QString archiveName = aSetupFile + QStringLiteral(".rar");
    if (!IsSafeRelativeFolder(aLocalPath) || !IsSafeName(archiveName)) {
        AddFailure(archiveName + Translate(QStringLiteral(" alınamadı")) + QStringLiteral(": ") +
                   UnsafeNameReason());
        return false;
    }
    const QString folder = UnitState().ProgramFolder + NormalizePath(aLocalPath);
    const QString folderPath = folder.endsWith(u'/') || folder.isEmpty() ? folder : folder + u'/';
    // Taken once, so the old .exe and .rar carry the same stamp and can be matched later.
    const QString stamp = TimeStamp();
    for (const QString& extension : {QStringLiteral(".exe"), QStringLiteral(".rar")}) {
        const QString existing = folderPath + aSetupFile + extension;
        try {
            // A rename that merely fails is passed over, and DosyaIndir sets an old .rar aside by
            // itself; a refusal ends the update before anything is downloaded.
            if (QFile::exists(existing)) MovedUnlessRefused(existing, existing + u'_' + stamp);
        } catch (const files::FileError& e) {
            AddFailure(e.message());
            return false;
        }
    }
    if (!DosyaIndir(archiveName, folderPath + archiveName)) {
        AddFailure(archiveName + Translate(QStringLiteral(" alınamadı")));
        return false;
    }
    QStringList failures;
    // The archive is unpacked into the folder it lies in. The lines go through a separate list and
    // then through AddFailure, so they also raise the window's failure count.
    const bool unpacked = UnpackArchive(folderPath + archiveName, folderPath, failures);
    for (const QString& line : failures)
        AddFailure(line);
    return unpacked;
}
