/*
 * Writes files, folders and links below one opened folder, working from directory descriptors
 * instead of full paths. A path passes through Resolve, which follows links by name and refuses to
 * climb above the root, then OpenFolder, which walks the result one name at a time. Files and
 * links go through PlaceOf, which finds the parent folder, and ReplaceWithTemporary, which builds
 * the entry beside its target and renames it. Links made here are kept in FLinks, and
 * RemoveLinksLeadingOut checks them again once the caller has finished writing.
 */
#include "services/ftp/ConfinedFolder.h"

#include "platform/files/ProgramFolderFiles.h"
#include "platform/stop/UserError.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace stdFtp {

namespace {

// Links followed on one path at most, as the kernel does.
constexpr int MaxLinks = 40;

// Owns one file descriptor, with -1 for none. A move leaves -1 behind, so a descriptor is closed
// by one owner.
class Fd
{
public:
    explicit Fd(int Value = -1) : FValue(Value) {}
    ~Fd()
    {
        if (FValue >= 0) ::close(FValue);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& Other) noexcept : FValue(Other.release()) {}
    Fd& operator=(Fd&& Other) noexcept
    {
        if (this != &Other) {
            if (FValue >= 0) ::close(FValue);
            FValue = Other.release();
        }
        return *this;
    }
    int get() const { return FValue; }
    int release()
    {
        const int value = FValue;
        FValue = -1;
        return value;
    }

private:
    int FValue;
};

[[noreturn]] void fail(const QString& Reason)
{
    throw stop::UserError(Reason);
}

// Reads errno, so it has to be called before anything else can change it.
[[noreturn]] void failErrno(const QString& What)
{
    fail(What + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
}

QByteArray nameBytes(const QString& Name)
{
    return QFile::encodeName(Name);
}

// Describes the entry itself, not what a link points to; none when it cannot be read.
std::optional<struct stat> statOf(int Dir, const QByteArray& Name)
{
    struct stat st
    {
    };
    if (::fstatat(Dir, Name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    return st;
}

// None covers both an entry that is not a link and one that does not exist.
std::optional<QString> linkTarget(int Dir, const QByteArray& Name)
{
    QByteArray buffer(PATH_MAX, '\0');
    const ssize_t size = ::readlinkat(Dir, Name.constData(), buffer.data(), size_t(buffer.size()));
    if (size < 0) return std::nullopt;
    // readlinkat writes no terminating zero, so the returned size marks the end.
    buffer.truncate(int(size));
    return QFile::decodeName(buffer);
}

const QString LeadsOut = QStringLiteral("klasör dışına çıkıyor");

} // namespace

// An entry to be made: its open parent folder and its name in there.
struct ConfinedFolder::Place
{
    Fd dir;
    QByteArray name;
};

// Keeps ".." for Resolve to judge. A leading separator disappears, so "/a\.\b" gives a, b and is
// taken as relative.
QStringList PathNames(const QString& Path)
{
    QStringList names;
    for (const QString& name : QString(Path).replace(u'\\', u'/').split(u'/'))
        if (!name.isEmpty() && name != u".") names << name;
    return names;
}

ConfinedFolder::ConfinedFolder(const QString& Path)
{
    if (!files::createFolders(Path)) fail(Path + QStringLiteral(": klasör oluşturulamadı"));
    FFd = ::open(nameBytes(Path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (FFd < 0) failErrno(Path);
}

ConfinedFolder::~ConfinedFolder()
{
    if (FFd >= 0) ::close(FFd);
}

// Returns a descriptor the caller must close, or -1 when a folder is missing and Create is false;
// other failures throw. Names must come from Resolve, since openat would follow a ".." upwards.
int ConfinedFolder::OpenFolder(const QStringList& Names, bool Create) const
{
    // A duplicate, so that the walk can close each folder it leaves without closing FFd.
    Fd current(::dup(FFd));
    if (current.get() < 0) failErrno(QStringLiteral("dup"));
    for (const QString& name : Names) {
        const QByteArray bytes = nameBytes(name);
        // With O_NOFOLLOW, a name that turned into a link after Resolve fails here instead of
        // being followed.
        const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int next = ::openat(current.get(), bytes.constData(), flags);
        if (next < 0 && errno == ENOENT && Create) {
            // EEXIST means somebody else made the entry in between; the second open decides
            // whether it is a folder.
            if (::mkdirat(current.get(), bytes.constData(), 0755) != 0 && errno != EEXIST) failErrno(name);
            next = ::openat(current.get(), bytes.constData(), flags);
        }
        if (next < 0) {
            if (!Create && errno == ENOENT) return -1;
            failErrno(name);
        }
        current = Fd(next);
    }
    return current.release();
}

std::optional<QStringList> ConfinedFolder::Resolve(const QStringList& Names, bool FollowLast) const
{
    QStringList pending = Names;
    QStringList done;
    int links = 0;
    while (!pending.isEmpty()) {
        const QString name = pending.takeFirst();
        if (name.isEmpty() || name == u".") continue;
        if (name == u"..") {
            // Nothing is left to go back to, so this ".." would leave the root.
            if (done.isEmpty()) return std::nullopt;
            done.removeLast();
            continue;
        }
        if (pending.isEmpty() && !FollowLast) {
            done << name;
            break;
        }
        // A missing folder gives -1 and the name is kept as it stands, so paths that are still to
        // be created resolve too.
        const Fd dir(OpenFolder(done, false));
        const std::optional<QString> target =
            dir.get() < 0 ? std::nullopt : linkTarget(dir.get(), nameBytes(name));
        if (!target) {
            done << name; // not a link, or not there yet
            continue;
        }
        // The 41st link ends the search, which also stops links that point at each other.
        if (++links > MaxLinks || target->startsWith(u'/')) return std::nullopt;
        // The link's own name is not in done, so its target is read from the folder holding it.
        // With done a, target "../b" and c still pending, the names .., b, c lead to b/c.
        pending = target->split(u'/') + pending;
    }
    return done;
}

// Creates missing parent folders. The last name is not followed, so an existing link there is
// replaced itself.
ConfinedFolder::Place ConfinedFolder::PlaceOf(const QStringList& Names)
{
    if (Names.isEmpty()) fail(QStringLiteral("boş yol"));
    const std::optional<QStringList> parent = Resolve(Names.mid(0, Names.size() - 1), true);
    if (!parent) fail(LeadsOut);
    const QString& name = Names.last();
    if (name == u"..") fail(LeadsOut);
    Place place{Fd(OpenFolder(*parent, true)), nameBytes(name)};
    // A rename cannot put a file or link over a folder, so this is refused before anything is
    // made.
    if (const std::optional<struct stat> st = statOf(place.dir.get(), place.name); st && S_ISDIR(st->st_mode))
        fail(QStringLiteral("aynı adda bir klasör var"));
    return place;
}

// The new entry is made under a fresh name and renamed over the old one, so
// an existing entry (a link too) is replaced, never opened.
void ConfinedFolder::ReplaceWithTemporary(const Place& Where,
                                          const std::function<void(int Dir, const QByteArray& Name)>& Make)
{
    for (int attempt = 0;; ++attempt) {
        // The name lies in the target's folder, so the rename stays on one file system. For
        // "a.txt" in process 812 the first try is ".a.txt.yeni812_0"; a leftover of that name
        // moves on to "_1".
        const QByteArray temporary =
            "." + Where.name + ".yeni" + QByteArray::number(::getpid()) + "_" + QByteArray::number(attempt);
        if (statOf(Where.dir.get(), temporary)) continue;
        Make(Where.dir.get(), temporary);
        if (::renameat(Where.dir.get(), temporary.constData(), Where.dir.get(), Where.name.constData()) !=
            0) {
            // unlinkat may overwrite errno, and failErrno must report the rename's error.
            const int error = errno;
            ::unlinkat(Where.dir.get(), temporary.constData(), 0);
            errno = error;
            failErrno(QFile::decodeName(Where.name));
        }
        return;
    }
}

void ConfinedFolder::MakeFolder(const QStringList& Names)
{
    const std::optional<QStringList> resolved = Resolve(Names, true);
    if (!resolved) fail(LeadsOut);
    // The descriptor is not needed; the temporary Fd closes it at once.
    Fd(OpenFolder(*resolved, true));
}

void ConfinedFolder::WriteFile(const QStringList& Names, int Mode, const TWriteData& Write)
{
    const Place where = PlaceOf(Names);
    ReplaceWithTemporary(where, [&](int Dir, const QByteArray& Name) {
        // Private to the owner until the data is complete. O_EXCL makes the open fail if the name
        // has appeared since the check.
        Fd file(::openat(Dir, Name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (file.get() < 0) failErrno(QFile::decodeName(Name));
        QString reason;
        // fchmod sets the mode regardless of the umask; the mask drops the special bits, so 04755
        // becomes 0755.
        if (!Write(file.get(), reason) || ::fchmod(file.get(), mode_t(Mode & 0777)) != 0) {
            // The reason is taken before unlinkat can change errno.
            if (reason.isEmpty()) reason = QString::fromLocal8Bit(std::strerror(errno));
            ::unlinkat(Dir, Name.constData(), 0);
            fail(reason);
        }
    });
}

void ConfinedFolder::MakeSymlink(const QStringList& Names, const QString& Target)
{
    if (Target.isEmpty() || Target.startsWith(u'/')) fail(LeadsOut);
    const std::optional<QStringList> parent = Resolve(Names.mid(0, Names.size() - 1), true);
    // The target is resolved from the link's folder before anything is made. For a link in folder
    // a, "../b" leads to b and is accepted, while "../../b" climbs above the root and is refused.
    if (!parent || !Resolve(*parent + Target.split(u'/'), true)) fail(LeadsOut);
    const Place where = PlaceOf(Names);
    ReplaceWithTemporary(where, [&](int Dir, const QByteArray& Name) {
        if (::symlinkat(nameBytes(Target).constData(), Dir, Name.constData()) != 0)
            failErrno(QFile::decodeName(Name));
    });
    // Kept under the resolved parent, so the later check finds the link without passing through
    // other links.
    FLinks << *parent + QStringList{Names.last()};
}

void ConfinedFolder::MakeHardlink(const QStringList& Names, const QStringList& Existing)
{
    // The last name is not followed, which matches linkat with flag 0: a link as source is itself
    // linked.
    const std::optional<QStringList> source = Resolve(Existing, false);
    if (!source || source->isEmpty()) fail(LeadsOut);
    const Fd sourceDir(OpenFolder(source->mid(0, source->size() - 1), false));
    const QByteArray sourceName = nameBytes(source->last());
    const std::optional<struct stat> st =
        sourceDir.get() < 0 ? std::nullopt : statOf(sourceDir.get(), sourceName);
    if (!st || S_ISDIR(st->st_mode)) fail(QStringLiteral("bağlantının hedefi yok"));
    const Place where = PlaceOf(Names);
    ReplaceWithTemporary(where, [&](int Dir, const QByteArray& Name) {
        if (::linkat(sourceDir.get(), sourceName.constData(), Dir, Name.constData(), 0) != 0)
            failErrno(QFile::decodeName(Name));
    });
    // A hard link of a symbolic link is one more link to check at the end.
    if (S_ISLNK(st->st_mode)) {
        const std::optional<QStringList> parent = Resolve(Names.mid(0, Names.size() - 1), true);
        if (parent) FLinks << *parent + QStringList{Names.last()};
    }
}

QStringList ConfinedFolder::RemoveLinksLeadingOut()
{
    QStringList removed;
    for (const QStringList& link : std::as_const(FLinks)) {
        // Still resolves inside the folder, so it stays.
        if (Resolve(link, true)) continue;
        const Fd dir(OpenFolder(link.mid(0, link.size() - 1), false));
        const QByteArray name = nameBytes(link.last());
        const std::optional<struct stat> st = dir.get() < 0 ? std::nullopt : statOf(dir.get(), name);
        // The entry may have been replaced by a file since, or be gone; just links are removed.
        if (!st || !S_ISLNK(st->st_mode)) continue;
        ::unlinkat(dir.get(), name.constData(), 0);
        removed << link.join(u'/');
    }
    FLinks.clear();
    return removed;
}

} // namespace stdFtp
