#pragma once

#include "platform/net/FtpEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace net {

// Blocking FTP client on libcurl: one control connection per client, kept
// between calls; passive mode, binary transfers, IPv4. Remote paths are taken
// relative to the current remote folder unless they start with "/". Names
// travel in UTF-8 when the server offers it (OPTS UTF8 ON), else in CP1254.
// The account and password reach libcurl only through its options; no error
// text holds them. Every failure throws FtpError.
class FtpClient
{
public:
    struct Options
    {
        int connectTimeoutMs = 30000;
        // Longest wait for a reply or for the next byte of a transfer; a long
        // transfer that keeps moving is never cut.
        int stallTimeoutMs = 15000;
    };

    FtpClient();
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    const Options& options() const { return m_options; }
    void setOptions(const Options& options) { m_options = options; }

    // Host is "name" or "name:port". Logs in; the current folder becomes the login folder.
    void connectTo(const QString& host, const QString& user, const QString& password);
    // Sends QUIT and closes the connection; nothing when not connected.
    void disconnect();
    bool isConnected() const;
    QString host() const { return m_host; }

    // Absolute remote path of the current folder, ending in "/".
    QString currentFolder() const { return m_current; }
    // Changes the current folder after the server has accepted it.
    void changeFolder(const QString& path);
    // One level up; nothing at the server's root.
    void changeFolderUp();
    void makeFolder(const QString& path);
    // Whether the server knows the file (SIZE).
    bool exists(const QString& path);
    // The detailed listing of the current folder (MLSD when offered, else LIST), "." and ".." included
    // when the server lists them.
    QList<FtpEntry> list();
    // RETR into localFile, which must not exist yet.
    void download(const QString& remotePath, const QString& localFile);
    // STOR of localFile, replacing the remote file.
    void upload(const QString& localFile, const QString& remotePath);
    // RNFR and RNTO; throws when the server refuses either.
    void rename(const QString& from, const QString& to);

private:
    struct Handle;
    struct Call;

    QString absolute(const QString& path) const;
    QByteArray encodedName(const QString& path) const;
    QByteArray urlOf(const QString& absolutePath, bool folder) const;
    void perform(Call& call);
    void runCommands(const QStringList& commands);
    Handle& handle() const;

    Options m_options;
    std::unique_ptr<Handle> m_handle;
    QString m_host;
    QString m_current;
    bool m_utf8 = false;
    bool m_mlsd = false;
};

} // namespace net
