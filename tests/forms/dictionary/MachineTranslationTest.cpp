#include "DictionaryFixture.h"

#include "core/data/SDM.h"
#include "forms/dictionary/GoogleTranslate.h"
#include "forms/dictionary/WS_LangExport.h"
#include "support/HttpStubServer.h"
#include "support/XmlCompare.h"

#include <QRegularExpression>
#include <stdexcept>

namespace {

using testsupport::HttpStubServer;

const QString Key = QStringLiteral("AIzaSyA-0123456789_abcdefghijklmnopqrst");

QByteArray answerWith(const QByteArray& translation)
{
    return "{\n \"data\": {\n  \"translations\": [\n   {\n    \"translatedText\": \"" + translation +
           "\"\n   }\n  ]\n }\n}\n";
}

class MachineTranslationTest : public DictionaryFixture
{
protected:
    void SetUp() override
    {
        DictionaryFixture::SetUp();
        ASSERT_EQ(Key.size(), 39);
        service.BaseAddress = server.url(QString());
        service.ApiKey = Key;
        service.HttpOptions.extraCaFile = server.certificateFile();
    }

    QString translate(const QString& text) { return GoogleTranslate(service, "TR", "EN", text); }

    HttpStubServer server{HttpStubServer::Transport::Tls};
    TTranslateService service;
};

TEST_F(MachineTranslationTest, QueryKeysInOrderWithEveryValueEncodedAsUtf8)
{
    server.answer(answerWith("Work & #1 %50"), 200, "application/json; charset=UTF-8");
    EXPECT_EQ(translate(QStringLiteral("İş & #1 %50")), "Work & #1 %50");
    const HttpStubServer::Request request = server.lastRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/language/translate/v2?format=text&key=" + Key.toLatin1() +
                                "&source=TR&target=EN&q=%C4%B0%C5%9F%20%26%20%231%20%2550");
}

TEST_F(MachineTranslationTest, EscapesInTheAnswerAreDecoded)
{
    server.answer(answerWith("Say \\\"yes\\\" \\u00e9"), 200, "application/json");
    EXPECT_EQ(translate(QStringLiteral("Evet de")), QStringLiteral("Say \"yes\" é"));
}

TEST_F(MachineTranslationTest, NoTranslationOrAnErrorGivesAnEmptyResult)
{
    server.answer("{\"data\": {\"translations\": []}}", 200, "application/json");
    EXPECT_EQ(translate(QStringLiteral("Kaydet")), QString());
    server.answer("{\"error\": {\"code\": 500}}", 500, "application/json");
    EXPECT_EQ(translate(QStringLiteral("Kaydet")), QString());
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(translate(QStringLiteral("   ")), QString());
    EXPECT_EQ(GoogleTranslate(service, "TR", "", QStringLiteral("Kaydet")), QString());
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(MachineTranslationTest, TheMonitorLineAndTheErrorsCarryTheAddressWithoutTheKey)
{
    server.answer("{}", 500, "application/json");
    translate(QStringLiteral("Kaydet"));
    TTranslateService closed = service;
    closed.BaseAddress = QStringLiteral("https://127.0.0.1:%1").arg(HttpStubServer::closedPort());
    GoogleTranslate(closed, "TR", "EN", QStringLiteral("Kaydet"));
    const QString lines = monitor->toPlainText();
    EXPECT_FALSE(lines.contains(Key));
    EXPECT_EQ(
        monitorLines(service.BaseAddress + "/language/translate/v2?format=text&source=TR&target=EN&q=Kaydet"),
        2);
    EXPECT_EQ(monitorLines(closed.BaseAddress + "/language/translate/v2?format=text&source=TR"), 2);
}

// The key travels over plain http only to this computer. For the other hosts
// a proxy on 127.0.0.1 stands in and shows what would have left.
TEST_F(MachineTranslationTest, TheKeyGoesOverPlainHttpOnlyToThisComputer)
{
    HttpStubServer plain;
    struct Case
    {
        const char* address;
        bool sent;
    };
    const Case cases[] = {
        {"http://translate.example.com", false}, {"HTTP://translate.example.com:8080/", false},
        {"http://127.0.0.1.example.com", false}, {"http://translate.invalid", false},
        {"http://127.0.0.1:%1", true},           {"http://localhost:%1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const size_t before = plain.requests().size();
        TTranslateService tried = service;
        tried.BaseAddress = QString::fromLatin1(c.address);
        if (c.sent) {
            tried.BaseAddress = tried.BaseAddress.arg(plain.port());
            plain.answer(answerWith("Save"), 200, "application/json");
        } else {
            tried.HttpOptions.proxy = plain.url(QString());
        }
        EXPECT_EQ(GoogleTranslate(tried, "TR", "EN", QStringLiteral("Kaydet")),
                  c.sent ? QStringLiteral("Save") : QString());
        EXPECT_EQ(plain.requests().size(), before + (c.sent ? 1 : 0));
    }
}

TEST_F(MachineTranslationTest, APlainHttpServiceElsewhereIsRefusedBeforeAnyRow)
{
    HttpStubServer plain;
    insertEntry(*FSDM->DBSetup, "DEVORIDI4", "Kaydet", QVariant());
    setLanguage(QStringLiteral("EN"));
    TFLangDict* form = openDictionary();
    select(form, {"Kaydet"});
    service.BaseAddress = QStringLiteral("http://translate.example.com");
    service.HttpOptions.proxy = plain.url(QString());
    EXPECT_THROW(form->TranslateSelectedRows(service), std::runtime_error);
    EXPECT_TRUE(plain.requests().empty());
}

TEST_F(MachineTranslationTest, SelectedRowsGetTheMissingTranslationOfTheInterfaceLanguage)
{
    insertEntry(*FSDM->DBSetup, "DEVORIDI4", "Kaydet", QVariant());
    insertEntry(*FSDM->DBSetup, "DEVORIDI4", "Sil", "Remove");
    insertEntry(*FSDM->DBSetup, "DEVORIDI4", "Yeni", QVariant());
    setLanguage(QStringLiteral("EN"));
    TFLangDict* form = openDictionary();
    select(form, {"Kaydet", "Sil", "Yeni"});
    server.answer(answerWith("Save"), 200, "application/json");
    server.answer("{}", 200, "application/json");
    form->TranslateSelectedRows(service);
    EXPECT_EQ(server.requests().size(), 2u); // "Sil" has its translation
    // The window's own screen texts are recorded in English; only the three rows count here.
    EXPECT_EQ(
        rows(*FSDM->DBSetup).filter(QRegularExpression(QStringLiteral("^DEVORIDI4\\|(Kaydet|Sil|Yeni)\\|"))),
        QStringList({"DEVORIDI4|Kaydet|Save|-|-", "DEVORIDI4|Sil|Remove|-|-", "DEVORIDI4|Yeni|-|-|-"}));
}

TEST_F(MachineTranslationTest, AKeyOfAnotherShapeGivesOneMessageAndNoRequest)
{
    insertEntry(*FSDM->DBSetup, "DEVORIDI4", "Kaydet", QVariant());
    insertEntry(*FSDM->DBSetup, "DEVORIDI4", "Sil", QVariant());
    setLanguage(QStringLiteral("EN"));
    TFLangDict* form = openDictionary();
    select(form, {"Kaydet", "Sil"});
    for (const QString& key : {QString(), Key.chopped(1), Key.chopped(1) + u'&'}) {
        service.ApiKey = key;
        EXPECT_THROW(form->TranslateSelectedRows(service), std::runtime_error) << key.toStdString();
        EXPECT_EQ(translate(QStringLiteral("Kaydet")), QString());
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST(LangExportSoapTest, ACallTravelsAsSoap12InThePlaceholderNamespace)
{
    WS_LangExport::RegisterWS_LangExport({});
    HttpStubServer server;
    server.answer(R"(<soap:Envelope xmlns:soap="http://www.w3.org/2003/05/soap-envelope"><soap:Body>
        <LangCodeResponse xmlns="http://tempuri.org/"><LangCodeResult>
        <LANGCODE><LANGCODE>EN</LANGCODE><LANGNAME>ENGLISH</LANGNAME></LANGCODE>
        <LANGCODE><LANGCODE>DE</LANGCODE></LANGCODE>
        </LangCodeResult></LangCodeResponse></soap:Body></soap:Envelope>)",
                  200, "application/soap+xml; charset=utf-8");
    const auto proxy =
        WS_LangExport::GetLangExportSoap(false, server.url(QStringLiteral("/LangExport.asmx")));
    const WS_LangExport::ArrayOfLANGCODE codes = proxy->LangCode();
    EXPECT_TRUE(testsupport::xmlEquivalent(server.lastRequest().body,
                                           R"(<e:Envelope xmlns:e="http://www.w3.org/2003/05/soap-envelope">
                  <e:Body><LangCode xmlns="http://tempuri.org/"/></e:Body></e:Envelope>)"));
    EXPECT_TRUE(server.lastRequest().header("Content-Type").startsWith("application/soap+xml"));
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[0]->LANGCODE1(), "EN");
    EXPECT_EQ(codes[0]->LANGNAME(), "ENGLISH");
    EXPECT_FALSE(codes[1]->LANGNAME_Specified());
}

} // namespace
