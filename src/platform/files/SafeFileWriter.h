#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace files {

// Writes one file whole: the bytes go to a side file of the target's folder,
// which is renamed over the target on commit(), so a failure leaves the old
// file as it was. A target that is a link is refused, and below the program
// folder (programFolderRoot) so is a path that passes through one: every
// folder on the way is opened without following links (missing ones are
// created only with Folders::Create). Refusals and failures are FileError
// naming the file.
//
// A user-chosen target (a save dialog's answer) outside the program folder
// is written where its link leads, as the user picked it.
class SafeFileWriter
{
public:
    enum class Target
    {
        ProgramChosen,
        UserChosen
    };
    enum class Folders
    {
        MustExist,
        Create
    };

    explicit SafeFileWriter(const QString& path, Target target = Target::ProgramChosen,
                            Folders folders = Folders::MustExist);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // The target as written (a user-chosen link resolved).
    QString path() const { return m_path; }
    // The open side file.
    QFile& file() { return m_file; }
    // A name of the side file that reaches it through the folder already
    // opened, for libraries that write by file name.
    QString sideFilePath() const;

    // Puts the side file in place of the target.
    void commit();

    // Writes bytes as the whole file.
    static void write(const QString& path, const QByteArray& bytes, Target target = Target::ProgramChosen,
                      Folders folders = Folders::MustExist);

    // Throws the refusal a write of path would meet (a link on its way), if any.
    static void checkTarget(const QString& path);

    // Opens file on path for appending (a log), created when missing, with
    // the same refusal of links; a FileError naming the file when it cannot.
    static void openForAppend(QFile& file, const QString& path);

private:
    [[noreturn]] void fail(const QString& reason) const;
    // Closes the side file and the folder; an uncommitted side file is removed.
    void release();
    void openSideFile();

    QString m_path;
    int m_folder = -1;
    QByteArray m_name;
    QByteArray m_side;
    QFile m_file;
    bool m_committed = false;
};

} // namespace files
