#pragma once

#include "forms/list/StdDev.h"

#include <QUrl>

class QComboBox;
class QProcess;
class QPushButton;
enum class TAddressDesign;

// The address book: REHBER through the data module's tRehber in a list
// window with a record card. It prints labels and envelopes of the listed
// entries, sends SMS messages and e-mails to the selected ones, opens an
// entry's web page and, outside the front office, adds the account cards
// that are not in the book yet. Only mail and http(s) links are opened.
class TFRehber : public TFStdDev
{
    Q_OBJECT

public:
    explicit TFRehber(QWidget* Owner = nullptr);
    ~TFRehber() override;

    void FormShow() override;

    // "&1 Adres Yazdır": labels, small and large envelopes.
    void EtiketBas1Click();
    void KucukZarfBas1Click();
    void BuyukZarfBas1Click();
    // F2: the SMS window (class "TFSendSMS") for the selected rows.
    void SMSGonder1Click();
    // F3: the account cards whose title is not a name in the book yet.
    void CariKartlariEkle1Click();
    // F4: a mail to the addresses of the selected rows.
    void EMailAt1Click();
    // Card buttons: the entry's web page, a mail to the entry, the group list.
    void btnWebClick();
    void btnEmailClick();
    void btnGrupClick();

    // What F4 opens: "mailto:" and each address of the selected rows, last
    // to first, percent-encoded and followed by ";".
    QUrl SelectedRowsMailUrl() const;
    // The mail of the card's button: the entry's address with the user's name as body.
    QUrl EntryMailUrl() const;
    // The entry's web address when it is http or https (no scheme, or a host and
    // port: http); empty for any other scheme.
    static QUrl WebUrl(const QString& Address);

    QAction* AdresYazdir1;
    QAction* EtiketBas1;
    QAction* KucukZarfBas1;
    QAction* BuyukZarfBas1;
    QAction* SMSGonder1;
    QAction* CariKartlariEkle1;
    QAction* EMailAt1;
    QComboBox* cbGRUBU;
    QComboBox* cbCINSIYETI;
    QPushButton* btnWeb;
    QPushButton* btnEmail;
    QPushButton* btnGrup;

private:
    void CreateColumns();
    void CreateMenu();
    void CreateCard();
    void BindCombo(QComboBox* Combo, const QString& Field);
    void LoadCombos();
    void PrintDesign(TAddressDesign Design, const QString& Question);
    QString CurrentText(const QString& Field) const;

    db::DataSource* dsRehber;
    QProcess* FGroupEditor = nullptr;
};
