#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace stdFtp {

// A folder that is written only inside itself. Paths are lists of names
// relative to the folder; they are resolved through the links already in
// the folder, and every folder on the way is opened relative to the one
// before it without following links, so nothing is created or replaced
// outside. Links on the folder's own path are followed once, when it is
// opened. Each failure is a std::runtime_error with the reason.
class ConfinedFolder
{
public:
    // Creates the folder when it is missing.
    explicit ConfinedFolder(const QString& Path);
    ~ConfinedFolder();
    ConfinedFolder(const ConfinedFolder&) = delete;
    ConfinedFolder& operator=(const ConfinedFolder&) = delete;

    // The names of the path with every link on it followed (the last one only
    // with FollowLast); empty names and "." are dropped. None when the path
    // leads out of the folder, is absolute, or has too many links.
    std::optional<QStringList> Resolve(const QStringList& Names, bool FollowLast) const;

    // Writes the data into place. Write gets a file descriptor of a new file
    // and returns false with Reason set when it failed.
    using TWriteData = std::function<bool(int Fd, QString& Reason)>;
    void MakeFolder(const QStringList& Names);
    void WriteFile(const QStringList& Names, int Mode, const TWriteData& Write);
    void MakeSymlink(const QStringList& Names, const QString& Target);
    void MakeHardlink(const QStringList& Names, const QStringList& Existing);

    // Removes the links made here that lead out now (a later link can turn an
    // earlier one); the relative paths of those removed.
    QStringList RemoveLinksLeadingOut();

private:
    struct Place;
    Place PlaceOf(const QStringList& Names);
    int OpenFolder(const QStringList& Names, bool Create) const;
    void ReplaceWithTemporary(const Place& Where,
                              const std::function<void(int Dir, const QByteArray& Name)>& Make);

    int FFd = -1;
    QList<QStringList> FLinks;
};

// The names of a relative path ("/" or "\" separated).
QStringList PathNames(const QString& Path);

} // namespace stdFtp
