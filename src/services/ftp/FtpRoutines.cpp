/*
 * Carries out the three transfers offered to other layers: downloading a list of files, uploading
 * one, and downloading a folder. A run checks a password, asks for confirmation, connects through
 * a transfer window and then hands the work to that window file by file or as a whole folder. The
 * connect must come first because it fills the unit state from which the paths are built. Refused
 * names and failed transfers are collected in the window, and its failure count decides the
 * result. A refused password throws, while a declined confirmation returns true.
 */
#include "services/ftp/FtpRoutines.h"

#include "core/FtpHook.h"
#include "core/messages/MessageDialogs.h"
#include "core/security/Passwords.h"
#include "core/windows/FormClasses.h"
#include "forms/base/FormFactory.h"
#include "platform/stop/UserError.h"
#include "services/ftp/FtpEnvironment.h"
#include "services/ftp/FtpLocalPaths.h"
#include "services/ftp/stdFtp.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <stdexcept>

namespace stdFtp {

namespace {

const QString DownloadPasswordKey = QStringLiteral("İnternetten Güncelleme Şifreniz");
const QString UploadPasswordKey = QStringLiteral("İnternete Yükleme Şifreniz");
const char* const DesignRightMissing = "Tasarım Degistirme Yetkiniz Sistemde Bulunamadı.";
const char* const FolderRightMissing = "Dizin Indirme Yetkiniz Sistemde Bulunamadı.";

// Throws rather than returning, so a caller runs on only after the password was accepted and
// before it has made a window.
void checkPassword(const QString& key, const char* refusal)
{
    if (!AskSystemPassword(key, QString())) throw stop::UserError(QString::fromUtf8(refusal));
}

// One name of a list: its relative folder (ending in "\") and its file name.
struct TListEntry
{
    QString Folder;
    QString Name;
    bool Safe = false;
};

// "Kur/a.exe" gives the folder "Kur\" and the name "a.exe". A bare "a.exe" has no separator, so
// lastIndexOf is -1, the folder part is empty and localFolder takes its place. "Kur\" leaves an
// empty name and is marked unsafe.
TListEntry splitEntry(const QString& entry, const QString& localFolder)
{
    const QString text = QString(entry).replace(u'/', u'\\');
    const qsizetype slash = text.lastIndexOf(u'\\');
    TListEntry result;
    result.Folder = text.left(slash + 1);
    result.Name = text.mid(slash + 1);
    if (result.Folder.isEmpty()) result.Folder = localFolder;
    if (!result.Folder.isEmpty() && !result.Folder.endsWith(u'\\')) result.Folder += u'\\';
    result.Safe = IsSafeRelativeFolder(result.Folder) && IsSafeName(result.Name);
    return result;
}

// The transfer window the routine made; freed when the routine ends.
class TOwnWindow
{
public:
    TOwnWindow() : FForm(CreateForm<TFStdFtp>())
    {
        // The new window also takes over the global pointer, whatever that pointed to before.
        FStdFtp = FForm;
        FForm->show();
    }
    // Runs on early returns and exceptions too, so text needed from the window must be read before
    // the routine returns.
    ~TOwnWindow() { DestroyForm(FForm); }
    TFStdFtp* operator->() const { return FForm; }
    TFStdFtp* get() const { return FForm; }

private:
    TFStdFtp* FForm;
};

QString failureLines(const TFStdFtp* form)
{
    return form->mmGelmedi->toPlainText();
}

} // namespace

QStringList ListeParcala(const QString& Separator, const QString& Text)
{
    if (Text.isEmpty()) return {QString()};
    QStringList names = Text.split(Separator);
    // "a;b;" splits into "a", "b" and "", and the last one goes. An empty name in the middle, as
    // in "a;;b", stays in the list and the callers skip it.
    if (Text.endsWith(Separator)) names.removeLast();
    return names;
}

bool FtpDosyalariIndir(const QString& Files, const QString& LocalFolder)
{
    checkPassword(DownloadPasswordKey, DesignRightMissing);
    const QStringList names = ListeParcala(QStringLiteral(";"), Files);
    if (!Confirm(QStringLiteral("ftp sitesinden dosyalar indirilecek. Emin misiniz?\r\n") + Files))
        return true;

    // An open window is reused and is not freed here, so the user can read its lists after the
    // routine has ended.
    if (!FStdFtp) FStdFtp = CreateForm<TFStdFtp>();
    TFStdFtp* form = FStdFtp;
    form->StartAnimation();
    Wait(2000);
    // Sets the failure count back to zero; without it, failures of an earlier run in a reused
    // window would make this run return false.
    form->ClearLists();
    form->show();
    bool result = false;
    if (!form->ftpConnect({}, {}, {})) {
        form->SetStatusText(QStringLiteral("FTP ye bağlanılamadı"));
    } else {
        for (const QString& name : names) {
            if (name.isEmpty()) continue;
            const TListEntry entry = splitEntry(name, LocalFolder);
            // Skipped without a failure line, so such a name does not affect the result.
            if (entry.Name.contains(QStringLiteral("SIL_"))) continue;
            if (!entry.Safe) {
                form->AddFailure(name + QStringLiteral(" alınamadı..Nedeni: ") + UnsafeNameReason());
                continue;
            }
            // The same folder is used below the remote base folder and below the local program
            // folder.
            form->DosyaIndir_ftpSetup(entry.Name, entry.Name, entry.Folder);
        }
        form->SetStatusText(QStringLiteral("Aktarım Bitti"));
        result = form->FailureCount() == 0;
    }
    form->btnKapat->show();
    return result;
}

bool FtpDosyalariYukle(const QString& Files, const QString& LocalFolder)
{
    checkPassword(UploadPasswordKey, DesignRightMissing);
    const QStringList names = ListeParcala(QStringLiteral(";"), Files);
    if (!Confirm(QStringLiteral("ftp sitesine dosyalar yüklecek. Emin misiniz?\r\n") + Files)) return true;

    TOwnWindow form;
    if (!form->ftpConnect({}, {}, {})) {
        ShowMsg(QStringLiteral("ftp sitesine bağlanılamadı."));
        return false;
    }
    for (const QString& name : names) {
        if (name.isEmpty()) continue;
        const TListEntry entry = splitEntry(name, LocalFolder);
        if (!entry.Safe) {
            form->AddFailure(name + QStringLiteral(" gönderilemedi.Nedeni: ") + UnsafeNameReason());
            continue;
        }
        form->DosyaYukle_ftpSetup(entry.Name, entry.Name, entry.Folder);
    }
    if (form->FailureCount() > 0) {
        ShowWarning(failureLines(form.get()));
        return false;
    }
    ShowMsg(QStringLiteral("Dosyalar başarı ile yüklendi."));
    return true;
}

bool FtpDizinIndir(const QString& RemoteDir, const QString& LocalDir)
{
    checkPassword(DownloadPasswordKey, FolderRightMissing);
    if (!Confirm(QStringLiteral("ftp sitesinden ") + RemoteDir +
                 QStringLiteral(" dizini indirilecek. Emin misiniz?")))
        return true;

    TOwnWindow form;
    bool result = false;
    if (!form->ftpConnect({}, {}, {})) {
        ShowMsg(QStringLiteral("ftp sitesine bağlanılamadı."));
    } else if (!IsSafeRelativeFolder(LocalDir)) {
        form->AddFailure(LocalDir + QStringLiteral(" alınamadı...Nedeni: ") + UnsafeNameReason());
    } else {
        const TFtpUnitState& state = UnitState();
        // DizinIndir can return true although single entries failed, so the failure count is
        // tested as well.
        result = form->DizinIndir(state.RemoteBaseFolder + RemoteDir, state.ProgramFolder + LocalDir) &&
                 form->FailureCount() == 0;
    }
    form->btnKapat->show();
    return result;
}

void RegisterFtpRoutines()
{
    // The three functions have the same signature, so the compiler would not notice if two of them
    // were swapped here.
    SetFtpRoutines({&FtpDosyalariIndir, &FtpDosyalariYukle, &FtpDizinIndir});
}

} // namespace stdFtp
