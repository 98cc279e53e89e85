/*
 * Sends mails over a libcurl SMTP handle that is kept between messages. connectTo checks the
 * options, opens the connection, logs in if a user is given, and stores the handle in m_handle
 * only on success. send needs that stored handle and reuses it for every message until disconnect
 * drops it. Unfit input is refused with InvalidRequest before anything goes to the server; a
 * failed curl run throws a NetworkError whose kind comes from the curl code.
 */
#include "platform/net/SmtpClient.h"

#include "platform/net/CurlSupport_p.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

namespace net {

namespace {

using detail::CurlDeleter;
using detail::SlistDeleter;

struct MimeDeleter
{
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};

[[noreturn]] void refuse(const QString& message)
{
    throw NetworkError(NetworkError::Kind::InvalidRequest, message);
}

bool isPlainHost(const QString& host)
{
    // The host is pasted into a URL, where a "/", "@" or ":" would change the meaning. Colons are
    // therefore accepted only inside brackets, as in "[::1]".
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9._-]+$|^\\[[0-9A-Fa-f:.]+\\]$"));
    return pattern.match(host).hasMatch();
}

// The old list is released only after the append has worked. On failure it still owns its items,
// and they are freed as the exception leaves the caller. curl copies the text, so item may be a
// temporary.
void appendList(std::unique_ptr<curl_slist, SlistDeleter>& list, const QByteArray& item)
{
    curl_slist* grown = curl_slist_append(list.get(), item.constData());
    if (!grown) throw NetworkError(NetworkError::Kind::Transfer, QStringLiteral("out of memory"));
    list.release();
    list.reset(grown);
}

QByteArray angleAddress(const QString& address)
{
    return "<" + address.toUtf8() + ">";
}

QByteArray addressList(const QStringList& addresses)
{
    QByteArrayList items;
    for (const QString& address : addresses)
        items << angleAddress(address);
    return items.join(", ");
}

} // namespace

// Lives on the heap and changes owner by pointer, so errorText keeps the address that curl was
// given in connectTo.
struct SmtpClient::Handle
{
    std::unique_ptr<CURL, CurlDeleter> curl;
    char errorText[CURL_ERROR_SIZE] = {};
    bool connected = false;
};

SmtpClient::SmtpClient() = default;
SmtpClient::~SmtpClient() = default;

// Not a full syntax check: "x" passes. It keeps out what would end the "<...>" of angleAddress or
// the line around it too early.
bool SmtpClient::isPlainAddress(const QString& address)
{
    return !address.trimmed().isEmpty() && !address.startsWith(u'-') && !address.contains(u'\r') &&
           !address.contains(u'\n') && !address.contains(u'<') && !address.contains(u'>');
}

// Printable ASCII stays as it is; any other character turns the whole text into one Base64 encoded
// word, so "é" becomes "=?UTF-8?B?w6k=?=". Control characters count as not plain, so a line break
// never reaches the header raw.
QByteArray SmtpClient::encodedHeaderText(const QString& text)
{
    bool plain = true;
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) plain = false;
    if (plain) return text.toLatin1();
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

void SmtpClient::connectTo(const Options& options)
{
    detail::ensureCurlInitialised();
    if (options.host.isEmpty()) refuse(QStringLiteral("no SMTP host configured"));
    if (!isPlainHost(options.host)) refuse(QStringLiteral("invalid SMTP host: ") + options.host);
    if (options.port <= 0 || options.port > 65535) refuse(QStringLiteral("invalid SMTP port"));
    // Comes after the checks, so refused options leave an existing connection open. A failure from
    // here on leaves the client disconnected.
    disconnect();
    m_options = options;
    // A login never goes out unencrypted.
    if (m_options.tls == Tls::None && !m_options.user.isEmpty()) m_options.tls = Tls::StartTls;

    auto handle = std::make_unique<Handle>();
    handle->curl.reset(curl_easy_init());
    if (!handle->curl)
        throw NetworkError(NetworkError::Kind::Transfer, QStringLiteral("libcurl could not start"));
    CURL* c = handle->curl.get();
    // Implicit means TLS from the first byte; otherwise the connection starts in clear and
    // CURLOPT_USE_SSL decides about STARTTLS.
    const QByteArray scheme = m_options.tls == Tls::Implicit ? "smtps://" : "smtp://";
    const QByteArray url = scheme + m_options.host.toUtf8() + ":" + QByteArray::number(m_options.port);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, handle->errorText);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(m_options.timeoutMs));
    // Bounds a whole run, not just the silence in it. The option stays on the handle, so each
    // later send, attachments included, has the same limit.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(m_options.timeoutMs));
    // CURLUSESSL_ALL makes the run fail when the server offers no STARTTLS, instead of going on
    // unencrypted.
    curl_easy_setopt(c, CURLOPT_USE_SSL,
                     m_options.tls == Tls::None ? long(CURLUSESSL_NONE) : long(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = m_options.caFile.toLocal8Bit();
    if (!caFile.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    const QByteArray user = m_options.user.toUtf8();
    const QByteArray password = m_options.password.toUtf8();
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    // Greeting, EHLO, STARTTLS and AUTH, then a NOOP: the connection stays open.
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "NOOP");
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    const CURLcode code = curl_easy_perform(c);
    // The handle is used again for mails; left in place, these two options would make send issue
    // another NOOP without a message.
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    // The local handle is still the owner here, so throwing closes it and m_handle stays empty.
    // The text is copied out of errorText before that.
    if (code != CURLE_OK) {
        const QString text = handle->errorText[0] ? QString::fromUtf8(handle->errorText)
                                                  : QString::fromUtf8(curl_easy_strerror(code));
        throw NetworkError(detail::kindOf(code), text);
    }
    handle->connected = true;
    m_handle = std::move(handle);
}

void SmtpClient::disconnect()
{
    m_handle.reset();
}

bool SmtpClient::isConnected() const
{
    // Tells that connectTo succeeded and disconnect has not been called since; a link the server
    // has closed in the meantime is not noticed here.
    return m_handle && m_handle->connected;
}

void SmtpClient::send(const MailMessage& message)
{
    if (!isConnected())
        throw NetworkError(NetworkError::Kind::ConnectFailed, QStringLiteral("not connected"));
    if (!isPlainAddress(message.fromAddress)) refuse(QStringLiteral("invalid sender address"));
    if (message.to.isEmpty()) refuse(QStringLiteral("no recipient"));
    // This loop and the attachment check below run before the first command, so a refused message
    // leaves the connection untouched.
    for (const QString& address : message.to + message.cc)
        if (!isPlainAddress(address))
            refuse(QStringLiteral("invalid recipient address: ") + address.simplified());
    for (const QString& path : message.attachments)
        if (!QFileInfo(path).isFile()) refuse(QStringLiteral("attachment not found: ") + path);

    CURL* c = m_handle->curl.get();
    // The buffer lives as long as the handle; emptied so that a text from an earlier run is not
    // reported for this one.
    m_handle->errorText[0] = 0;
    const QByteArray from = angleAddress(message.fromAddress);
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    std::unique_ptr<curl_slist, SlistDeleter> recipients;
    // Delivery follows this list alone. The To and Cc headers below only show the addresses, so
    // the cc addresses have to be in here too.
    for (const QString& address : message.to + message.cc)
        appendList(recipients, angleAddress(address));
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

    std::unique_ptr<curl_slist, SlistDeleter> headers;
    // simplified() turns line breaks into spaces, so the name stays on one header line. With a
    // name the header reads "Ann <a@x>", without one just "<a@x>".
    const QByteArray fromHeader =
        message.fromName.isEmpty() ? from : encodedHeaderText(message.fromName.simplified()) + " " + from;
    appendList(headers, "From: " + fromHeader);
    appendList(headers, "To: " + addressList(message.to));
    if (!message.cc.isEmpty()) appendList(headers, "Cc: " + addressList(message.cc));
    appendList(headers, "Subject: " + encodedHeaderText(message.subject.simplified()));
    appendList(headers, "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(c));
    curl_mimepart* text = curl_mime_addpart(mime.get());
    const QByteArray body = message.body.toUtf8();
    // curl copies the data; the explicit size keeps a body with NUL characters whole.
    curl_mime_data(text, body.constData(), size_t(body.size()));
    curl_mime_type(text, message.html ? "text/html; charset=UTF-8" : "text/plain; charset=UTF-8");
    // Base64 gives short ASCII lines, so umlauts and very long lines pass servers that limit both.
    curl_mime_encoder(text, "base64");
    for (const QString& path : message.attachments) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        const QByteArray local = path.toLocal8Bit();
        const QByteArray name = QFileInfo(path).fileName().toUtf8();
        // Only notes the path; the file is read while the mail is sent. The call also sets a file
        // name taken from the path, so curl_mime_filename has to follow it to put the UTF-8 name
        // in its place.
        curl_mime_filedata(part, local.constData());
        curl_mime_filename(part, name.constData());
        curl_mime_type(part, "application/octet-stream");
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    const CURLcode code = curl_easy_perform(c);
    // curl holds bare pointers to the MIME tree and both lists, which are freed when send ends.
    // They are cleared before the error check, so that the kept handle has no dangling pointers
    // after a throw either.
    curl_easy_setopt(c, CURLOPT_MIMEPOST, nullptr);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, nullptr);
    // The handle stays stored after a failure, so isConnected remains true and a further send may
    // be tried.
    if (code != CURLE_OK) {
        const QString textOfError = m_handle->errorText[0] ? QString::fromUtf8(m_handle->errorText)
                                                           : QString::fromUtf8(curl_easy_strerror(code));
        throw NetworkError(detail::kindOf(code), textOfError);
    }
}

} // namespace net
