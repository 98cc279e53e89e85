// Every XML writer of the program, each with the program's reader of what
// it writes: a text XML 1.0 cannot hold is refused naming where it stands,
// and whatever is written is well-formed (xmllint) and reads back as it was.
#include "core/login/WebLogin.h"
#include "einvoice/EntCyberSoft.h"
#include "einvoice/UBLTR21.h"
#include "einvoice/WSDLCyberSoft.h"
#include "forms/list/AdoXmlRowset.h"
#include "forms/list/AdoXmlWriter.h"
#include "platform/db/Connection.h"
#include "platform/db/backends/RecordingBackend.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/grid/export/GridExport.h"
#include "platform/grid/layout/GridLayout.h"
#include "platform/grid/pivot/PivotLayout.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/report/ReportError.h"
#include "platform/report/model/Report.h"
#include "platform/soap/ConversionError.h"
#include "platform/soap/client/Bindings.h"
#include "platform/soap/client/HttpRio.h"
#include "platform/soap/values/XmlNode.h"
#include "services/sms/SmsTexts.h"
#include "support/HttpStubServer.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

// What a writer made of a text: its bytes, or the message that refused it.
struct Written
{
    // Engaged when the writer returned, even with an empty array; a refusal leaves it disengaged,
    // so tests must look here before dereferencing.
    std::optional<QByteArray> bytes;
    QString refusal;
};

// Runs write; an error of the writer's own layer (Error) becomes the refusal.
template <typename Error> Written attempt(const std::function<QByteArray()>& write)
{
    // Only Error is caught. An exception of another type passes through and fails the test, so
    // each row of the table also pins down the error class its writer may refuse with.
    try {
        return {write(), {}};
    } catch (const Error& e) {
        // The branch not taken is discarded at compile time, which lets one template serve error
        // types without a message(). SOAP and report errors hand over their QString; the others,
        // grid errors among them, go through what(), read as UTF-8.
        if constexpr (std::is_base_of_v<soap::SoapError, Error> ||
                      std::is_base_of_v<report::ReportError, Error>)
            return {std::nullopt, e.message()};
        else
            return {std::nullopt, QString::fromUtf8(e.what())};
    }
}

// A file that cannot be opened gives an empty array, the same as an empty file; xmllint rejects
// both.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text of the first element named name, read with Qt's reader.
QString elementText(const QByteArray& xml, const QString& name)
{
    QXmlStreamReader reader(xml);
    // readNextStartElement() is false at an end tag as well as at the end of the document, hence
    // the second condition. In the templates used here the element sits directly under the root:
    // the first pass stops at SMS, the second at metin. A parse error also counts as atEnd(), so
    // broken XML ends the loop and yields the "(no metin)" marker.
    while (reader.readNextStartElement() || !reader.atEnd()) {
        if (reader.isStartElement() && reader.name() == name) return reader.readElementText();
        if (!reader.isStartElement()) reader.readNext();
    }
    return QStringLiteral("(no %1)").arg(name);
}

// Searches depth first, starting with the node itself, and returns the first match in document
// order or null. The result is a bare pointer that owns nothing, so the caller must keep the root
// alive while using it.
const soap::XmlNode* descendant(const soap::XmlNode& node, const QString& name)
{
    if (node.isElement() && node.name() == name) return &node;
    for (const soap::XmlNode& child : node.children())
        if (const soap::XmlNode* found = descendant(child, name)) return found;
    return nullptr;
}

// The text of the element name in a SOAP request, read with the runtime's reader.
QString soapElementText(const QByteArray& xml, const QString& name)
{
    const soap::XmlNode envelope = soap::XmlNode::parse(xml);
    const soap::XmlNode* found = descendant(envelope, name);
    // A missing element gives a marker text instead of a null dereference, so the comparison fails
    // with a readable value.
    return found ? found->textContent() : QStringLiteral("(no %1)").arg(name);
}

// A dataset of one row over a recording connection: the values stay as they are.
struct OneRowDataset
{
    OneRowDataset(const QString& fieldName, const QString& value)
    {
        // The canned answer has to be set before the backend is moved into the connection, since
        // the pointer is null afterwards. With no real database behind it, even a lone surrogate
        // reaches the writer without passing through an engine's text encoding.
        auto backend = std::make_unique<db::RecordingBackend>(db::SqlDialect::sqlite());
        backend->answer(QStringLiteral("FROM T"), db::ResultSet::fromValues({fieldName}, {{value}}));
        connection.setBackend(std::move(backend));
        dataset.setConnection(&connection);
        dataset.setSql(QStringLiteral("SELECT * FROM T"));
        dataset.open();
        source.setDataset(&dataset);
    }

    // Declaration order matters: members are destroyed in reverse, so the source goes before the
    // dataset it points to, and the dataset before its connection.
    db::Connection connection{"XML"};
    db::Dataset dataset{"qT"};
    db::DataSource source;
};

// One row of the table both tests walk through. write takes the text to its bytes or refusal, and
// read gets nothing but those bytes, so it cannot lean on the object that was written.
struct WriterCase
{
    const char* name;
    const char* where; // what the refusal names
    std::function<Written(const QString&)> write;
    std::function<QString(const QByteArray&)> read;
};

class XmlWritersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        UBLTR21::RegisterUBLTR21({});
        // The bindings live in a process-wide instance that outlasts a test, so the connector's
        // entry is taken out and registered anew each time.
        soap::Bindings::instance().remove(QStringLiteral("WSDLCyberSoft"));
        WSDLCyberSoft::RegisterWSDLCyberSoft({});
    }

    // False covers more than malformed XML: a file that could not be written, an xmllint that is
    // not installed or crashed, and a run longer than 30 seconds all end here too.
    bool wellFormed(const QByteArray& bytes)
    {
        const QString path = folder.filePath(QStringLiteral("written.xml"));
        QFile file(path);
        // The same path serves writer after writer; truncating keeps the tail of a longer earlier
        // text out of the next check.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            return false;
        // QFile buffers its writes, so the file is closed before another process reads it.
        file.close();
        QProcess lint;
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
        return lint.waitForFinished(30000) && lint.exitStatus() == QProcess::NormalExit &&
               lint.exitCode() == 0;
    }

    // A request of the connector service: its parameter and, when given, the security header's user.
    QByteArray soapRequest(const QString& parameter, const std::optional<QString>& headerUser)
    {
        // Sends a real HTTP request to a local stub and returns the body that arrived there, so
        // the test sees what went over the wire. A refusal leaves this function as an exception,
        // which attempt() catches.
        testsupport::HttpStubServer server;
        auto rio = std::make_shared<soap::HttpRio>();
        rio->setUrl(server.url(QStringLiteral("/connector")));
        rio->transport().options().receiveTimeoutMs = 2000;
        // Declared outside the if because the rio is given its address: the header must still
        // exist when the call is made.
        EntCyberSoft::WSSecHeaderMdlIsl header;
        if (headerUser) {
            header.UserName = *headerUser;
            rio->addOutgoingHeader(&header);
        }
        WSDLCyberSoft::ConnectorService proxy(rio);
        // The reply must be in place before the call, which waits for it; without one the call
        // would run into the two second receive timeout.
        server.answer("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                      "<ns2:efaturaKullanicisiResponse xmlns:ns2=\"http://connector.cybersoft.invalid/\">"
                      "<return>true</return></ns2:efaturaKullanicisiResponse></soap:Body></soap:Envelope>");
        WSDLCyberSoft::efaturaKullanicisi request;
        request.setvergiTcKimlikNo(parameter);
        proxy.efaturaKullanicisi(&request);
        return server.lastRequest().body;
    }

    QByteArray gridSheet(const QString& value)
    {
        // Declared before the view so that it is destroyed after it: the view points at
        // data.source. The columns are made from the dataset's fields, so the source is attached
        // first.
        OneRowDataset data(QStringLiteral("ADI"), value);
        grid::GridTableView view;
        view.setObjectName(QStringLiteral("DBG"));
        view.setDataSource(&data.source);
        view.createColumnsForFields();
        // The file is read from the path exportGrid returns, not from the one passed in.
        return readFile(grid::exportGrid(view, folder.filePath(QStringLiteral("Liste")),
                                         grid::GridExportFormat::XmlSpreadsheet));
    }

    QByteArray adoFile(const QString& fieldName, const QString& value)
    {
        OneRowDataset data(fieldName, value);
        const QString path = folder.filePath(QStringLiteral("rows.xml"));
        SaveDataSetAsAdoXml(data.dataset, path);
        return readFile(path);
    }

    TAdoXmlRowset adoRowset(const QByteArray& bytes)
    {
        // The reader takes a path, so the bytes go into a file of their own, apart from the
        // rows.xml that adoFile writes.
        const QString path = folder.filePath(QStringLiteral("read.xml"));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        file.close();
        return ReadAdoXmlRowset(path);
    }

    // A new writer needs only a row here to be covered by both tests. The lambdas that capture
    // this use the fixture's folder and helpers, so the table must not outlive the fixture.
    std::vector<WriterCase> writers()
    {
        using UBLTR21::InvoiceType;
        return {
            {"UBL invoice note", "Note",
             [](const QString& t) {
                 return attempt<soap::ConversionError>([&] {
                     InvoiceType invoice;
                     UBLTR21::Array_Of_Note notes;
                     notes.push_back(std::make_unique<UBLTR21::Note>());
                     notes.back()->Text = t;
                     invoice.setNote(std::move(notes));
                     return UBLTR21::InvoiceToXml(invoice);
                 });
             },
             [](const QByteArray& xml) { return UBLTR21::InvoiceFromXml(xml)->Note().at(0)->Text; }},
            {"SOAP envelope", "vergiTcKimlikNo",
             [this](const QString& t) {
                 return attempt<soap::ConversionError>([&] { return soapRequest(t, std::nullopt); });
             },
             [](const QByteArray& xml) { return soapElementText(xml, QStringLiteral("vergiTcKimlikNo")); }},
            {"SOAP header", "Username",
             [this](const QString& t) {
                 // The parameter is a harmless constant here, so only the header's user name can
                 // cause a refusal, which must then name Username.
                 return attempt<soap::ConversionError>([&] { return soapRequest(QStringLiteral("1"), t); });
             },
             [](const QByteArray& xml) { return soapElementText(xml, QStringLiteral("Username")); }},
            {"report design", "Report.description",
             [](const QString& t) {
                 return attempt<report::ReportError>([&] {
                     report::Report design;
                     design.setDescription(t);
                     return design.saveToBytes();
                 });
             },
             [](const QByteArray& xml) {
                 report::Report loaded;
                 loaded.loadFromBytes(xml);
                 return loaded.description();
             }},
            {"pivot layout", "Pivot field",
             [](const QString& t) {
                 return attempt<grid::GridLayoutError>([&] {
                     grid::PivotLayout layout;
                     layout.rowFields << t;
                     return layout.toText();
                 });
             },
             [](const QByteArray& xml) {
                 const auto layout = grid::PivotLayout::fromText(xml);
                 // A layout the reader turns down gives a marker text, so the round trip fails in
                 // the comparison and not on an empty result.
                 return layout ? layout->rowFields.value(0) : QStringLiteral("(refused on reading)");
             }},
            {"grid XML spreadsheet", "ADI",
             [this](const QString& t) {
                 return attempt<grid::GridExportError>([&] { return gridSheet(t); });
             },
             [](const QByteArray& xml) {
                 // Gathers the Data texts in document order. One column and one record give two of
                 // them, the caption at 0 and the value at 1; if the second is missing, value(1)
                 // is an empty string and the comparison fails.
                 QXmlStreamReader reader(xml);
                 QStringList data;
                 while (!reader.atEnd())
                     if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"Data")
                         data << reader.readElementText();
                 return data.value(1); // the caption's row first
             }},
            {"ADO XML value", "ADI (row 1)",
             [this](const QString& t) {
                 // std::runtime_error is broad and would also catch a failure unrelated to the
                 // text. The later check for the place and the code point tells the two apart.
                 return attempt<std::runtime_error>([&] { return adoFile(QStringLiteral("ADI"), t); });
             },
             [this](const QByteArray& xml) { return adoRowset(xml).Rows.value(0).value("ADI").toString(); }},
            {"ADO XML field name", "Field name",
             [this](const QString& t) {
                 // The roles are swapped against the row above: the text is the field's name and
                 // the value is a plain "x".
                 return attempt<std::runtime_error>([&] { return adoFile(t, QStringLiteral("x")); });
             },
             [this](const QByteArray& xml) { return adoRowset(xml).Columns.value(0); }},
            {"SMS request", "[MESAJ]",
             [](const QString& t) {
                 return attempt<std::runtime_error>([&] {
                     // The refusal has to come from filling the template: toUtf8() does not throw
                     // on a lone surrogate but puts a replacement in its place.
                     return SendSMS::RenderTemplate(QStringLiteral("<SMS><metin>[MESAJ]</metin></SMS>"),
                                                    {{QStringLiteral("MESAJ"), t}})
                         .toUtf8();
                 });
             },
             [](const QByteArray& xml) { return elementText(xml, QStringLiteral("metin")); }},
            {"web login request", "[USER]",
             [](const QString& t) {
                 return attempt<std::runtime_error>([&] {
                     return FillXmlTemplate(
                                QStringLiteral("<Login><kullaniciadi>[USER]</kullaniciadi></Login>"),
                                {QStringLiteral("USER"), t})
                         .toUtf8();
                 });
             },
             [](const QByteArray& xml) { return elementText(xml, QStringLiteral("kullaniciadi")); }},
        };
    }

    testsupport::TempFolder folder;
};

TEST_F(XmlWritersTest, TextsXmlCannotHoldAreRefusedNamingWhereTheyStandOrReadBackAsTheyWere)
{
    const struct
    {
        const char* name;
        QString text;
        const char* code;
    } texts[] = {
        {"lone surrogate", QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"), "U+D800"},
        {"C0 control", QStringLiteral("\x01") + QStringLiteral("B"), "U+0001"},
        {"non-character", QStringLiteral("a\uFFFE"), "U+FFFE"},
    };
    for (const WriterCase& writer : writers()) {
        for (const auto& text : texts) {
            const Written written = writer.write(text.text);
            // A writer may accept such a text only if it comes back unchanged; one that drops or
            // replaces the character fails the comparison. Malformed output ends the whole test at
            // once, before a reader is given it.
            if (written.bytes) {
                ASSERT_TRUE(wellFormed(*written.bytes)) << writer.name << ", " << text.name;
                EXPECT_EQ(writer.read(*written.bytes), text.text) << writer.name << ", " << text.name;
                continue;
            }
            // Both parts are required: for the lone surrogate in an ADO value the message must
            // hold "ADI (row 1)" and "U+D800".
            EXPECT_TRUE(written.refusal.contains(QLatin1String(writer.where)) &&
                        written.refusal.contains(QLatin1String(text.code)))
                << writer.name << ", " << text.name << ": " << written.refusal.toStdString();
        }
    }
}

TEST_F(XmlWritersTest, WhatIsWrittenIsWellFormedAndReadsBackAsItWas)
{
    // Each part tries something else: letters beyond Latin-1, markup characters, both kinds of
    // quote, an emoji that QString holds as a valid surrogate pair, and a tab, which an XML parser
    // turns into a space when it stands unescaped in an attribute.
    const QString text = QStringLiteral("Şeker <&> \"'\" 😀 中\ttab");
    for (const WriterCase& writer : writers()) {
        const Written written = writer.write(text);
        // Stops here on a refusal, since the lines below dereference the bytes.
        ASSERT_TRUE(written.bytes) << writer.name << ": " << written.refusal.toStdString();
        EXPECT_TRUE(wellFormed(*written.bytes))
            << writer.name << ": " << written.bytes->left(400).constData();
        EXPECT_EQ(writer.read(*written.bytes), text) << writer.name;
    }
}

} // namespace
