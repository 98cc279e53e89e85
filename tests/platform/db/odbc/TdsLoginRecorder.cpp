/*
 * Plays the server side of a TDS login on a loopback socket, so that a test can see what a client
 * sends. The constructor opens the listener and starts a thread, which answers the pre-login,
 * stores the texts of the login message and hangs up. Caller and thread share the stored login, so
 * it is handed out after the thread has been joined. Each object serves one client.
 */
#include "platform/db/odbc/TdsLoginRecorder.h"

#include <QByteArray>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace odbctest {

namespace {

constexpr int headerSize = 8;
constexpr int waitMs = 10000;

bool readExactly(int socket, char* data, int size)
{
    // recv may deliver fewer bytes than asked. The wait of waitMs starts anew for each piece; a
    // timeout, an error or a closed peer gives false.
    for (int done = 0; done < size;) {
        pollfd p{socket, POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0) return false;
        const ssize_t n = ::recv(socket, data + done, size_t(size - done), 0);
        if (n <= 0) return false;
        done += int(n);
    }
    return true;
}

// One TDS message: the packets' payloads up to the one marked last.
QByteArray readMessage(int socket)
{
    QByteArray message;
    for (;;) {
        char header[headerSize];
        if (!readExactly(socket, header, headerSize)) return {};
        // The length is big-endian and counts the header: bytes 0x01 0x2C mean 300, so 292 bytes
        // of payload follow.
        const int length = (quint8(header[2]) << 8) | quint8(header[3]);
        QByteArray payload(length - headerSize, '\0');
        if (length < headerSize || !readExactly(socket, payload.data(), int(payload.size()))) return {};
        message += payload;
        if (header[1] & 0x01) return message;
    }
}

// The pre-login answer: server version, and no encryption.
QByteArray preLoginAnswer()
{
    // Offsets count from the start of this table, not of the packet: three 5-byte entries and the
    // end mark fill bytes 0 to 15.
    const char options[] = {
        0x00,       0x00, 0x10, 0x00, 0x06,       // VERSION at 16, 6 bytes
        0x01,       0x00, 0x16, 0x00, 0x01,       // ENCRYPTION at 22, 1 byte
        0x02,       0x00, 0x17, 0x00, 0x01,       // INSTOPT at 23, 1 byte
        char(0xFF),                               // end of options
        0x10,       0x00, 0x00, 0x00, 0x00, 0x00, // version 16.0
        0x02,                                     // encryption not supported
        0x00,                                     // instance ok
    };
    QByteArray packet(headerSize, '\0');
    packet[0] = 0x04; // tabular result
    packet[1] = 0x01; // last packet
    packet += QByteArray(options, sizeof(options));
    packet[2] = char(packet.size() >> 8);
    packet[3] = char(packet.size() & 0xFF);
    return packet;
}

quint16 word(const QByteArray& data, int at)
{
    // Login fields are little-endian, unlike the packet length.
    return quint16(quint8(data[at]) | (quint8(data[at + 1]) << 8));
}

// A text of the login's variable part: offset and length (in characters) at the given place.
QString loginText(const QByteArray& login, int place, bool scrambled)
{
    const int offset = word(login, place);
    const int characters = word(login, place + 2);
    QByteArray bytes = login.mid(offset, characters * 2);
    if (scrambled)
        for (char& c : bytes) {
            // Undoes the password scrambling: 0x22 ^ 0xA5 is 0x87, and swapping its halves gives
            // 0x78, the letter x.
            const quint8 b = quint8(c) ^ 0xA5;
            c = char(((b & 0x0F) << 4) | (b >> 4));
        }
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), characters);
}

} // namespace

TdsLoginRecorder::TdsLoginRecorder()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::listen(m_listener, 1) != 0)
        return;
    m_port = ntohs(address.sin_port);
    // Started last, when the port is known; after a failed setup there is no thread and the port
    // stays 0.
    m_thread = std::thread([this] { serve(); });
}

TdsLoginRecorder::~TdsLoginRecorder()
{
    // Wakes a poll still waiting for a client. The descriptor is closed after the join, because
    // the thread uses it until then.
    if (m_listener >= 0) ::shutdown(m_listener, SHUT_RDWR);
    if (m_thread.joinable()) m_thread.join();
    if (m_listener >= 0) ::close(m_listener);
}

const TdsLogin& TdsLoginRecorder::login()
{
    if (m_thread.joinable()) m_thread.join();
    return m_login;
}

void TdsLoginRecorder::serve()
{
    pollfd p{m_listener, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0) return;
    const int client = ::accept(m_listener, nullptr, nullptr);
    if (client < 0) return;
    const QByteArray answer = preLoginAnswer();
    if (!readMessage(client).isEmpty() &&
        ::send(client, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL) > 0) {
        const QByteArray login = readMessage(client);
        if (login.size() >= 94) {
            m_login.userName = loginText(login, 40, false);
            m_login.password = loginText(login, 44, true);
            m_login.appName = loginText(login, 48, false);
            m_login.database = loginText(login, 68, false);
            // Set after the texts, so a caller that sees true finds them filled in.
            m_received = true;
        }
    }
    ::close(client);
}

} // namespace odbctest
