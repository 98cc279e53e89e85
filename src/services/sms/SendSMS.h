#pragma once

#include "services/ServicesGlobals.h"

#include "forms/base/FormMLU.h"
#include "platform/net/HttpClient.h"

#include <QStringList>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace SendSMS {

// The settings read at each creation of the window; they outlive it.
struct TSmsSettings
{
    bool URLPostAktif = false;
    bool XMLPostAktif = false;
    QString URLPostAdresi;
    QString URLBakiyeAdresi;
    QString MesajXMLSablon;
    QString KrediXMLSablon;
};
TSmsSettings& Settings();
// The bulk log's file name; empty until the first send of the run.
QString& BulkLogName();
using TClock = std::function<QDateTime()>;
// nullptr restores the system clock (the bulk log name follows it).
void SetClock(TClock Clock);

} // namespace SendSMS

// The SMS window: a bulk send to the phone book's selected rows, a single
// send for the front-office windows, and the account's credit and originators,
// through the gateway back end the settings choose.
class TFSendSMS : public TFormML
{
    Q_OBJECT

public:
    explicit TFSendSMS(QWidget* Owner = nullptr);

    // In place of the base form's handlers.
    void FormCreate() override;
    void FormShow() override {}

    void btnGetCreditOriginatorClick();
    void btnSendClick();
    void BitBtn1Click();

    // One exchange with the default gateway (a GET that carries the body).
    QString GetInfo(const QString& WStrXMLBody);
    // One HTML-form post of "name=value" lines to "URL Post SMS Adresi".
    QString URLPostSMS(const QStringList& Parameters);
    // One XML exchange with URL; the exchange log gets LoggedBody (the body with the password masked).
    QString XMLPOST(const QString& WStrXMLBody, const QString& URL, const QString& LoggedBody);
    QString TTMesajSendSMS(const QString& Msg, const QString& TelNo, const QString& ID);
    QString TTMesajSMSDurum(const QString& MNo);

    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QPlainTextEdit* memMsg;
    QPushButton* BitBtn1;
    QPushButton* BtnVazgec;
    QLineEdit* txtUser;
    QLineEdit* txtPw;
    QLineEdit* txtCompany;
    QLineEdit* txtCredit;
    QComboBox* cmbOriginator;
    QPushButton* btnGetCreditOriginator;
    QLineEdit* txtGSMNu;
    QPushButton* btnSend;
    net::HttpClient ht;

private:
    void BuildPage1();
    void BuildPage2();
    bool ValidateSend();
    // The single send; true when the message went out.
    bool SendMessage();
    QString MessageText() const;
    void SendDefaultGateway(const QString& Message);
    void ReadReport(const QString& Answer);
    bool SendToSelectedRows();
    void WriteLog(const QString& Data);
    QHash<QString, QString> TemplateValues(bool MaskPassword, const QString& Message) const;
};

// FSendSMS: rows of services/ServicesGlobals.def.
