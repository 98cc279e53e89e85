/*
 * Runs FTP sessions over one reused libcurl handle, turning each operation into a Call that
 * perform() executes while the caller waits. connectTo() logs in and reads the FEAT reply, setting
 * the two flags that decide how names are encoded and how folders are listed. Plain commands go
 * through runCommands(), while listings and file transfers build a percent-encoded URL. Relative
 * paths are resolved against the current folder held here, so connectTo() must have succeeded
 * first. Failed libcurl calls surface as FtpError, with the server's own words when it refused.
 */
#include "platform/net/FtpClient.h"

#include "platform/net/CurlSupport_p.h"
#include "platform/net/FtpError.h"
#include "platform/net/FtpListing.h"
#include "platform/text/CodePages.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>

namespace net {

namespace {

using detail::CurlDeleter;
using detail::SlistDeleter;

// Rounds up, for libcurl options that count in seconds: 1500 ms gives 2. The minimum of 1 matters
// because 0 would switch the low-speed check off.
int wholeSeconds(int ms)
{
    return qMax(1, (ms + 999) / 1000);
}

// "host" or "host:port", optionally written as "ftp://host/".
QString checkedHost(QString host)
{
    host = host.trimmed();
    if (host.startsWith(QStringLiteral("ftp://"), Qt::CaseInsensitive)) host = host.mid(6);
    while (host.endsWith(u'/'))
        host.chop(1);
    static const QRegularExpression form(QStringLiteral(R"(^[A-Za-z0-9.\-]+(:\d{1,5})?$)"));
    if (!form.match(host).hasMatch())
        throw FtpError(NetworkError::Kind::InvalidRequest, QStringLiteral("invalid FTP host: ") + host, 0);
    return host;
}

// FTP commands are single lines, so a line break inside a name would end the command early; a null
// character would cut the C string given to libcurl.
void checkPath(const QString& path)
{
    if (path.contains(u'\r') || path.contains(u'\n') || path.contains(QChar(u'\0')))
        throw FtpError(NetworkError::Kind::InvalidRequest, QStringLiteral("remote name holds a line break"),
                       0);
}

// A clean absolute remote path; folders end in "/".
QString cleanRemote(const QString& path, bool folder)
{
    // Resolves "." and ".." as text and drops a closing slash, which is put back for folders:
    // "/pub/a/../b" becomes "/pub/b" or "/pub/b/".
    QString clean = QDir::cleanPath(path);
    if (!clean.startsWith(u'/')) clean.prepend(u'/');
    if (folder && !clean.endsWith(u'/')) clean += u'/';
    return clean;
}

// Returning fewer bytes than were offered makes libcurl stop with a write error, so a short write
// cannot pass as a finished download.
size_t writeToFile(char* data, size_t size, size_t count, void* user)
{
    auto* file = static_cast<QFile*>(user);
    const qint64 n = qint64(size * count);
    return file->write(data, n) == n ? size_t(n) : 0;
}

size_t writeToBuffer(char* data, size_t size, size_t count, void* user)
{
    static_cast<QByteArray*>(user)->append(data, qsizetype(size * count));
    return size * count;
}

// Zero bytes tell libcurl the file has ended, so a read error must abort instead, or it would look
// like the end.
size_t readFromFile(char* data, size_t size, size_t count, void* user)
{
    const qint64 n = static_cast<QFile*>(user)->read(data, qint64(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

// Keeps the server's reply lines; what the client sends (USER, PASS) never lands here.
int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    if (type == CURLINFO_HEADER_IN) {
        auto* replies = static_cast<QList<QByteArray>*>(user);
        // One block may hold several lines. Trimming removes the CR and the indent of feature
        // lines, so " UTF8" can be compared as "UTF8" in connectTo().
        for (const QByteArray& line : QByteArray(data, qsizetype(size)).split('\n')) {
            const QByteArray trimmed = line.trimmed();
            if (!trimmed.isEmpty()) replies->append(trimmed);
        }
    }
    return 0;
}

} // namespace

// What outlives a single call. The account is kept because perform() clears the handle's options
// and must set it again each time.
struct FtpClient::Handle
{
    std::unique_ptr<CURL, CurlDeleter> curl;
    QByteArray user;
    QByteArray password;
    QString entryPath = QStringLiteral("/");
};

// One libcurl exchange and what it needs to live through it.
struct FtpClient::Call
{
    QByteArray url;
    QList<QByteArray> commands; // QUOTE lines, sent after login
    bool body = false;          // a transfer or a listing follows the commands
    QByteArray listCommand;     // MLSD in place of LIST
    // Open files owned by the caller. With body set, target is tried first, then source; with
    // neither, the data goes into listing.
    QFile* target = nullptr;
    QFile* source = nullptr;
    QByteArray listing;
    // Read by connectTo() for the features and by perform() for the error text.
    QList<QByteArray> replies;
};

// Defined here, where Handle is complete, as the unique_ptr member needs.
FtpClient::FtpClient() = default;

FtpClient::~FtpClient()
{
    disconnect();
}

// The common check for being connected: perform() comes through here, so operations throw once the
// handle is gone.
FtpClient::Handle& FtpClient::handle() const
{
    if (!m_handle) throw FtpError(NetworkError::Kind::InvalidRequest, QStringLiteral("not connected"), 0);
    return *m_handle;
}

// Tells only that a handle exists; the server is not asked, so a connection it has closed
// meanwhile still counts.
bool FtpClient::isConnected() const
{
    return bool(m_handle);
}

void FtpClient::connectTo(const QString& host, const QString& user, const QString& password)
{
    // The old session ends first, even if the new host then proves invalid.
    disconnect();
    detail::ensureCurlInitialised();
    m_host = checkedHost(host);
    auto fresh = std::make_unique<Handle>();
    fresh->curl.reset(curl_easy_init());
    if (!fresh->curl)
        throw FtpError(NetworkError::Kind::Transfer, QStringLiteral("libcurl handle not created"), 0);
    fresh->user = user.toUtf8();
    fresh->password = password.toUtf8();
    // Stored before the login because perform() takes the handle from the member; the guard below
    // removes it again if a later step throws.
    m_handle = std::move(fresh);
    m_utf8 = m_mlsd = false;
    auto dropOnFailure = qScopeGuard([this] { m_handle.reset(); });
    Call login;
    login.url = "ftp://" + m_host.toUtf8() + "/";
    // The leading "*" tells libcurl to carry on when the server refuses the command.
    login.commands = {"*FEAT"}; // a server without FEAT still logs in
    perform(login);
    char* entry = nullptr;
    if (curl_easy_getinfo(m_handle->curl.get(), CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry)
        m_handle->entryPath = cleanRemote(QString::fromUtf8(entry), true);
    for (const QByteArray& reply : login.replies) {
        const QByteArray feature = reply.toUpper();
        if (feature == "UTF8") m_utf8 = true;
        // A server announces MLSD through its MLST feature line, which may go on with a list of
        // facts, hence the prefix test.
        if (feature.startsWith("MLST")) m_mlsd = true;
    }
    // A server that lists UTF8 speaks it (RFC 2640); some wait for OPTS, others refuse it.
    if (m_utf8) {
        try {
            runCommands({QStringLiteral("OPTS UTF8 ON")});
        } catch (const FtpError&) {
        }
    }
    m_current = m_handle->entryPath;
    dropOnFailure.dismiss();
}

void FtpClient::disconnect()
{
    m_handle.reset(); // libcurl says QUIT when it closes the connection
}

// Joins without a separator because m_current ends in "/": "a.txt" in "/pub/" gives "/pub/a.txt".
// The result is not cleaned; callers pass it through cleanRemote() or urlOf().
QString FtpClient::absolute(const QString& path) const
{
    checkPath(path);
    return path.startsWith(u'/') ? path : m_current + path;
}

// Also encodes whole command lines. Without UTF-8, a name CP1254 cannot hold throws before
// anything is sent.
QByteArray FtpClient::encodedName(const QString& path) const
{
    if (m_utf8) return path.toUtf8();
    if (!text::canEncode(path, text::CodePage::Cp1254))
        throw FtpError(NetworkError::Kind::InvalidRequest,
                       QStringLiteral("name cannot travel in CP1254: ") + path, 0);
    return text::encode(path, text::CodePage::Cp1254);
}

QByteArray FtpClient::urlOf(const QString& absolutePath, bool folder) const
{
    // "%2F" stands for the leading slash that mid(1) removes and makes the path start at the
    // server's root, not the login folder. "/pub/a b.txt" becomes "/%2Fpub/a%20b.txt"; the other
    // slashes stay as separators.
    return "ftp://" + m_host.toUtf8() + "/%2F" +
           encodedName(cleanRemote(absolutePath, folder).mid(1)).toPercentEncoding("/");
}

// Every option is set anew because the reset clears them all, so changed timeouts apply from the
// next call. The Call must live until this returns, as libcurl writes into its members.
void FtpClient::perform(Call& call)
{
    Handle& h = handle();
    CURL* c = h.curl.get();
    curl_easy_reset(c); // the connection itself stays open
    curl_easy_setopt(c, CURLOPT_URL, call.url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    curl_easy_setopt(c, CURLOPT_IPRESOLVE, CURL_IPRESOLVE_V4);
    curl_easy_setopt(c, CURLOPT_USERNAME, h.user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, h.password.constData());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(m_options.connectTimeoutMs));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(wholeSeconds(m_options.stallTimeoutMs)));
    // Together with the next option this ends a transfer that stays below one byte per second for
    // the stall time; a slow but moving one goes on.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(wholeSeconds(m_options.stallTimeoutMs)));
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
    // libcurl calls the debug function only in verbose mode; without it replies would stay empty
    // and no feature would be found.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &call.replies);

    // libcurl does not copy this list, so it must outlive curl_easy_perform. Each append takes the
    // old head and returns the head to own.
    std::unique_ptr<curl_slist, SlistDeleter> quote;
    for (const QByteArray& command : call.commands)
        quote.reset(curl_slist_append(quote.release(), command.constData()));
    if (quote) curl_easy_setopt(c, CURLOPT_QUOTE, quote.get());

    // Without a body libcurl only logs in and sends the commands.
    if (!call.body) {
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    } else if (call.target) {
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeToFile);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, call.target);
    } else if (call.source) {
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, readFromFile);
        curl_easy_setopt(c, CURLOPT_READDATA, call.source);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(call.source->size()));
    } else {
        if (!call.listCommand.isEmpty())
            curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, call.listCommand.constData());
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeToBuffer);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &call.listing);
    }

    // Must exist during the transfer, since libcurl keeps the pointer. Zero-filled, so an empty
    // text below means libcurl wrote none.
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode code = curl_easy_perform(c);
    if (code == CURLE_OK) return;

    long reply = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply);
    // The server's own words when it refused, else libcurl's.
    QString message;
    if (reply >= 400 && !call.replies.isEmpty()) {
        const QByteArray last = call.replies.last();
        message = m_utf8 ? QString::fromUtf8(last) : text::decode(last, text::CodePage::Cp1254);
    } else {
        message = errorText[0] ? QString::fromUtf8(errorText) : QString::fromUtf8(curl_easy_strerror(code));
    }
    const NetworkError::Kind kind = detail::kindOf(code);
    // A connection that could not be made leaves the client disconnected. This destroys h and c,
    // so the message and reply code are fetched before it.
    if (kind == NetworkError::Kind::ConnectFailed && code != CURLE_LOGIN_DENIED) m_handle.reset();
    throw FtpError(kind, message, int(reply >= 400 ? reply : 0));
}

// libcurl sends the commands in order and stops at the first refusal, which perform() then throws.
void FtpClient::runCommands(const QStringList& commands)
{
    Call call;
    call.url = "ftp://" + m_host.toUtf8() + "/";
    for (const QString& command : commands)
        call.commands.append(encodedName(command));
    perform(call);
}

void FtpClient::changeFolder(const QString& path)
{
    const QString target = cleanRemote(absolute(path), true);
    runCommands({QStringLiteral("CWD ") + target});
    // Reached only when CWD succeeded; after a refusal the old folder stays current.
    m_current = target;
}

void FtpClient::changeFolderUp()
{
    if (m_current == u"/") return;
    // The parent is worked out here as text: "/pub/sub/" plus ".." becomes "/pub/", sent as an
    // ordinary CWD.
    changeFolder(QStringLiteral(".."));
}

void FtpClient::makeFolder(const QString& path)
{
    runCommands({QStringLiteral("MKD ") + cleanRemote(absolute(path), false)});
}

bool FtpClient::exists(const QString& path)
{
    try {
        // Binary type comes first because many servers refuse SIZE in ASCII mode.
        runCommands({QStringLiteral("TYPE I"), QStringLiteral("SIZE ") + cleanRemote(absolute(path), false)});
        return true;
    } catch (const FtpError& e) {
        // Other failures are passed on, so false is not mistaken for a lost connection.
        if (e.remoteMissing()) return false;
        throw;
    }
}

QList<FtpEntry> FtpClient::list()
{
    Call call;
    call.url = urlOf(m_current, true);
    call.body = true;
    // The server's own current folder is made the listed one; a root URL lists it.
    call.commands = {encodedName(QStringLiteral("CWD ") + m_current)};
    if (m_mlsd) call.listCommand = "MLSD";
    perform(call);
    const QString text =
        m_utf8 ? QString::fromUtf8(call.listing) : text::decode(call.listing, text::CodePage::Cp1254);
    // The flag that chose the command also tells the parser which format to expect.
    return parseFtpListing(text.split(u'\n'), m_mlsd, QDateTime::currentDateTime());
}

void FtpClient::download(const QString& remotePath, const QString& localFile)
{
    Call call;
    call.url = urlOf(absolute(remotePath), false);
    call.body = true;
    QFile file(localFile);
    // The URL is built before this, so an invalid remote name creates no local file; NewOnly makes
    // opening fail if the file exists.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw FtpError(NetworkError::Kind::Transfer, localFile + QStringLiteral(": ") + file.errorString(),
                       0);
    call.target = &file;
    perform(call);
    // QFile buffers its writes, so a full disk may show only here.
    if (!file.flush())
        throw FtpError(NetworkError::Kind::Transfer, localFile + QStringLiteral(": ") + file.errorString(),
                       0);
}

void FtpClient::upload(const QString& localFile, const QString& remotePath)
{
    Call call;
    call.url = urlOf(absolute(remotePath), false);
    call.body = true;
    QFile file(localFile);
    // Opened before any exchange, so an unreadable local file leaves the server untouched.
    if (!file.open(QIODevice::ReadOnly))
        throw FtpError(NetworkError::Kind::Transfer, localFile + QStringLiteral(": ") + file.errorString(),
                       0);
    call.source = &file;
    perform(call);
}

void FtpClient::rename(const QString& from, const QString& to)
{
    // Both commands share one call because RNTO must directly follow RNFR. The new name is
    // relative to the current folder, not to the old name's: in "/pub/", "a/x" to "y" gives
    // "/pub/y".
    runCommands({QStringLiteral("RNFR ") + cleanRemote(absolute(from), false),
                 QStringLiteral("RNTO ") + cleanRemote(absolute(to), false)});
}

} // namespace net
