/*
 * Exercises the SMS form from its button handlers down to the bytes sent and the log files
 * written. The fixture points the form's settings at a local HTTP stub, freezes the clock and
 * records message boxes, so a test queues replies, clicks, and then compares request, messages and
 * log. Four sending routes are covered: the default gateway, a form post, an XML template and the
 * ttmesaj SOAP service. Settings, the clock and the bulk log name are shared by the whole process,
 * which is why set-up and tear-down reset them and why the order of their steps matters.
 */
#include "services/sms/SendSMS.h"

#include "core/ConfigStoreFixture.h"
#include "core/data/Config.h"
#include "core/state/ProgramGlobals.h"
#include "forms/base/FormFactory.h"
#include "platform/ini/IniFile.h"
#include "platform/soap/client/Bindings.h"
#include "platform/stop/SilentAbort.h"
#include "services/sms/SmsTexts.h"
#include "services/ttmesaj.h"
#include "support/HttpStubServer.h"
#include "support/ModalDriver.h"
#include "support/TabWalk.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QThread>

using testsupport::HttpStubServer;
using testsupport::UiInteraction;

namespace {

// The frozen "now" of these tests. Log names are derived from it, so changing it changes the
// literal names expected in the SmsTexts test.
const QDateTime Moment(QDate(2024, 3, 5), QTime(14, 7, 9));

} // namespace

class SendSMSTest : public ConfigStoreFixture
{
protected:
    // The base set-up comes first because the ini file is written into its folder. The ini file in
    // turn must exist before the form is created, since creation stores default settings whose
    // address contains the stub's URL.
    void SetUp() override
    {
        ConfigStoreFixture::SetUp();
        folder.writeFile(QStringLiteral("Installation.Ini"),
                         QStringLiteral("[SendSMS]\nDefault Gateway Host=%1\nForm Provider Host=%1\n"
                                        "User Code=suite-kod\nCompany Code=suite-sirket\n")
                             .arg(server.url(QString()))
                             .toUtf8());
        SendSMS::SetClock([] { return Moment; });
        // The name outlives a form. Left over from an earlier test, it would be reused instead of
        // a new one being made from the frozen clock.
        SendSMS::BulkLogName().clear();
        form = CreateForm<TFSendSMS>();
    }

    // The form and its deferred deletes go first, while the clock and the configuration store they
    // may use are still in place. The base tear-down comes last.
    void TearDown() override
    {
        DestroyForm(form);
        testsupport::flushDeferredDeletes();
        SendSMS::SetClock({});
        ConfigStoreFixture::TearDown();
    }

    // The ampersand in the password is there to expose escaping: it must arrive as &amp; in XML
    // and as %26 in a form post. Credit and originator are parameters because a test of the credit
    // query wants them empty, to be sure the values seen afterwards came from the reply.
    void fillAccount(const QString& credit = QStringLiteral("100"),
                     const QString& originator = QStringLiteral("OTEL"))
    {
        form->txtUser->setText(QStringLiteral("kullanici"));
        form->txtPw->setText(QStringLiteral("Gizli&1"));
        form->txtCompany->setText(QStringLiteral("sirket"));
        form->txtCredit->setText(credit);
        form->cmbOriginator->setEditText(originator);
    }

    // Values of the action file Name, in order.
    QStringList actionEntries(const QString& name) const
    {
        // Log lines are stored as values of the section "Liste", so the returned order is the
        // order of the keys in the file. A file that yields no keys gives an empty list, which
        // tests use to show that nothing was logged.
        ini::IniFile file(folder.filePath(QStringLiteral("Actions/") + name));
        QStringList values;
        for (const QString& key : file.keys(QStringLiteral("Liste")))
            values << file.readString(QStringLiteral("Liste"), key, {});
        return values;
    }

    // Lets settings changed in the store reach the form. The cache is dropped between destroying
    // and creating, so the new form reads the changed rows. Its input fields start empty again, so
    // a test must refill them.
    void recreate()
    {
        DestroyForm(form);
        testsupport::flushDeferredDeletes();
        ClearConfigCache();
        form = CreateForm<TFSendSMS>();
    }

    // Deletes before storing, so a default row written when the form was created is replaced and
    // not doubled. This changes the store only; settings the form has already loaded need
    // recreate() as well.
    void setConfig(const QString& section, const QString& key, const QString& value)
    {
        FSDM->DB->execute(QStringLiteral("DELETE FROM CONFIG WHERE SECTIONSTR=? AND KEYNAME=?"),
                          {section, key});
        storeRow(QStringLiteral("HOTEL"), section, key, value);
        ClearConfigCache();
    }

    // Computed from the same moment as the frozen clock, so it equals the name the form makes for
    // its first log of a test.
    const QString bulkLog = SendSMS::BulkLogNameAt(Moment);
    HttpStubServer server;
    TFSendSMS* form = nullptr;
};

TEST(SmsTexts, TemplatesLogNamesAndReplyCodes)
{
    // Replacement is a single pass: the user name's value "[PWD]" stays as text and is not filled
    // with the password. Values are XML-escaped while the template's own tags are kept, and a
    // placeholder without a value, [X], is left alone.
    const QString rendered =
        SendSMS::RenderTemplate(QStringLiteral("<a>[UNAME]</a><b>[PWD]</b><c>[MESAJ]</c>[X]"),
                                {{QStringLiteral("UNAME"), QStringLiteral("[PWD]")},
                                 {QStringLiteral("PWD"), QStringLiteral("p'w")},
                                 {QStringLiteral("MESAJ"), QStringLiteral("a & <b>")}});
    EXPECT_EQ(rendered, QStringLiteral("<a>[PWD]</a><b>p&apos;w</b><c>a &amp; &lt;b&gt;</c>[X]"));
    // The name holds the day number 45356 (days since 30 December 1899) and the time in
    // thousandths of a day, cut and not rounded. 14:07:09 is second 50829 of 86400, or 0.58829,
    // giving 588. Sixty seconds later it is 0.58899, still 588; one second more makes 0.58900 and
    // 589. Sends within the same 86.4-second slot therefore share a name.
    EXPECT_EQ(SendSMS::BulkLogNameAt(Moment), QStringLiteral("SMS45356588.Txt"));
    EXPECT_EQ(SendSMS::BulkLogNameAt(Moment.addSecs(60)), QStringLiteral("SMS45356588.Txt"));
    EXPECT_EQ(SendSMS::BulkLogNameAt(Moment.addSecs(61)), QStringLiteral("SMS45356589.Txt"));
    EXPECT_EQ(SendSMS::ExchangeLogNameAt(Moment.date()), QStringLiteral("Sms_05.03.24.log"));
    EXPECT_EQ(SendSMS::ReplyCodeText(QStringLiteral("05")), QStringLiteral("XML Düğümü eksik ve ya hatalı"));
    // The code must match exactly: a trailing blank is not trimmed, and an unknown code gives an
    // empty text, not a default message.
    EXPECT_TRUE(SendSMS::ReplyCodeText(QStringLiteral("05 ")).isEmpty());
    EXPECT_TRUE(SendSMS::ReplyCodeText(QStringLiteral("17")).isEmpty());
}

TEST_F(SendSMSTest, TabWalksEveryControlOfEachPageBothWays)
{
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    // The tab stops are collected after the page is switched, because the set of reachable
    // controls depends on the page in front.
    for (QWidget* page : {form->TabSheet1, form->TabSheet2}) {
        form->PageControl1->setCurrentWidget(page);
        const QList<QWidget*> stops = testsupport::tabStops(form);
        ASSERT_FALSE(stops.isEmpty());
        for (const bool forward : {true, false}) {
            SCOPED_TRACE(page->objectName().toStdString() + (forward ? " Tab" : " Shift+Tab"));
            stops.first()->setFocus(Qt::TabFocusReason);
            const testsupport::TabWalk walk = testsupport::walkTab(forward);
            EXPECT_EQ(walk.stuckOn, nullptr)
                << "Tab sticks on " << testsupport::widgetNames({walk.stuckOn}).join("").toStdString();
            // Three separate failures are told apart: focus stuck on one control, a walk that
            // doesn't close, and a closed walk that leaves out some control.
            EXPECT_TRUE(walk.closed) << testsupport::widgetNames(walk.visited).join(' ').toStdString();
            QStringList missed;
            for (QWidget* stop : stops)
                if (!walk.visited.contains(stop)) missed << stop->objectName();
            EXPECT_TRUE(missed.isEmpty()) << missed.join(' ').toStdString();
        }
    }
    // A multi-line editor can take Tab as a character. Focus would then stick and the message
    // would gain tabs, so the text is checked after all walks.
    EXPECT_EQ(form->memMsg->toPlainText(), "") << "Tab types nothing into the message";
}

TEST_F(SendSMSTest, CreateEmptiesTheFieldsAndStoresTheSixSettingsInOrder)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Mobilus SMS"));
    EXPECT_EQ(form->txtPw->echoMode(), QLineEdit::Password);
    // Nothing in this test stores a row itself; the six come from creating the form in SetUp. They
    // are compared by position, so the order of storing is part of what is checked.
    const QStringList rows = configRows();
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0], QStringLiteral("HOTEL|CRMSMS|URL Post SMS Aktif|0"));
    EXPECT_EQ(rows[2], QStringLiteral("HOTEL|CRMSMS|URL Post SMS Adresi|") +
                           server.url(QStringLiteral("/kurecellapiV2/api-center/")));
    EXPECT_TRUE(rows[5].startsWith(QStringLiteral("HOTEL|CRMSMS|SMS Get Kredit XML Sablon|<RAPOR>")));
}

TEST_F(SendSMSTest, DefaultGatewayReportFillsCreditAndOriginators)
{
    fillAccount({}, {});
    // Two replies for two clicks: the queue must hold one per request. The second click shows that
    // the list is not cleared between queries.
    server.answer("150\nORG1\nORG2");
    server.answer("150\nORG1\nORG2");
    form->btnGetCreditOriginatorClick();
    form->btnGetCreditOriginatorClick();
    const auto request = server.lastRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/com.mobilus");
    EXPECT_EQ(request.body,
              "<MainReportRoot><UserName>kullanici-sirket</UserName><PassWord>Gizli&amp;1</PassWord>"
              "<Action>4</Action></MainReportRoot>");
    EXPECT_EQ(form->txtCredit->text(), QStringLiteral("150"));
    EXPECT_EQ(form->cmbOriginator->count(), 2); // each query adds its originators
    EXPECT_EQ(form->cmbOriginator->itemText(1), QStringLiteral("ORG1"));
    EXPECT_EQ(form->cmbOriginator->currentText(), QStringLiteral("ORG1"));

    recreate();
    fillAccount({}, {});
    // A reply with the credit alone, without an originator line, is rejected as a whole: the
    // credit field stays empty although the number was readable.
    server.answer("150");
    // Calling the handler directly lets the stop exception reach the test. Further down, the same
    // failure through the real button must end quietly, with the message as its only trace.
    EXPECT_THROW(form->btnGetCreditOriginatorClick(), stop::SilentAbort);
    EXPECT_TRUE(form->txtCredit->text().isEmpty());
    EXPECT_EQ(uiDouble.messageTexts().last(), QStringLiteral("Rapor bilgisi işlenemiyor. (397)"));
    // From its button, the stop ends the click after its message.
    server.answer("150");
    uiDouble.clearRecord();
    EXPECT_NO_THROW(form->btnGetCreditOriginator->click());
    EXPECT_EQ(uiDouble.messageTexts(), QStringList{QStringLiteral("Rapor bilgisi işlenemiyor. (397)")});
}

TEST_F(SendSMSTest, SingleSendValidatesInOrder)
{
    struct Row
    {
        const char* name;
        bool xml;
        const char* user;
        const char* company;
        const char* credit;
        const char* message;
        const char* number;
        const char* expected;
    };
    // Each row but the last leaves exactly one field empty and expects that field's message. The
    // last leaves company, credit and number empty with XML posting on and gets only the number's
    // message, which proves that the other two are not required on that route.
    const Row rows[] = {
        {"no user", false, "", "c", "1", "m", "5", "Lütfen kullanıcı bilgilerinizi tam olarak giriniz"},
        {"no company", false, "u", "", "1", "m", "5", "Lütfen kullanıcı bilgilerinizi tam olarak giriniz"},
        {"no credit", false, "u", "c", "", "m", "5",
         "Lütfen \"Bilgileri İste\" butonuna basarak\nKredi ve Originator bilgilerinizi ayarlayınız"},
        {"no message", false, "u", "c", "1", "", "5", "Lütfen mesajınızı giriniz"},
        {"no number", false, "u", "c", "1", "m", "", "Lütfen telefon numarasını giriniz"},
        {"xml needs no company nor credit", true, "u", "", "", "m", "", "Lütfen telefon numarasını giriniz"},
    };
    for (const Row& row : rows) {
        // Settings() gives access to the live settings, so the switch takes effect at the next
        // click without recreating the form.
        SendSMS::Settings().XMLPostAktif = row.xml;
        form->txtUser->setText(QString::fromUtf8(row.user));
        form->txtPw->setText(QStringLiteral("p"));
        form->txtCompany->setText(QString::fromUtf8(row.company));
        form->txtCredit->setText(QString::fromUtf8(row.credit));
        form->cmbOriginator->setEditText(QStringLiteral("O"));
        form->memMsg->setPlainText(QString::fromUtf8(row.message));
        form->txtGSMNu->setText(QString::fromUtf8(row.number));
        uiDouble.clearRecord();
        form->btnSendClick();
        // The whole list is compared, so validation must stop at the first missing field and show
        // a single message.
        EXPECT_EQ(uiDouble.messageTexts(), QStringList{QString::fromUtf8(row.expected)}) << row.name;
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(SendSMSTest, DefaultGatewaySendEscapesAndLogsAfterAReplyCode)
{
    fillAccount();
    // Covers non-ASCII letters, XML special characters and a line break at once. In the request
    // the break becomes CR LF and the text gains a closing CR LF, as the form sends the memo line
    // by line.
    form->memMsg->setPlainText(QStringLiteral("İndirim & <fırsat>\nikinci"));
    form->txtGSMNu->setText(QStringLiteral("905321112233"));
    server.answer("05");
    form->btnSendClick();
    EXPECT_EQ(server.lastRequest().body,
              QStringLiteral(
                  "<MainmsgBody><UserName>kullanici-sirket</UserName><PassWord>Gizli&amp;1</PassWord>"
                  "<Action>0</Action><Mesgbody>İndirim &amp; &lt;fırsat&gt;\r\nikinci\r\n</Mesgbody>"
                  "<Numbers>905321112233</Numbers><Originator></Originator><SDate></SDate></MainmsgBody>")
                  .toUtf8());
    EXPECT_EQ(uiDouble.messageTexts(), QStringList{QStringLiteral("XML Düğümü eksik ve ya hatalı")});
    // A single send before any bulk send logs under a fresh bulk log name.
    EXPECT_EQ(SendSMS::BulkLogName(), bulkLog);
    // The number is logged even though the gateway answered with an error code: receiving a reply
    // is what counts here, not its content.
    EXPECT_EQ(actionEntries(bulkLog), QStringList{QStringLiteral("905321112233")});

    // With no reply at all the click doesn't end normally: it shows the missing answer, then the
    // stop notice, and raises the silent abort.
    server.cut();
    uiDouble.clearRecord();
    EXPECT_THROW(form->btnSendClick(), stop::SilentAbort);
    EXPECT_EQ(uiDouble.messageTexts(), (QStringList{QStringLiteral("Dönüş bilgisi alınamadı. (287)"),
                                                    QStringLiteral("Program Akışı Durduruldu")}));
}

TEST_F(SendSMSTest, XmlTemplateSendRendersOnceAndMasksThePasswordInTheLog)
{
    // The route is chosen in the stored settings, so the row has to be written before the form is
    // created again.
    setConfig(QStringLiteral("CRMSMS"), QStringLiteral("XML Post SMS Aktif"), QStringLiteral("1"));
    recreate();
    form->txtUser->setText(QStringLiteral("kullanici"));
    form->txtPw->setText(QStringLiteral("Gizli&1"));
    form->txtCompany->setText(QStringLiteral("KONU"));
    // The message contains the template's own password placeholder. It must travel as literal
    // text, otherwise a message could print the account's password.
    form->memMsg->setPlainText(QStringLiteral("şifre: [PWD]"));
    form->txtGSMNu->setText(QStringLiteral("905"));
    server.answer("OK 77");
    form->btnSendClick();
    const auto request = server.lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/kurecellapiV2/api-center/");
    EXPECT_EQ(request.body,
              QStringLiteral("<SMS><oturum><kullanici>kullanici</kullanici><sifre>Gizli&amp;1</sifre>"
                             "</oturum><mesaj><baslik>KONU</baslik><metin>şifre: [PWD]\r\n</metin>"
                             "<alicilar>905</alicilar></mesaj></SMS>")
                  .toUtf8());
    // This log is named after the day, unlike the bulk log. It gets two entries per exchange, the
    // request and then the reply, and the password is masked in the entry while the request itself
    // carries it.
    const QStringList exchangeLog = actionEntries(SendSMS::ExchangeLogNameAt(Moment.date()));
    ASSERT_EQ(exchangeLog.size(), 2);
    EXPECT_TRUE(exchangeLog[0].startsWith(QStringLiteral("Gönderilen :<SMS>")));
    EXPECT_TRUE(exchangeLog[0].contains(QStringLiteral("<sifre>********</sifre>")));
    EXPECT_FALSE(exchangeLog[0].contains(QStringLiteral("Gizli")));
    EXPECT_EQ(exchangeLog[1], QStringLiteral("Sms Sonuç:OK 77"));
    EXPECT_EQ(actionEntries(bulkLog), QStringList{QStringLiteral("905")});
}

TEST_F(SendSMSTest, FormBackEndWinsPostsFieldsInOrderAndNamesTheAddressOnFailure)
{
    // Both switches are on, and the body asserted below is the form post's, so the form route
    // takes precedence over the XML route.
    setConfig(QStringLiteral("CRMSMS"), QStringLiteral("XML Post SMS Aktif"), QStringLiteral("1"));
    setConfig(QStringLiteral("CRMSMS"), QStringLiteral("URL Post SMS Aktif"), QStringLiteral("1"));
    recreate();
    fillAccount();
    form->memMsg->setPlainText(QStringLiteral("a&b=c"));
    form->txtGSMNu->setText(QStringLiteral("905"));
    server.answer("kabul");
    form->btnSendClick();
    const auto request = server.lastRequest();
    // Field order is fixed by the comparison. Values are percent-encoded, so "a&b=c" cannot split
    // into further fields, and the memo's closing CR LF appears as %0D%0A.
    EXPECT_EQ(request.body,
              "apiNo=1&user=kullanici&pass=Gizli%261&mesaj=a%26b%3Dc%0D%0A&numaralar=905&baslik=OTEL");
    EXPECT_EQ(request.header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
    // Unlike the default gateway and XML routes, a form post leaves no entry in the bulk log.
    EXPECT_TRUE(actionEntries(bulkLog).isEmpty());

    server.answer("1500");
    form->btnGetCreditOriginatorClick();
    EXPECT_EQ(form->txtCredit->text(), QStringLiteral("1500"));
    EXPECT_EQ(server.lastRequest().body, "apiNo=2&user=kullanici&pass=Gizli%261");

    // Nothing listens on this port, so the connection itself fails. The expected message then
    // starts with the configured address in angle brackets.
    const QString closed = QStringLiteral("http://127.0.0.1:%1/x").arg(HttpStubServer::closedPort());
    SendSMS::Settings().URLPostAdresi = closed;
    uiDouble.clearRecord();
    EXPECT_THROW(form->btnSendClick(), stop::SilentAbort);
    EXPECT_TRUE(
        uiDouble.messageTexts().first().startsWith(u'<' + closed + QStringLiteral("> Sayfa Açılamadı.")));
}

TEST_F(SendSMSTest, SoapBackEndOnlyForTheExactFirmName)
{
    // The binding registered earlier is removed first, so that the one with the stub's host is the
    // one in force.
    soap::Bindings::instance().remove(QStringLiteral("ttmesaj"));
    soap::BindingSettings sms;
    sms.serviceHost = server.url(QString());
    ttmesaj::Registerttmesaj(sms);
    setConfig(QStringLiteral("CRMSMS"), QStringLiteral("SMS Firma"), QStringLiteral("ttmesaj"));
    fillAccount();
    form->memMsg->setPlainText(QStringLiteral("merhaba"));
    form->txtGSMNu->setText(QStringLiteral("905"));
    // Wraps a result text in the service's reply envelope. The text is inserted unescaped, so it
    // must not contain XML special characters.
    const auto answer = [](const char* text) {
        return QByteArray(
                   R"(<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Body>)"
                   R"(<sendSingleSMSResponse xmlns="http://tempuri.org/"><sendSingleSMSResult>)") +
               text + "</sendSingleSMSResult></sendSingleSMSResponse></soap:Body></soap:Envelope>";
    };
    server.answer(answer("*OK*4711"));
    server.answer(answer("WP:yasak"));
    form->btnSendClick();
    form->btnSendClick();
    EXPECT_EQ(server.lastRequest().header("SOAPAction"), "\"http://tempuri.org/sendSingleSMS\"");
    EXPECT_EQ(server.lastRequest().path, "/service1.asmx");
    // A result beginning with "*OK*" adds what follows it to the log line: "*OK*4711" gives "905
    // 4711". Another result, such as "WP:yasak", logs the number alone.
    EXPECT_EQ(actionEntries(bulkLog), (QStringList{QStringLiteral("905 4711"), QStringLiteral("905")}));

    // The upper-case spelling must not select the SOAP service: the next click falls through to
    // the default gateway. The SQL bypasses the configuration code, so the cache has to be cleared
    // by hand.
    FSDM->DB->execute(QStringLiteral("UPDATE CONFIG SET VALUESTR='TTMESAJ' WHERE KEYNAME='SMS Firma'"));
    ClearConfigCache();
    server.answer("OK");
    form->btnSendClick();
    EXPECT_EQ(server.lastRequest().path, "/com.mobilus");
    // The registry is shared by the process. Without this, later tests would keep a binding to a
    // stub that no longer exists.
    soap::Bindings::instance().remove(QStringLiteral("ttmesaj"));
    ttmesaj::Registerttmesaj({});
}

TEST_F(SendSMSTest, EmptyGatewayAddressIsAClearError)
{
    // The form already exists at this point, so the expected error also shows that the gateway
    // address is read at the click and not at creation.
    folder.writeFile(QStringLiteral("Installation.Ini"), "[SendSMS]\n");
    fillAccount();
    EXPECT_THROW(form->btnGetCreditOriginatorClick(), stop::SilentAbort);
    EXPECT_TRUE(uiDouble.messageTexts().first().startsWith(QStringLiteral("no endpoint configured")));
}

TEST_F(SendSMSTest, PlainHttpToAnotherComputerIsRefusedBeforeThePasswordTravels)
{
    // Both reach the local server, yet neither is a loopback spelling: 0.0.0.0
    // stands for another computer, and a leading zero is looked up by name.
    for (const char* host : {"0.0.0.0", "127.0.0.01"}) {
        SCOPED_TRACE(host);
        const QString elsewhere = QStringLiteral("http://%1:%2").arg(QLatin1String(host)).arg(server.port());
        folder.writeFile(QStringLiteral("Installation.Ini"),
                         (QStringLiteral("[SendSMS]\nDefault Gateway Host=") + elsewhere + u'\n').toUtf8());
        fillAccount();
        struct Route
        {
            const char* name;
            bool formPost;
            bool xmlPost;
        };
        // One entry per route. With both switches off, the default gateway is used.
        for (const Route& route : {Route{"DefaultGateway", false, false}, Route{"FormPost", true, false},
                                   Route{"XmlPost", false, true}}) {
            SCOPED_TRACE(route.name);
            SendSMS::Settings().URLPostAktif = route.formPost;
            SendSMS::Settings().XMLPostAktif = route.xmlPost;
            SendSMS::Settings().URLPostAdresi = elsewhere + QStringLiteral("/post");
            SendSMS::Settings().URLBakiyeAdresi = elsewhere + QStringLiteral("/kredi");
            uiDouble.clearRecord();
            // A usable reply is queued on purpose: if a request did go out, the click would have
            // something to succeed with and the expected abort would be missing.
            server.answer("1500\nOTEL\n");
            EXPECT_THROW(form->btnGetCreditOriginatorClick(), stop::SilentAbort);
            ASSERT_FALSE(uiDouble.messageTexts().isEmpty());
            EXPECT_TRUE(uiDouble.messageTexts().first().startsWith(
                QStringLiteral("SMS servisinin adresi https olmalı")));
        }
    }
    // Checked after all six combinations of host and route. The refusal must come before any
    // connection delivers a request.
    EXPECT_TRUE(server.requests().empty());
}

// The phone book until its own window lands: a window "FRehber" whose grid
// "DBG" moves tRehber to the focused row.
class FRehberStandIn : public QWidget
{
public:
    // Opens the table to learn the row count, so the REHBER table must exist and be filled before
    // an instance is made.
    FRehberStandIn()
    {
        setObjectName(QStringLiteral("FRehber"));
        FSDM->tRehber->open();
        model.setRowCount(FSDM->tRehber->recordCount());
        model.setColumnCount(1);
        DBG = new QTableView(this);
        DBG->setObjectName(QStringLiteral("DBG"));
        DBG->setModel(&model);
        DBG->setSelectionMode(QAbstractItemView::MultiSelection);
        DBG->setSelectionBehavior(QAbstractItemView::SelectRows);
        // View rows count from 0 and records from 1: focusing row 2 moves the table to record 3.
        connect(DBG->selectionModel(), &QItemSelectionModel::currentRowChanged,
                [](const QModelIndex& current) { FSDM->tRehber->setRecNo(current.row() + 1); });
    }

    QStandardItemModel model;
    QTableView* DBG;
};

TEST_F(SendSMSTest, BulkSendWalksTheSelectedRowsFromTheLastAndOpensTheLog)
{
    FSDM->DB->execute(
        QStringLiteral("CREATE TABLE REHBER (COUNTER INTEGER PRIMARY KEY, ADISOYADI TEXT, CEPTEL TEXT)"));
    FSDM->DB->execute(QStringLiteral("INSERT INTO REHBER (ADISOYADI, CEPTEL) VALUES ('A', '901'), ('B', ''), "
                                     "('C', '903'), ('D', '904')"));
    const QString editor = folder.writeFile(
        QStringLiteral("editor.sh"), "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/opened.txt\"\n");
    // Without the execute permission the script could not be started as a program.
    QFile::setPermissions(editor, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    WriteComputerConfig(QStringLiteral("Sistem"), QStringLiteral("Metin Editörü Programı"), editor);
    FRehberStandIn phoneBook;
    // Selects A, B and C but not D. Selecting this way doesn't move the current row, so the form
    // has to visit the records itself. B has no phone number and is skipped, which leaves C and
    // then A when walking from the last row.
    for (int row : {0, 1, 2})
        phoneBook.DBG->selectionModel()->select(phoneBook.model.index(row, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);

    form->memMsg->setPlainText(QStringLiteral("Yeni yıl"));
    // Scripted answers are used in the order of the dialogs: yes to the confirmation, then the
    // password.
    uiDouble.answerYes().answerText(QStringLiteral("Toplu-Parola"));
    // The first reply serves the credit query that precedes a bulk send; the other two serve one
    // recipient each. A surplus request would break the count of 3 below.
    server.answer("10\nOTEL\n");
    server.answer("ID1");
    server.answer("ID2");
    form->BitBtn1Click();

    EXPECT_EQ(form->result(), int(mrOk));
    EXPECT_EQ(uiDouble.asked()[0].text, QStringLiteral("Mesaj Seçili Tüm Kişilere Gönderilecektir"));
    EXPECT_EQ(uiDouble.asked()[1].kind, UiInteraction::Kind::InputPassword);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    // No account was typed into the form, so user and company come from the ini file written in
    // SetUp, joined by a hyphen.
    EXPECT_TRUE(
        requests[0].body.contains("<UserName>suite-kod-suite-sirket</UserName><PassWord>Toplu-Parola<"));
    EXPECT_TRUE(requests[1].body.contains("<Numbers>903</Numbers>"));
    EXPECT_TRUE(requests[2].body.contains("<Numbers>901</Numbers>"));
    // A bulk log starts with the message text, followed by the numbers in sending order.
    EXPECT_EQ(actionEntries(bulkLog),
              (QStringList{QStringLiteral("Yeni yıl"), QStringLiteral("903"), QStringLiteral("901")}));
    const QString opened = folder.filePath(QStringLiteral("opened.txt"));
    // The editor runs as a separate process, so its file appears some time after the click
    // returns. Polling every 20 ms, for at most 10 seconds, avoids a fixed long wait.
    for (QDeadlineTimer deadline(10000); !QFile::exists(opened) && !deadline.hasExpired();)
        QThread::msleep(20);
    QThread::msleep(50); // the editor's write is done
    EXPECT_EQ(folder.readFile(QStringLiteral("opened.txt")),
              (ProgramFolder() + QStringLiteral("Actions/") + bulkLog).toUtf8());
}

TEST_F(SendSMSTest, FrontOfficeSendReportsOnlyWhatWentOut)
{
    QWidget frontOffice;
    // The object name is all that marks this widget as the front office window; it is never shown.
    frontOffice.setObjectName(QStringLiteral("FOnburoI"));
    form->BitBtn1Click(); // validation fails: nothing went out
    EXPECT_EQ(uiDouble.messageTexts(),
              QStringList{QStringLiteral("Lütfen kullanıcı bilgilerinizi tam olarak giriniz")});

    recreate();
    fillAccount();
    form->memMsg->setPlainText(QStringLiteral("m"));
    form->txtGSMNu->setText(QStringLiteral("905"));
    uiDouble.clearRecord();
    server.answer("ID");
    form->BitBtn1Click();
    // The list is compared whole, so the confirmation must appear once and be the only message. In
    // the failed attempt above it must be absent.
    EXPECT_EQ(uiDouble.messageTexts(),
              QStringList{QStringLiteral("SMS Gönderim İsteği Operatöre Gönderildi.")});
}
