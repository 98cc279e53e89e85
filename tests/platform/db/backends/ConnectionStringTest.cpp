/*
 * Checks ConnectionString from both sides: parsing and writing the OLE DB form, and converting it
 * to an ODBC string for FreeTDS. Values that contain separators must survive a round trip as one
 * value. The ODBC form has its own rules for braces, and a value it cannot express raises a
 * DbError of kind Configuration. Entry names and a host name passed to toOdbc decide between
 * SERVERNAME and SERVER.
 */
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"

#include <gtest/gtest.h>

namespace {

using db::ConnectionString;

TEST(ConnectionStringTest, ParsesThePartsOfAnOleDbString)
{
    const auto cs = ConnectionString::parse("Provider=SQLOLEDB;User ID=SA;Password=x1;Persist Security "
                                            "Info=True;Initial Catalog=OTEL;Data Source=SRV\\MEROZSQL");
    EXPECT_TRUE(cs.isSqlServer());
    EXPECT_FALSE(cs.isJet());
    // Keys are found whatever their case: "User ID" was parsed and "user id" is asked for.
    EXPECT_EQ(cs.value("user id"), "SA");
    EXPECT_EQ(cs.value("Initial Catalog"), "OTEL");
    EXPECT_EQ(cs.value("DATA SOURCE"), "SRV\\MEROZSQL");
    EXPECT_TRUE(ConnectionString::parse("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/p/DB\\K.db").isJet());
}

TEST(ConnectionStringTest, ValuesWithSeparatorsAreQuotedAndReadBack)
{
    ConnectionString cs;
    cs.setValue("Provider", "SQLOLEDB");
    cs.setValue("Password", "a;Data Source=evil\"x");
    cs.setValue("Data Source", "srv");
    const QString text = cs.toString();
    // A value with a semicolon or quote goes between double quotes with its inner quotes doubled.
    // Unquoted, the password would end at "a" and a second Data Source would follow.
    EXPECT_EQ(text, "Provider=SQLOLEDB;Password=\"a;Data Source=evil\"\"x\";Data Source=srv");
    const auto back = ConnectionString::parse(text);
    EXPECT_EQ(back.value("Password"), "a;Data Source=evil\"x");
    EXPECT_EQ(back.value("Data Source"), "srv");
}

TEST(ConnectionStringTest, JetFormNamesTheFileAsOneValue)
{
    EXPECT_EQ(ConnectionString::jetFile("/p/DB/KORVANA.db"),
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/p/DB/KORVANA.db;Persist Security Info=False");
    // The folder name contains ";Provider=SQLOLEDB". Were the path not quoted, it would read as
    // another provider and isJet() could fail.
    const auto cs = ConnectionString::parse(ConnectionString::jetFile("/p/a;Provider=SQLOLEDB/K.db"));
    EXPECT_TRUE(cs.isJet());
    EXPECT_EQ(cs.value("Data Source"), "/p/a;Provider=SQLOLEDB/K.db");
}

// A value without "}" goes between braces; one holding "}" goes bare, read up to ";".
TEST(ConnectionStringTest, OdbcFormBracesValuesWithoutABraceAndWritesTheOthersBare)
{
    ConnectionString cs;
    cs.setValue("Provider", "SQLOLEDB");
    cs.setValue("User ID", "sa;x");
    cs.setValue("Password", "p}w=UID=root");
    cs.setValue("Initial Catalog", "a{b");
    cs.setValue("Data Source", "db}x,1433");
    cs.setValue("Application Name", "}");
    // "db}x,1433" is split at the comma first, so the server part goes bare and the port still
    // gets braces. An opening brace alone, as in "a{b", does not prevent bracing.
    EXPECT_EQ(cs.toOdbc({}, "HOST"),
              "DRIVER={FreeTDS};SERVER=db}x;PORT={1433};DATABASE={a{b};UID={sa;x};PWD=p}w=UID=root;APP=};"
              "TDS_Version=7.4;ClientCharset=UTF-8");
}

// A value holding "}" that cannot go bare is refused, naming its key, never the value.
TEST(ConnectionStringTest, OdbcFormRefusesABraceItCannotWriteBare)
{
    const char* keys[] = {"Data Source", "Initial Catalog",  "User ID",
                          "Password",    "Application Name", "Workstation ID"};
    // Each value has a "}" and something that rules out the bare form: a semicolon, a leading
    // brace, or a blank at either end.
    const QString values[] = {"Gizli}x;DRIVER=evil", "{Gizli}", " Gizli}", "Gizli} ", "Gizli;}"};
    for (const char* key : keys)
        for (const QString& value : values) {
            SCOPED_TRACE(std::string(key) + " = [" + value.toStdString() + "]");
            ConnectionString cs;
            cs.setValue("Provider", "SQLOLEDB");
            cs.setValue("Data Source", "srv");
            cs.setValue("Initial Catalog", "OTEL");
            // Comes after the defaults, so that for Data Source and Initial Catalog it replaces
            // the good value.
            cs.setValue(key, value);
            try {
                cs.toOdbc({}, "HOST");
                ADD_FAILURE() << "written";
            } catch (const db::DbError& e) {
                EXPECT_EQ(e.kind(), db::DbErrorKind::Configuration);
                EXPECT_TRUE(e.text().contains(QLatin1String(key))) << e.text().toStdString();
                // Every value contains this word, so finding it in the text would mean that the
                // value had leaked into the message.
                EXPECT_FALSE(e.text().contains("Gizli")) << e.text().toStdString();
            }
        }
    ConnectionString port;
    // The part after the comma is under the same rule: this port has both a "}" and a semicolon.
    port.setValue("Data Source", "srv, 14}33;x");
    EXPECT_THROW(port.toOdbc({}, "HOST"), db::DbError);
}

TEST(ConnectionStringTest, OdbcFormNamesFreeTdsEntries)
{
    ConnectionString cs;
    cs.setValue("Data Source", "HOST\\MEROZSQL");
    // The instance name matches an entry and the server part matches the given host regardless of
    // case, so the entry is used. With host "other" the full server name is written instead.
    EXPECT_TRUE(cs.toOdbc({"MEROZSQL"}, "host").contains("SERVERNAME={MEROZSQL};"));
    EXPECT_TRUE(cs.toOdbc({"MEROZSQL"}, "other").contains("SERVER={HOST\\MEROZSQL};"));
    cs.setValue("Data Source", "merozsql");
    // A name without an instance is compared with the entries regardless of case, but written as
    // it was given.
    EXPECT_TRUE(cs.toOdbc({"MEROZSQL"}, "host").contains("SERVERNAME={merozsql};"));
}

} // namespace
