// The SQL Server road up to the FreeTDS driver: the stored OLE DB form turned
// into FreeTDS's ODBC form, and a connection that cannot be made.
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/odbc/TdsLoginRecorder.h"
#include "support/QtWarningTrap.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using db::ConnectionString;
using db::DbError;
using db::DbErrorKind;

// One conversion from the stored form to the ODBC form, compared as a whole string, so the order
// of the entries and their braces count too.
struct OdbcFormCase
{
    // Becomes the end of the test's name, so it must be unique in the list and hold only letters,
    // digits and underscores.
    const char* name;
    QString stored;
    // Server entries taken to be in the FreeTDS configuration. The letter case may differ from the
    // stored server: "merozsql" is found for "MEROZSQL".
    QStringList freeTdsEntries;
    QString odbc;
};

const QString tail = QStringLiteral(";TDS_Version=7.4;ClientCharset=UTF-8");

// Holds no state; TEST_P needs a class that carries the parameter type.
class FreeTdsOdbcFormTest : public ::testing::TestWithParam<OdbcFormCase>
{
};

TEST_P(FreeTdsOdbcFormTest, EveryValueArrivesAsOneValue)
{
    // "OTELPC" stands for this computer's name. With it, "otelpc\MEROZSQL" counts as a local
    // instance and may become SERVERNAME={MEROZSQL}, while "SRV\MEROZSQL" stays a SERVER value
    // even though the same entry exists.
    EXPECT_EQ(ConnectionString::parse(GetParam().stored).toOdbc(GetParam().freeTdsEntries, "OTELPC"),
              GetParam().odbc);
}

// The password is put between plainStart and plainEnd as it stands, so a case must bring the
// quotes that the stored form needs, as "semicolons" does.
const QString plainStart = QStringLiteral("Provider=SQLOLEDB;User ID=SA;Password=");
const QString plainEnd = QStringLiteral(";Persist Security Info=True;Initial Catalog=OTEL;Data Source=SRV");
// The argument carries its own braces, because a password holding "}" is expected without them:
// ab}c}} arrives as PWD=ab}c}}.
QString odbcWithPassword(const QString& braced)
{
    return QStringLiteral("DRIVER={FreeTDS};SERVER={SRV};DATABASE={OTEL};UID={SA};PWD=") + braced + tail;
}
// The argument is the complete server part, one or two entries, such as
// SERVER={db.example};PORT={1433}.
QString odbcWithServer(const QString& target)
{
    return QStringLiteral("DRIVER={FreeTDS};") + target +
           QStringLiteral(";DATABASE={OTEL};UID={SA};PWD={x}") + tail;
}
// The password x here must agree with the PWD={x} that odbcWithServer writes.
QString storedWithServer(const QString& server)
{
    return QStringLiteral("Provider=SQLOLEDB;User ID=SA;Password=x;Initial Catalog=OTEL;Data Source=") +
           server;
}

// Examples of the quoting on both sides: the stored "O""Neil's" loses its outer quotes and one of
// the doubled ones and becomes {O"Neil's}. An opening brace alone still permits braces, so {ab
// becomes {{ab}. A stored string without a password gives PWD={}. For "db.example, 1433" the blank
// after the comma is dropped and the port gets its own entry.
INSTANTIATE_TEST_SUITE_P(
    Values, FreeTdsOdbcFormTest,
    ::testing::Values(
        OdbcFormCase{"braces", plainStart + "ab}c}}" + plainEnd, {}, odbcWithPassword("ab}c}}")},
        OdbcFormCase{"openingBrace", plainStart + "{ab" + plainEnd, {}, odbcWithPassword("{{ab}")},
        OdbcFormCase{
            "semicolons", plainStart + "\"a;UID=root;b\"" + plainEnd, {}, odbcWithPassword("{a;UID=root;b}")},
        OdbcFormCase{"blanks",
                     plainStart + "\"  iki  boşluk  \"" + plainEnd,
                     {},
                     odbcWithPassword("{  iki  boşluk  }")},
        OdbcFormCase{
            "quotes", plainStart + "\"O\"\"Neil's\"" + plainEnd, {}, odbcWithPassword("{O\"Neil's}")},
        OdbcFormCase{"nonAscii",
                     plainStart + QStringLiteral("Şifre_İğ€_密码") + plainEnd,
                     {},
                     odbcWithPassword(QStringLiteral("{Şifre_İğ€_密码}"))},
        OdbcFormCase{"empty",
                     QStringLiteral("Provider=SQLOLEDB;User ID=SA;Persist Security Info=False;"
                                    "Initial Catalog=OTEL;Data Source=SRV"),
                     {},
                     odbcWithPassword("{}")},
        OdbcFormCase{
            "instance", storedWithServer("SRV\\MEROZSQL"), {}, odbcWithServer("SERVER={SRV\\MEROZSQL}")},
        OdbcFormCase{"localInstanceOfTheConfiguration",
                     storedWithServer("otelpc\\MEROZSQL"),
                     {"merozsql"},
                     odbcWithServer("SERVERNAME={MEROZSQL}")},
        OdbcFormCase{"otherComputersInstance",
                     storedWithServer("SRV\\MEROZSQL"),
                     {"MEROZSQL"},
                     odbcWithServer("SERVER={SRV\\MEROZSQL}")},
        OdbcFormCase{"entryOfTheConfiguration",
                     storedWithServer("MEROZSQL"),
                     {"MEROZSQL"},
                     odbcWithServer("SERVERNAME={MEROZSQL}")},
        OdbcFormCase{"port",
                     storedWithServer("db.example, 1433"),
                     {},
                     odbcWithServer("SERVER={db.example};PORT={1433}")},
        OdbcFormCase{"instanceAndPort",
                     storedWithServer("10.0.0.5\\MEROZSQL,1500"),
                     {},
                     odbcWithServer("SERVER={10.0.0.5\\MEROZSQL};PORT={1500}")}),
    [](const auto& info) { return std::string(info.param.name); });

// A TCP port on 127.0.0.1: listening (connections are taken by the kernel and
// never answered) or closed.
class LoopbackPort
{
public:
    // Binds to port 0, which lets the kernel pick a free port, and reads the choice back with
    // getsockname. The closed variant then gives the port up again, so its number is known but
    // nobody listens on it.
    explicit LoopbackPort(bool listening)
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        // If either call fails, port() stays 0; the destructor still closes the socket.
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        if (listening)
            ::listen(m_socket, 4);
        else
            close();
    }
    ~LoopbackPort() { close(); }
    // A copy would hold the same descriptor, and both destructors would close it.
    LoopbackPort(const LoopbackPort&) = delete;
    LoopbackPort& operator=(const LoopbackPort&) = delete;

    int port() const { return m_port; }

private:
    // Runs twice for a closed port, from the constructor and from the destructor. Setting -1 keeps
    // the second run from closing a descriptor number that may have been given out again in
    // between.
    void close()
    {
        if (m_socket >= 0) ::close(m_socket);
        m_socket = -1;
    }

    int m_socket = -1;
    // In host byte order, ready to be written into a connection string.
    int m_port = 0;
};

// Holds both braces and a blank but no semicolon, so it can still be written bare and reach the
// driver.
const QString secret = QStringLiteral("Gizli}Şifre{ 42");

QString storedFor(int port, const QString& password = secret)
{
    ConnectionString stored;
    stored.setValue("Provider", "SQLOLEDB");
    stored.setValue("User ID", "sa");
    stored.setValue("Password", password);
    stored.setValue("Initial Catalog", "OTEL");
    stored.setValue("Data Source", QStringLiteral("127.0.0.1,%1").arg(port));
    return stored.toString();
}

// The open's failure, with what Qt printed meanwhile.
DbError failedOpen(db::Connection& connection, QStringList* printed)
{
    // Has to exist before the statement runs, since it is the source of the warnings handed to the
    // caller.
    testsupport::QtWarningTrap trap;
    try {
        // The tests never open the connection themselves; running a statement makes it try.
        connection.execute("SELECT 1");
    } catch (const DbError& e) {
        *printed = trap.warnings();
        return e;
    }
    // Reached only if the statement succeeded. The failure is recorded without ending the test,
    // because the function must still return an error; the one below is a filler.
    ADD_FAILURE() << "connected";
    return DbError(DbErrorKind::Other, {});
}

void expectNoSecret(const DbError& error, const QStringList& printed)
{
    // The parts are searched for as well as the whole: a message that cut the value at its brace
    // would show "Gizli" without containing the full secret.
    for (const QString& part : {secret, QStringLiteral("Gizli"), QStringLiteral("Şifre")}) {
        EXPECT_FALSE(error.text().contains(part)) << error.text().toStdString();
        EXPECT_FALSE(QString::fromUtf8(error.what()).contains(part));
        for (const QString& line : printed)
            EXPECT_FALSE(line.contains(part)) << line.toStdString();
    }
}

// A value with "}" that cannot go bare is refused, without showing it.
TEST(FreeTdsConnectionTest, AValueHoldingABraceItCannotWriteBareIsRefused)
{
    // The first two hold "}" together with ";", the third begins with "{" and also holds "}", and
    // the last ends in a blank after its brace. "Gizli}Şifre{ 42" has none of these and is
    // accepted by the other tests.
    for (const QString password : {"Gizli};DATABASE=master", "Gizli}x;DRIVER=y", "{Gizli}", "Gizli} "}) {
        SCOPED_TRACE(password.toStdString());
        db::Connection connection("DB");
        // Nothing has to listen on 1433: the expected kind is Configuration, not Connection.
        connection.setConnectionString(storedFor(1433, password));
        QStringList printed;
        const DbError e = failedOpen(connection, &printed);
        EXPECT_EQ(e.kind(), DbErrorKind::Configuration);
        // The message names the entry at fault, so the user can find it without seeing its value.
        EXPECT_TRUE(e.text().contains("Password")) << e.text().toStdString();
        EXPECT_FALSE(e.text().contains("Gizli"));
        for (const QString& line : printed)
            EXPECT_FALSE(line.contains("Gizli")) << line.toStdString();
    }
}

TEST(FreeTdsConnectionTest, AFailedOpenIsAConnectionErrorWithoutThePassword)
{
    // Connecting to a port without a listener is refused at once, so the test does not depend on
    // the time-out.
    const LoopbackPort closed(false);
    db::Connection connection("DB");
    connection.setConnectionTimeout(5);
    connection.setConnectionString(storedFor(closed.port()));
    QStringList printed;
    const DbError e = failedOpen(connection, &printed);
    EXPECT_EQ(e.kind(), DbErrorKind::Connection) << e.text().toStdString();
    EXPECT_FALSE(e.text().isEmpty());
    expectNoSecret(e, printed);
    EXPECT_FALSE(connection.isOpen());
}

// What FreeTDS itself sends to the server: the password as stored, whatever it holds.
TEST(FreeTdsConnectionTest, TheServerReceivesThePasswordAsStored)
{
    // Covers values written bare as well as values written in braces, with blanks at both ends and
    // characters outside Latin scripts.
    const QString passwords[] = {
        QStringLiteral("p{a}ss}}w"),
        QStringLiteral("ends with a brace}"),
        QStringLiteral("}"),
        QStringLiteral("a=b}c{d"),
        QStringLiteral("{no closing"),
        QStringLiteral("a;UID=root;b"),
        QStringLiteral("  iki  boşluk  "),
        QStringLiteral("Şifre_İğ€_密码"),
        secret,
    };
    for (const QString& password : passwords) {
        SCOPED_TRACE(password.toStdString());
        // A new recorder for every password, so received() and login() can only speak of this
        // attempt.
        odbctest::TdsLoginRecorder server;
        db::Connection connection("DB");
        connection.setConnectionTimeout(5);
        connection.setConnectionString(storedFor(server.port(), password));
        QStringList printed;
        const DbError e = failedOpen(connection, &printed);
        // The recorder takes the login but the open still ends in an error, which is why
        // failedOpen fits here too.
        EXPECT_EQ(e.kind(), DbErrorKind::Connection) << e.text().toStdString();
        // Without a received login the comparisons below would say nothing, so the test stops
        // here.
        ASSERT_TRUE(server.received()) << e.text().toStdString();
        EXPECT_EQ(server.login().password, password);
        // An unchanged user and database show that no part of the password was read as another
        // entry: "a;UID=root;b" must not turn "sa" into "root".
        EXPECT_EQ(server.login().userName, "sa");
        EXPECT_EQ(server.login().database, "OTEL");
        // For the password "}" this means that the message may not hold a closing brace at all.
        EXPECT_FALSE(e.text().contains(password));
        for (const QString& line : printed)
            EXPECT_FALSE(line.contains(password)) << line.toStdString();
    }
}

TEST(FreeTdsConnectionTest, TheLoginTimeOutEndsAnOpenThatGetsNoAnswer)
{
    // The listening socket lets the TCP connection succeed, so only the wait for the login answer
    // is left to run out.
    const LoopbackPort silent(true);
    db::Connection connection("DB");
    connection.setConnectionTimeout(2);
    connection.setConnectionString(storedFor(silent.port()));
    QElapsedTimer timer;
    timer.start();
    QStringList printed;
    const DbError e = failedOpen(connection, &printed);
    const qint64 elapsed = timer.elapsed();
    EXPECT_EQ(e.kind(), DbErrorKind::Connection) << e.text().toStdString();
    // The time-out is 2 seconds. The lower bound shows that the open really waited instead of
    // failing at once; the upper one is wide, to allow for a slow machine.
    EXPECT_GE(elapsed, 1500);
    EXPECT_LT(elapsed, 15000);
    expectNoSecret(e, printed);
}

// "}" does not end a stored value early: "DRIVER=" after it stays inside the
// value, the driver manager loads no library it names, and the server receives
// the value whole.
TEST(FreeTdsConnectionTest, AStoredValueCannotNameALibraryToLoad)
{
    // Each entry in turn carries the injected text while the others keep their ordinary values.
    for (const char* key : {"User ID", "Password", "Initial Catalog", "Data Source"}) {
        SCOPED_TRACE(key);
        const testsupport::TempFolder folder;
        const QString library = folder.filePath("marker.so");
        // A braced value's rest is read up to ";", its closing brace included.
        for (const QString& name : {library, library + "}"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(LOAD_MARKER_LIBRARY), name));
        // If the "}" ended the value, the rest would be read as a DRIVER entry with the library's
        // path.
        const QString injected = QStringLiteral("x}DRIVER=") + library;
        odbctest::TdsLoginRecorder server;
        ConnectionString stored = ConnectionString::parse(storedFor(server.port(), QStringLiteral("pw")));
        const bool isServer = QLatin1String(key) == QLatin1String("Data Source");
        stored.setValue(key, isServer
                                 ? QStringLiteral("127.0.0.1%1,%2").arg(injected.mid(1)).arg(server.port())
                                 : injected);
        db::Connection connection("DB");
        connection.setConnectionTimeout(5);
        connection.setConnectionString(stored.toString());
        QStringList printed;
        const DbError e = failedOpen(connection, &printed);
        // A loaded library leaves its own file name plus ".loaded" in this folder; the pattern
        // finds the marker of either copy.
        EXPECT_EQ(QDir(folder.path()).entryList({"*.loaded"}), QStringList());
        EXPECT_EQ(e.kind(), DbErrorKind::Connection) << e.text().toStdString();
        EXPECT_FALSE(e.text().contains(library)) << e.text().toStdString();
        for (const QString& line : printed)
            EXPECT_FALSE(line.contains(library)) << line.toStdString();
        if (isServer) continue; // no such host: nothing reaches the server
        EXPECT_TRUE(server.received()) << e.text().toStdString();
        const odbctest::TdsLogin& login = server.login();
        // Picks the login field that the entry under test feeds; the server entry has already left
        // the loop.
        const QString received = key == QLatin1String("User ID")    ? login.userName
                                 : key == QLatin1String("Password") ? login.password
                                                                    : login.database;
        EXPECT_EQ(received, injected);
    }
}

} // namespace
