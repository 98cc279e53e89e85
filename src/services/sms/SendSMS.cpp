/*
 * Sends text messages through one of four gateway back ends and asks the gateway for the account's
 * credit and originators. A click on BitBtn1 leads either to a bulk run over the phone book's
 * selected rows or to one front-office send; both end in SendMessage, which validates the fields,
 * picks the back end and passes the text on. Input travels through the window's own edits, so a
 * caller fills txtUser, txtPw, txtCompany and txtGSMNu before it sends. The back-end settings and
 * the bulk log's name are shared by the whole process, and FormCreate refreshes the settings.
 */
#include "services/sms/SendSMS.h"

#include "core/data/Config.h"
#include "core/data/ConfigFlag.h"
#include "core/data/ConnectionSettings.h"
#include "core/data/SDM.h"
#include "core/data/SQLHelpers.h"
#include "core/helpers/ExternalPrograms.h"
#include "core/logs/ActionFile.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "core/state/ProgramGlobals.h"
#include "core/windows/FormClasses.h"
#include "platform/net/LoopbackHost.h"
#include "platform/net/NetworkError.h"
#include "platform/stop/SilentAbort.h"
#include "platform/stop/UserError.h"
#include "platform/ui/FocusChain.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/UiServices.h"
#include "services/sms/SmsRecipientGrid.h"
#include "services/sms/SmsTexts.h"
#include "services/ttmesaj.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace SendSMS;

namespace SendSMS {

namespace {

// Empty means system time. SetClock fills it, and the log names are worked out from it through
// now().
TClock clock;

const QString Section = QStringLiteral("CRMSMS");
// The bracketed words are the keys that TemplateValues supplies; a new placeholder here needs an
// entry there too.
const QString DefaultMessageTemplate = QStringLiteral(
    "<SMS><oturum><kullanici>[UNAME]</kullanici><sifre>[PWD]</sifre></oturum><mesaj><baslik>[KONU]</baslik>"
    "<metin>[MESAJ]</metin><alicilar>[TELNO]</alicilar></mesaj></SMS>");
const QString DefaultCreditTemplate =
    QStringLiteral("<RAPOR><oturum><kullanici>[UNAME]</kullanici><sifre>[PWD]</sifre></oturum></RAPOR>");
const QString NoEndpoint = QStringLiteral("no endpoint configured: ");
// BitBtn1Click tries these in this order and acts on the first one that is open.
const QStringList FrontOfficeWindows = {QStringLiteral("FOnburoR"), QStringLiteral("FOnburoI"),
                                        QStringLiteral("FOnburoO")};

QDateTime now()
{
    return clock ? clock() : QDateTime::currentDateTime();
}

// XMLHTTP had no time-out; these exchanges get finite ones.
net::HttpClient xmlHttpClient()
{
    // Used for the XML back end and the default gateway. Form posts go through the window's member
    // ht, which has a shorter receive limit of 5 seconds.
    net::HttpClient::Options options;
    options.connectTimeoutMs = 30000;
    options.receiveTimeoutMs = 60000;
    return net::HttpClient(options);
}

net::HttpRequest xmlRequest(const QByteArray& method, const QString& url, const QString& body)
{
    net::HttpRequest request;
    request.method = method;
    request.url = url;
    request.headers = {{"Content-Type", "text/xml; charset=utf-8"}};
    // The bytes must stay UTF-8, because the header above declares that charset to the server.
    request.body = body.toUtf8();
    return request;
}

// Every request to the gateway carries the account's password: plain http
// only to a service on this computer.
void RefusePlainHttp(const QString& Address)
{
    if (net::isPlainHttpOffThisComputer(Address))
        ShowStopError(
            QStringLiteral("SMS servisinin adresi https olmalı; düz http yalnızca bu bilgisayardaki "
                           "bir servise izinli: ") +
            Address);
}

// Runs one XMLHTTP exchange; a failure shows its stage text and stops.
QString exchange(const net::HttpRequest& request, const char* addressSetting)
{
    // Checked before the address is used, so the user reads which setting is empty instead of a
    // general request failure.
    if (request.url.isEmpty()) ShowStopError(NoEndpoint + QString::fromUtf8(addressSetting));
    RefusePlainHttp(request.url);
    try {
        return QString::fromUtf8(xmlHttpClient().send(request).body);
    } catch (const net::NetworkError& e) {
        // The cases have no break and the function has no return after the switch: both rely on
        // ShowStopError not returning. The numbers in the texts tell the stages apart: 283 for
        // building the request, 285 for connecting or TLS, 287 for everything later.
        switch (e.kind()) {
        case net::NetworkError::Kind::InvalidRequest:
            ShowStopError(QStringLiteral("HTTP isteği yapılamadı. (283)"));
        case net::NetworkError::Kind::ConnectFailed:
        case net::NetworkError::Kind::TlsFailed:
            ShowStopError(QStringLiteral("Sorgu bilgisi gönderilemedi. (285)"));
        default:
            ShowStopError(QStringLiteral("Dönüş bilgisi alınamadı. (287)"));
        }
    }
}

} // namespace

TSmsSettings& Settings()
{
    // One instance for the process, built at the first call. Code that holds the reference sees
    // the values of the latest FormCreate.
    static TSmsSettings settings;
    return settings;
}

QString& BulkLogName()
{
    // Shared by all windows of the run: a bulk send replaces the name, and single sends after it
    // write under that same name.
    static QString name;
    return name;
}

void SetClock(TClock Clock)
{
    clock = std::move(Clock);
}

} // namespace SendSMS

TFSendSMS::TFSendSMS(QWidget* Owner) : TFormML(Owner)
{
    setObjectName(QStringLiteral("FSendSMS"));
    setWindowTitle(QStringLiteral("Mobilus SMS"));
    resize(323, 317);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    ui::hideTabBar(PageControl1); // one page at a time, no switching
    // The pages create the buttons that the connections below use, so both must be built first.
    BuildPage1();
    BuildPage2();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);
    // ht lives as long as the window and keeps cookies, so a cookie set by one reply goes along
    // with later form posts.
    ht.setOptions([] {
        net::HttpClient::Options options;
        options.receiveTimeoutMs = 5000;
        options.keepCookies = true;
        return options;
    }());
    // The click handlers can throw to stop an action, and Qt does not support exceptions that
    // leave a slot; that is why each connection goes through ui::guarded.
    connect(btnGetCreditOriginator, &QPushButton::clicked, this,
            ui::guarded([this] { btnGetCreditOriginatorClick(); }));
    connect(btnSend, &QPushButton::clicked, this, ui::guarded([this] { btnSendClick(); }));
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { BitBtn1Click(); }));
    connect(BtnVazgec, &QPushButton::clicked, this, ui::guarded([this] { SetModalResult(mrCancel); }));
}

void TFSendSMS::BuildPage1()
{
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto* group = new QGroupBox(QStringLiteral("Mesajınız"), TabSheet1);
    memMsg = new QPlainTextEdit(group);
    memMsg->setObjectName(QStringLiteral("memMsg"));
    memMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A message has no use for a tab character: Tab moves on.
    memMsg->setTabChangesFocus(true);
    BitBtn1 = new QPushButton(QStringLiteral("&Mesajı Gönder"), group);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BtnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), group);
    BtnVazgec->setObjectName(QStringLiteral("BtnVazgec"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BtnVazgec);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(memMsg);
    groupLayout->addLayout(buttons);
    (new QVBoxLayout(TabSheet1))->addWidget(group);
    // TabSheet1 was created without a parent; addTab hands it to the tab widget, which then owns
    // it.
    PageControl1->addTab(TabSheet1, QStringLiteral("TabSheet1"));
}

void TFSendSMS::BuildPage2()
{
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto* page = new QVBoxLayout(TabSheet2);
    auto edit = [](QWidget* parent, const char* name) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };

    auto* user = new QGroupBox(QStringLiteral("Kullanıcı Bilgileri"), TabSheet2);
    auto* userForm = new QFormLayout(user);
    txtUser = edit(user, "txtUser");
    txtPw = edit(user, "txtPw");
    // Hides the characters on screen only; text() still returns the real password for the
    // requests.
    txtPw->setEchoMode(QLineEdit::Password);
    txtCompany = edit(user, "txtCompany");
    userForm->addRow(QStringLiteral("Kullanıcı"), txtUser);
    userForm->addRow(QStringLiteral("Şifre"), txtPw);
    userForm->addRow(QStringLiteral("Şirket"), txtCompany);
    page->addWidget(user);

    auto* credit = new QGroupBox(QStringLiteral("Kredi - Originator Bilgileri"), TabSheet2);
    auto* creditLayout = new QVBoxLayout(credit);
    txtCredit = edit(credit, "txtCredit");
    cmbOriginator = new QComboBox(credit);
    cmbOriginator->setObjectName(QStringLiteral("cmbOriginator"));
    // Editable, so currentText() is whatever stands in the edit field, typed or chosen.
    // ValidateSend and the form post read that text, not an item index.
    cmbOriginator->setEditable(true);
    cmbOriginator->setAccessibleName(QStringLiteral("Originator"));
    btnGetCreditOriginator = new QPushButton(QStringLiteral("Bilgileri İste"), credit);
    btnGetCreditOriginator->setObjectName(QStringLiteral("btnGetCreditOriginator"));
    creditLayout->addWidget(txtCredit);
    creditLayout->addWidget(cmbOriginator);
    creditLayout->addWidget(btnGetCreditOriginator);
    page->addWidget(credit);

    auto* single = new QGroupBox(QStringLiteral("Özel Mesaj"), TabSheet2);
    auto* singleForm = new QFormLayout(single);
    txtGSMNu = edit(single, "txtGSMNu");
    btnSend = new QPushButton(QStringLiteral("Gönder"), single);
    btnSend->setObjectName(QStringLiteral("btnSend"));
    singleForm->addRow(QStringLiteral("GSM Numarası"), txtGSMNu);
    singleForm->addRow(btnSend);
    page->addWidget(single);
    PageControl1->addTab(TabSheet2, QStringLiteral("TabSheet2"));
}

// Empties the inputs and reloads the shared settings from the configuration. The widgets must
// exist already, and a changed setting takes effect at the next creation of the window.
void TFSendSMS::FormCreate()
{
    for (QLineEdit* e : {txtUser, txtPw, txtCompany, txtGSMNu, txtCredit})
        e->clear();
    memMsg->clear();
    cmbOriginator->clear();
    cmbOriginator->setEditText({});
    TSmsSettings& s = Settings();
    s.URLPostAktif = ReadConfigFlag(Section, QStringLiteral("URL Post SMS Aktif"), false);
    s.XMLPostAktif = ReadConfigFlag(Section, QStringLiteral("XML Post SMS Aktif"), false);
    // Both addresses fall back to the same provider address when the configuration holds none.
    s.URLPostAdresi = ReadConfig(Section, QStringLiteral("URL Post SMS Adresi"), FormProviderAddress());
    s.URLBakiyeAdresi = ReadConfig(Section, QStringLiteral("URL Bakiye SMS Adresi"), FormProviderAddress());
    s.MesajXMLSablon = ReadConfig(Section, QStringLiteral("SMS Mesaj XML Sablon"), DefaultMessageTemplate);
    s.KrediXMLSablon =
        ReadConfig(Section, QStringLiteral("SMS Get Kredit XML Sablon"), DefaultCreditTemplate);
}

// Returns the raw reply, or an empty string when the reply is a code that ReplyCodeText can put
// into words; that text has then been shown already.
QString TFSendSMS::GetInfo(const QString& WStrXMLBody)
{
    const QString reply =
        exchange(xmlRequest("GET", DefaultGatewayAddress(), WStrXMLBody), "[SendSMS] Default Gateway Host");
    const QString text = ReplyCodeText(reply);
    if (text.isEmpty()) return reply;
    ShowMsg(text);
    return {};
}

QString TFSendSMS::URLPostSMS(const QStringList& Parameters)
{
    const QString address = Settings().URLPostAdresi;
    QList<QPair<QString, QString>> fields;
    // Splits at the first equals sign only, so a message may contain more of them: "mesaj=a=b"
    // gives the name "mesaj" and the value "a=b".
    for (const QString& line : Parameters)
        fields.append({line.section(u'=', 0, 0), line.section(u'=', 1)});
    net::HttpRequest request = net::HttpRequest::formPost(address, fields);
    request.headers.append(qMakePair(
        QByteArray("Accept"), QByteArray("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8")));
    request.headers.append(
        qMakePair(QByteArray("User-Agent"), QByteArray("Mozilla/3.0 (compatible; Indy Library)")));
    // Must come before the send, since the fields include the account's password.
    RefusePlainHttp(address);
    try {
        // Thrown inside the try so that a missing address is reported through the same handler as
        // a failed connection.
        if (address.isEmpty())
            throw net::NetworkError(net::NetworkError::Kind::InvalidRequest,
                                    NoEndpoint + "URL Post SMS Adresi");
        return QString::fromUtf8(ht.send(request).body);
    } catch (const net::NetworkError& e) {
        ShowStopError(u'<' + address + QStringLiteral("> Sayfa Açılamadı.") + e.message());
    }
}

// Takes the body twice: WStrXMLBody goes to the server and LoggedBody to the log. Passing the
// first for both would write the password to disk.
QString TFSendSMS::XMLPOST(const QString& WStrXMLBody, const QString& URL, const QString& LoggedBody)
{
    // The name is fixed once, so an exchange that runs past midnight keeps its request and its
    // reply in one file.
    const QString log = ExchangeLogNameAt(now().date());
    // Written before the exchange, because a failure there leaves this method and the request
    // would otherwise go unrecorded.
    WriteActionFile(log, QStringLiteral("Gönderilen :") + LoggedBody);
    const QString reply = exchange(xmlRequest("POST", URL, WStrXMLBody), "CRMSMS SMS address");
    WriteActionFile(log, QStringLiteral("Sms Sonuç:") + reply);
    return reply;
}

// An answer that starts with "WP:" gives an empty result; in others the "*OK*" mark is cut out, so
// "*OK*123" becomes "123". SendMessage logs the result behind the number.
QString TFSendSMS::TTMesajSendSMS(const QString& Msg, const QString& TelNo, const QString& /*ID*/)
{
    const QString answer = ttmesaj::GetService1Soap()->sendSingleSMS(
        txtUser->text(), txtPw->text(), TelNo, Msg, txtCompany->text(), QStringLiteral("0"),
        QStringLiteral("0"));
    if (answer.startsWith(QStringLiteral("WP:"))) return {};
    return QString(answer).remove(QStringLiteral("*OK*"));
}

// Uses the user name and password now in the window, so both fields must be filled before the
// call.
QString TFSendSMS::TTMesajSMSDurum(const QString& MNo)
{
    return ttmesaj::GetService1Soap()->getSmsDetailFromID(txtUser->text(), txtPw->text(), MNo);
}

// Callers render each template twice, once with the real password for sending and once with
// MaskPassword set for the log. Name, sender title and number come from the edits, the message
// from the argument.
QHash<QString, QString> TFSendSMS::TemplateValues(bool MaskPassword, const QString& Message) const
{
    return {{QStringLiteral("UNAME"), txtUser->text()},
            {QStringLiteral("PWD"), MaskPassword ? MaskedPassword : txtPw->text()},
            {QStringLiteral("KONU"), txtCompany->text()},
            {QStringLiteral("MESAJ"), Message},
            {QStringLiteral("TELNO"), txtGSMNu->text()}};
}

// Splits a credit report into the credit and the originators. "120\nA\nB\n" puts 120 into
// txtCredit and adds A and B; the empty piece after the last line feed is left out. In "120\nA"
// the A has no closing line feed and is not added.
void TFSendSMS::ReadReport(const QString& Answer)
{
    const QStringList parts = Answer.split(u'\n');
    // The text before the first line feed, then every text that a line feed ends.
    txtCredit->setText(parts.size() > 1 ? parts.first() : QString());
    for (qsizetype i = 1; i + 1 < parts.size(); ++i)
        cmbOriginator->addItem(parts[i]);
    // Caught by btnGetCreditOriginatorClick, which shows its report-stage text (397) in place of
    // this one.
    if (cmbOriginator->count() == 0) throw stop::UserError(QStringLiteral("no originator"));
    cmbOriginator->setEditText(cmbOriginator->itemText(0));
}

void TFSendSMS::btnGetCreditOriginatorClick()
{
    if (txtUser->text().isEmpty() || txtPw->text().isEmpty() || txtCompany->text().isEmpty()) {
        ShowMsg(QStringLiteral("Bağlantı parametreleri eksik.Lütfen bilgilerinizi kontrol ediniz"));
        return;
    }
    // URL post wins when both flags are set. In these two modes the whole reply goes into
    // txtCredit and no originator list is filled; only the default gateway's report passes through
    // ReadReport.
    const TSmsSettings& s = Settings();
    if (s.URLPostAktif) {
        txtCredit->setText(URLPostSMS({QStringLiteral("apiNo=2"), QStringLiteral("user=") + txtUser->text(),
                                       QStringLiteral("pass=") + txtPw->text()}));
        return;
    }
    if (s.XMLPostAktif) {
        txtCredit->setText(XMLPOST(RenderTemplate(s.KrediXMLSablon, TemplateValues(false, {})),
                                   s.URLBakiyeAdresi,
                                   RenderTemplate(s.KrediXMLSablon, TemplateValues(true, {}))));
        return;
    }
    // The gateway takes user and company as one value joined by a hyphen: user "ali" and company
    // "acme" are sent as "ali-acme".
    const QString body = QStringLiteral("<MainReportRoot><UserName>") +
                         XmlEscaped(txtUser->text(), QStringLiteral("UserName")) + u'-' +
                         XmlEscaped(txtCompany->text(), QStringLiteral("UserName")) +
                         QStringLiteral("</UserName><PassWord>") +
                         XmlEscaped(txtPw->text(), QStringLiteral("PassWord")) +
                         QStringLiteral("</PassWord><Action>4</Action></MainReportRoot>");
    // Names the step under way, so the single catch below can tell a failed request (393) from an
    // unreadable report (397). Update it before any step added to the try.
    QString stage = QStringLiteral("Sunucudan bilgi alınamıyor. (393)");
    try {
        const QString answer = GetInfo(body);
        // Empty means that GetInfo has shown the gateway's message, so there is no report to read.
        if (answer.isEmpty()) return;
        stage = QStringLiteral("Rapor bilgisi işlenemiyor. (397)");
        ReadReport(answer);
    } catch (...) {
        ShowStopError(stage);
    }
}

// Checks the fields in a fixed order and tells the user of the first gap only. XML mode needs
// neither company nor credit and originator; the ttmesaj back end gets no exemption of its own.
bool TFSendSMS::ValidateSend()
{
    const bool xml = Settings().XMLPostAktif;
    if (txtUser->text().isEmpty() || txtPw->text().isEmpty() || (!xml && txtCompany->text().isEmpty())) {
        ShowMsg(QStringLiteral("Lütfen kullanıcı bilgilerinizi tam olarak giriniz"));
        return false;
    }
    if (!xml && (txtCredit->text().isEmpty() || cmbOriginator->currentText().isEmpty())) {
        ShowMsg(
            QStringLiteral("Lütfen \"Bilgileri İste\" butonuna basarak\nKredi ve Originator bilgilerinizi "
                           "ayarlayınız"));
        return false;
    }
    if (memMsg->toPlainText().isEmpty()) {
        ShowMsg(QStringLiteral("Lütfen mesajınızı giriniz"));
        return false;
    }
    if (txtGSMNu->text().isEmpty()) {
        ShowMsg(QStringLiteral("Lütfen telefon numarasını giriniz"));
        return false;
    }
    return true;
}

// Ends each line with CR LF, the last one included: "a\nb" becomes "a\r\nb\r\n". An empty editor
// still gives "\r\n", so test for an empty message on memMsg, not on this result.
QString TFSendSMS::MessageText() const
{
    QString message;
    for (const QString& line : memMsg->toPlainText().split(u'\n'))
        message += line + QStringLiteral("\r\n");
    return message;
}

void TFSendSMS::WriteLog(const QString& Data)
{
    // A single send before any bulk send starts a log of its own.
    if (BulkLogName().isEmpty()) BulkLogName() = BulkLogNameAt(now());
    WriteActionFile(BulkLogName(), Data);
}

void TFSendSMS::SendDefaultGateway(const QString& Message)
{
    // Shaped like the credit query but with Action 0 instead of 4. Each typed value goes through
    // XmlEscaped, as a "<" or "&" in the message would otherwise break the XML.
    const QString body =
        QStringLiteral("<MainmsgBody><UserName>") + XmlEscaped(txtUser->text(), QStringLiteral("UserName")) +
        u'-' + XmlEscaped(txtCompany->text(), QStringLiteral("UserName")) +
        QStringLiteral("</UserName><PassWord>") + XmlEscaped(txtPw->text(), QStringLiteral("PassWord")) +
        QStringLiteral("</PassWord><Action>0</Action><Mesgbody>") +
        XmlEscaped(Message, QStringLiteral("Mesgbody")) + QStringLiteral("</Mesgbody><Numbers>") +
        XmlEscaped(txtGSMNu->text(), QStringLiteral("Numbers")) +
        QStringLiteral("</Numbers><Originator></Originator><SDate></SDate></MainmsgBody>");
    try {
        GetInfo(body);
    } catch (...) {
        ShowStopError(QString());
    }
}

// Sends the message to the number in txtGSMNu through one back end. Returns false when validation
// refused; a stop raised by a back end leaves the method before its log line is written.
bool TFSendSMS::SendMessage()
{
    if (!ValidateSend()) return false;
    const QString message = MessageText();
    const QString number = txtGSMNu->text();
    const TSmsSettings& s = Settings();
    // Read at every send, unlike the flags in Settings(), and tested first: "ttmesaj" wins even
    // when a post mode is switched on.
    if (ReadConfig(Section, QStringLiteral("SMS Firma"), QString()) == u"ttmesaj") {
        WriteLog(number + u' ' + TTMesajSendSMS(message, number, QStringLiteral("0")));
    } else if (s.URLPostAktif) {
        URLPostSMS({QStringLiteral("apiNo=1"), QStringLiteral("user=") + txtUser->text(),
                    QStringLiteral("pass=") + txtPw->text(), QStringLiteral("mesaj=") + message,
                    QStringLiteral("numaralar=") + number,
                    QStringLiteral("baslik=") + cmbOriginator->currentText()});
    } else if (s.XMLPostAktif) {
        // The XML back end posts to the address stored as "URL Post SMS Adresi"; only its credit
        // query has an address of its own.
        XMLPOST(RenderTemplate(s.MesajXMLSablon, TemplateValues(false, message)), s.URLPostAdresi,
                RenderTemplate(s.MesajXMLSablon, TemplateValues(true, message)));
        WriteLog(number);
    } else {
        SendDefaultGateway(message);
        WriteLog(number);
    }
    return true;
}

void TFSendSMS::btnSendClick()
{
    // The result is not needed here: ValidateSend has already told the user why nothing was sent.
    SendMessage();
}

// Fills the account fields, fetches the credit, starts a new log and then sends row by row. False
// means that the user stopped it or the message was empty, and nothing was sent.
bool TFSendSMS::SendToSelectedRows()
{
    if (memMsg->toPlainText().isEmpty()) {
        ShowMsg(QStringLiteral("Lütfen mesajınızı giriniz"));
        return false;
    }
    if (!Confirm(QStringLiteral("Mesaj Seçili Tüm Kişilere Gönderilecektir"))) return false;
    // The account comes from the "SMS" section, not from the section that holds the gateway
    // settings; the installation's own values stand in when it has none.
    txtUser->setText(ReadConfig(QStringLiteral("SMS"), QStringLiteral("SMS Kullanıcı Kodu"),
                                InstallationSetting(InstallationSection, QStringLiteral("User Code"))));
    txtCompany->setText(ReadConfig(QStringLiteral("SMS"), QStringLiteral("SMS Şirket"),
                                   InstallationSetting(InstallationSection, QStringLiteral("Company Code"))));
    QString password = ReadConfig(QStringLiteral("SMS"), QStringLiteral("SMS Şifre"), QString());
    // Asked for only when no password is stored. Cancelling the prompt ends the whole run before
    // any request goes out.
    if (password.isEmpty()) {
        const QString caption = Translate(QStringLiteral("Şifre"));
        const std::optional<QString> typed = ui::uiServices().inputText(caption, caption, {}, true);
        if (!typed) return false;
        password = *typed;
    }
    txtPw->setText(password);
    // Has to run after the three account fields are set and before the loop: outside XML mode
    // ValidateSend refuses each row while credit or originator is empty.
    btnGetCreditOriginatorClick();
    // Set before the first row so that WriteLog finds a name and all rows share this file, which
    // BitBtn1Click opens afterwards. The message text is written first.
    BulkLogName() = BulkLogNameAt(now());
    WriteActionFile(BulkLogName(), memMsg->toPlainText());
    const std::unique_ptr<TSmsRecipientGrid> grid =
        RecipientGridOf(FindApplicationWindow(QStringLiteral("FRehber")));
    // Runs from the last selected row to the first: three rows give 2, 1, 0. Without a grid it
    // starts at -1 and does nothing, and the method still returns true.
    for (int i = grid ? grid->SelectedRowCount() - 1 : -1; i >= 0; --i) {
        // The CEPTEL value below is read from the data set's current record, so the row must be
        // focused first.
        grid->FocusSelectedRow(i);
        const QString number = FSDM->tRehber->fieldByName(QStringLiteral("CEPTEL")).asString();
        if (number.isEmpty()) continue;
        // SendMessage takes its number from this edit, not from a parameter; without this line
        // each row would go to the previous number.
        txtGSMNu->setText(number);
        SendMessage();
    }
    return true;
}

void TFSendSMS::BitBtn1Click()
{
    // An open phone book takes precedence over the front-office windows. When the bulk send
    // returns false this window stays open, so the user can correct the input and try again.
    if (FindApplicationWindow(QStringLiteral("FRehber"))) {
        if (!SendToSelectedRows()) return;
        RunNotepad(ProgramFolder() + QStringLiteral("Actions/") + BulkLogName());
        SetModalResult(mrOk);
        return;
    }
    // The return at the end of the body keeps one click from sending twice when several of these
    // windows are open. With none open, the click does nothing.
    for (const QString& name : FrontOfficeWindows) {
        if (!FindApplicationWindow(name)) continue;
        if (SendMessage()) ShowMsg(QStringLiteral("SMS Gönderim İsteği Operatöre Gönderildi."));
        close();
        return;
    }
}
