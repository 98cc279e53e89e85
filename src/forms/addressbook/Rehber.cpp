/*
 * Shows the address book as a list with a record card and acts on its entries: printing, SMS,
 * mail, web page and import of account cards. One field table drives both the list columns and the
 * card editors, while group and gender get combo boxes that are tied to the data source by hand.
 * Menu items, shortcuts and buttons lead to the handlers through ui::guarded. The handlers read
 * either the current entry, through CurrentText, or the selected rows of the grid. Links are put
 * together in separate methods that return a QUrl, so building an address stays apart from opening
 * it.
 */
#include "forms/addressbook/Rehber.h"

#include "core/data/DDSet.h"
#include "core/data/SDM.h"
#include "core/data/SQLHelpers.h"
#include "core/helpers/ExternalPrograms.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "core/settings/ComboItems.h"
#include "core/settings/ProgramFolders.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "core/windows/FormClasses.h"
#include "forms/addressbook/AddressDesigns.h"
#include "forms/base/ListFormOutput.h"
#include "forms/base/RaiseError.h"
#include "forms/base/RecordPage.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/grid/columns/GridColumn.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/ui/GuardedHandler.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
namespace {

// The order of the rows sets the order of the list columns and of the card editors. GRUBU and
// CINSIYETI have no label because CreateCard gives them combo boxes instead of plain editors.
const struct
{
    const char* Name;
    const char* Label;  // card label; "" when the column has no card editor
    const char* Header; // list column header; "" when not listed
} RehberFields[] = {
    {"COUNTER", "", ""},
    {"ADISOYADI", "Adı Soyadı", "Adı Soyadı"},
    {"DYERI", "Doğum Yeri", ""},
    {"BABAADI", "Baba Adı", ""},
    {"DTARIHI", "Doğum Tarihi", ""},
    {"CINSIYETI", "", ""},
    {"YAZISMA", "Yazışma", ""},
    {"NOT", "Not", ""},
    {"FIRMA", "Firma", "Firma"},
    {"ISADRES", "Adresi", ""},
    {"ISADRES2", "Adresi (2. Satır)", ""},
    {"ISADRES3", "Şehir / Ülke", ""},
    {"ISPKODU", "Posta Kodu", ""},
    {"VD", "VDairesi", ""},
    {"VDNO", "VD No", ""},
    {"EMAIL", "e-mail", "e-mail"},
    {"ISTEL", "İş Tel", "İş Tel"},
    {"ISTEL2", "İş Tel 2", ""},
    {"ISTEL3", "İş Tel 3", ""},
    {"ISFAXNO", "İş Faks", ""},
    {"CEPTEL", "CepTel", "CepTel"},
    {"EVADRES", "Ev Adresi", ""},
    {"EVADRES2", "Ev Adresi (2. Satır)", ""},
    {"EVADRES3", "Ev Şehir / Ülke", ""},
    {"EVPKODU", "Ev Posta Kodu", ""},
    {"EVTEL", "Ev Tel", ""},
    {"EVFAX", "Ev Faks", ""},
    {"GRUBU", "", "Grubu"},
    {"GOREVI", "Görevi", "Görevi"},
    {"ARACTEL", "Araç", ""},
    {"NOTLAR", "Görüşmeler", ""},
    {"WEB", "Web Adresi", ""},
    {"OzelKod1", "ÖzelKod1", ""},
    {"OzelKod2", "Özel Kod2", ""},
};

// Starting choices for the group combo, put in when the card is built; LoadCombos later works on
// the same combo with GroupFile.
const char* const GroupItems[] = {"VIP",      "TOP VIP",  "BASIN",      "PROTOKOL", "YURTDISI",
                                  "YONETICI", "BLACK",    "SAHIBI",     "ÖĞRENCİ",  "ÖĞRETMEN",
                                  "İŞADAMI",  "MÜHENDİS", "AKADEMISYEN"};

// The same name serves for loading the combo and for the file that btnGrupClick opens in the
// editor, so both must keep using this constant.
const QLatin1String GroupFile("TelGrup.txt");
const QLatin1String GenderFile("Cins.txt");

// Leaves "@" readable and escapes separators such as ";", "?" and "&", so that text from a field
// cannot split the mail link or add parts to it. "a b@c" becomes "a%20b@c".
QByteArray encoded(const QString& Text)
{
    return QUrl::toPercentEncoding(Text, "@");
}

// These two fields get a multi-line memo editor on the card.
bool isMemo(const QString& Field)
{
    return Field == QLatin1String("NOT") || Field == QLatin1String("NOTLAR");
}

// An address as typed into the book, with "http:" in front when it names no
// scheme: "name:" starts a scheme unless it is a host ("localhost" or dotted)
// followed by a port, and "//host" is scheme-relative.
QString WithWebScheme(const QString& Text)
{
    static const QRegularExpression schemePrefix(QStringLiteral("\\A[A-Za-z][A-Za-z0-9+.-]*:"));
    static const QRegularExpression hostAndPort(
        QStringLiteral("\\A(?:localhost|[A-Za-z0-9-]+(?:\\.[A-Za-z0-9-]+)+):\\d+(?:[/?#]|\\z)"),
        QRegularExpression::CaseInsensitiveOption);
    if (Text.startsWith(QLatin1String("//"))) return QStringLiteral("http:") + Text;
    if (schemePrefix.match(Text).hasMatch() && !hostAndPort.match(Text).hasMatch()) return Text;
    return QStringLiteral("http://") + Text;
}

} // namespace

TFRehber::TFRehber(QWidget* Owner) : TFStdDev(Owner)
{
    setObjectName(QStringLiteral("FRehber"));
    setWindowTitle(QStringLiteral("Rehber"));
    KayitSayfasiAktif = true;
    // Must exist before CreateCard, whose editors and combos attach to it. Without the data module
    // it has no dataset, which is why CurrentText and the combo handlers test for null.
    dsRehber = new db::DataSource(FSDM ? FSDM->tRehber.get() : nullptr, this);
    dsRehber->setObjectName(QStringLiteral("dsRehber"));
    DBG->setDataSource(dsRehber);
    CreateColumns();
    CreateMenu();
    CreateCard();
}

TFRehber::~TFRehber()
{
    // The process is a child of this window, so QObject's destructor deletes it after the members
    // of this class are gone. Deleting a running QProcess kills it and can still emit its signals;
    // cutting the connections here keeps the handlers from using the dead window.
    if (FGroupEditor) FGroupEditor->disconnect(this);
}

void TFRehber::CreateColumns()
{
    for (const auto& field : RehberFields) {
        grid::GridColumn* column = DBG->columns().add(QLatin1String(field.Name));
        // A field without a header still gets a column, just a hidden one, e.g. COUNTER.
        column->setVisible(*field.Header != 0);
        column->setCaption(QString::fromUtf8(field.Header));
    }
}

void TFRehber::CreateMenu()
{
    // Creates an action, adds it to the given menu and ties it to a member function. The
    // connection captures the member pointer by value, as the parameter is gone when the action
    // fires.
    const auto item = [this](QWidget* Menu, const char* Name, const char* Caption,
                             void (TFRehber::*Handler)()) {
        auto* action = new QAction(QString::fromUtf8(Caption), this);
        action->setObjectName(QLatin1String(Name));
        Menu->addAction(action);
        connect(action, &QAction::triggered, this, ui::guarded([this, Handler] { (this->*Handler)(); }));
        return action;
    };
    QMenu* print = StdMenu->addMenu(QStringLiteral("&1 Adres Yazdır"));
    print->setObjectName(QStringLiteral("AdresYazdir1"));
    // Keeps the action that stands for the submenu in its parent menu, so the submenu can be
    // handled like the other items.
    AdresYazdir1 = print->menuAction();
    EtiketBas1 = item(print, "EtiketBas1", "Etiket Bas", &TFRehber::EtiketBas1Click);
    KucukZarfBas1 = item(print, "KucukZarfBas1", "Küçük Zarf Bas", &TFRehber::KucukZarfBas1Click);
    BuyukZarfBas1 = item(print, "BuyukZarfBas1", "Büyük Zarf Bas", &TFRehber::BuyukZarfBas1Click);
    SMSGonder1 = item(StdMenu, "SMSGonder1", "F2 SMS Gönder", &TFRehber::SMSGonder1Click);
    CariKartlariEkle1 =
        item(StdMenu, "CariKartlariEkle1", "F3 Cari Kartları Ekle", &TFRehber::CariKartlariEkle1Click);
    EMailAt1 = item(StdMenu, "EMailAt1", "F4 EMail At", &TFRehber::EMailAt1Click);
    const std::pair<QAction*, Qt::Key> keys[] = {
        {SMSGonder1, Qt::Key_F2}, {CariKartlariEkle1, Qt::Key_F3}, {EMailAt1, Qt::Key_F4}};
    // The actions are added to the window as well as to the menu, so the keys work in the window
    // without the menu being open.
    for (const auto& [action, key] : keys) {
        action->setShortcut(QKeySequence(key));
        addAction(action);
    }
}

void TFRehber::CreateCard()
{
    // Three columns of fields, so that the card fits a low screen.
    auto* columns = new QHBoxLayout(Panel3);
    QFormLayout* parts[3];
    for (QFormLayout*& part : parts) {
        part = new QFormLayout;
        columns->addLayout(part, 1);
    }
    grid::EditorSettings memo;
    memo.kind = grid::EditorKind::Memo;
    const auto labelled = std::count_if(std::begin(RehberFields), std::end(RehberFields),
                                        [](const auto& field) { return *field.Label != 0; });
    // The table has 31 labelled fields, so 31 / 3 + 1 = 11 per column and the editors spread as
    // 11, 11 and 9. The added 1 also keeps placed / perColumn at 2 or below whatever the count, so
    // the index stays inside parts.
    const int perColumn = int(labelled) / 3 + 1;
    int placed = 0;
    for (const auto& field : RehberFields) {
        const QString name = QLatin1String(field.Name);
        if (*field.Label)
            AddRecordField(parts[placed++ / perColumn], dsRehber, name, QString::fromUtf8(field.Label),
                           isMemo(name) ? memo : grid::EditorSettings{});
    }
    // The combos and buttons go below the fields of the last column, which has the fewest editors.
    QFormLayout* card = parts[2];
    cbGRUBU = new QComboBox(Panel3);
    cbGRUBU->setObjectName(QStringLiteral("cbGRUBU"));
    for (const char* group : GroupItems)
        cbGRUBU->addItem(QString::fromUtf8(group));
    cbCINSIYETI = new QComboBox(Panel3);
    cbCINSIYETI->setObjectName(QStringLiteral("cbCINSIYETI"));
    cbCINSIYETI->addItems({QStringLiteral("Bay"), QStringLiteral("Bayan")});
    card->addRow(QStringLiteral("Grubu"), cbGRUBU);
    card->addRow(QStringLiteral("Cinsiyeti"), cbCINSIYETI);
    BindCombo(cbGRUBU, QStringLiteral("GRUBU"));
    BindCombo(cbCINSIYETI, QStringLiteral("CINSIYETI"));

    btnWeb = new QPushButton(QStringLiteral("Web"), Panel3);
    btnWeb->setObjectName(QStringLiteral("btnWeb"));
    btnEmail = new QPushButton(QStringLiteral("e-mail"), Panel3);
    btnEmail->setObjectName(QStringLiteral("btnEmail"));
    btnGrup = new QPushButton(QStringLiteral("..."), Panel3);
    btnGrup->setObjectName(QStringLiteral("btnGrup"));
    btnGrup->setToolTip(QStringLiteral("Grup Listesi"));
    for (QPushButton* button : {btnWeb, btnEmail, btnGrup})
        card->addRow(button);
    connect(btnWeb, &QPushButton::clicked, this, ui::guarded([this] { btnWebClick(); }));
    connect(btnEmail, &QPushButton::clicked, this, ui::guarded([this] { btnEmailClick(); }));
    connect(btnGrup, &QPushButton::clicked, this, ui::guarded([this] { btnGrupClick(); }));
}

// The combo shows the field of the current entry; a choice or a typed text
// is written into it (the entry is put into edit).
void TFRehber::BindCombo(QComboBox* Combo, const QString& Field)
{
    // Has to come first: a combo box has no line edit until it is editable, and the connection at
    // the end of this method needs one.
    Combo->setEditable(true);
    const auto show = [this, Combo, Field] {
        // Keeps the refresh from sending the combo's own change signals, so that showing an entry
        // is not mistaken for input.
        const QSignalBlocker quiet(Combo);
        Combo->setEditText(CurrentText(Field));
    };
    connect(dsRehber, &db::DataSource::dataChanged, Combo, show);
    connect(dsRehber, &db::DataSource::activeChanged, Combo, show);
    // Runs when a list item is chosen and when typing ends, by Enter or by leaving the box. The
    // comparison with the stored text means that merely passing through the box does not put the
    // entry into edit, and that a second signal for the same input changes nothing.
    const auto store = [this, Combo, Field] {
        db::Dataset* entry = dsRehber->dataset();
        if (!entry || !entry->isActive() || Combo->currentText() == CurrentText(Field)) return;
        // An entry already being edited is left in that state, so changes begun in other editors
        // go on in the same edit.
        if (!entry->isEditing()) entry->edit();
        entry->fieldByName(Field).setValue(Combo->currentText());
    };
    connect(Combo, &QComboBox::textActivated, this, ui::guarded(store));
    connect(Combo->lineEdit(), &QLineEdit::editingFinished, this, ui::guarded(store));
}

// Gives an empty string when there is no dataset, it is closed or empty, or the field is not
// found. The combos and link builders can thus call it at any time, but cannot tell these cases
// from a blank field.
QString TFRehber::CurrentText(const QString& Field) const
{
    const db::Dataset* entry = dsRehber->dataset();
    const db::Field* field =
        entry && entry->isActive() && !entry->isEmpty() ? entry->findField(Field) : nullptr;
    return field ? field->asString() : QString();
}

void TFRehber::LoadCombos()
{
    LoadComboItems(cbGRUBU, GroupFile);
    LoadComboItems(cbCINSIYETI, GenderFile);
}

// The combos are loaded here and not in the constructor, so each showing of the window loads them
// again, before the base class does its own work.
void TFRehber::FormShow()
{
    CariKartlariEkle1->setVisible(ModuleId != 1);
    LoadCombos();
    TFStdDev::FormShow();
}

// Shared path of the three print items. The design file is put in place before the report runs,
// because the runner is given a file name and not a report object. The runner is a replaceable
// hook; when it is not set, the user is told so and nothing is printed.
void TFRehber::PrintDesign(TAddressDesign Design, const QString& Question)
{
    if (!Confirm(Question)) return;
    EnsureAddressDesign(Design, FR3Folder());
    const auto& run = ListFormOutput().RunFR3Report;
    if (!run) {
        ShowListFormOutputMissing(QStringLiteral("RunFR3Report"));
        return;
    }
    // Hands over the dataset behind the list, not the grid's selection: printing covers the listed
    // entries, unlike SMS and F4 mail.
    run(AddressDesignFileName(Design), {dsRehber->dataset()}, false, false);
}

void TFRehber::EtiketBas1Click()
{
    PrintDesign(TAddressDesign::Etiket,
                QStringLiteral("Listedeki Kayıtlara Etiket Basılacaktır ; Onaylar mısınız ?"));
}

void TFRehber::KucukZarfBas1Click()
{
    PrintDesign(TAddressDesign::KZarf,
                QStringLiteral("Listedeki Kayıtlara Küçük Zarf Basılacaktır ; Onaylar mısınız ?"));
}

void TFRehber::BuyukZarfBas1Click()
{
    PrintDesign(TAddressDesign::BZarf,
                QStringLiteral("Listedeki Kayıtlara Büyük Zarf Basılacaktır ; Onaylar mısınız ?"));
}

void TFRehber::SMSGonder1Click()
{
    if (!AskYesNo(QString::number(DBG->selectedCount()) +
                  Translate(QStringLiteral(" Adet Seçili Kayıda SMS Gönderilecektir. Emin misiniz ? "))))
        return;
    // The SMS window is known here just by its registered name, so this code does not depend on
    // its header. The check comes before creation so that a program without this window gives a
    // clear message.
    const QString smsClass = QStringLiteral("TFSendSMS");
    if (!IsFormClassRegistered(smsClass))
        RaiseError(QStringLiteral("SMS gönderme formu (TFSendSMS) bu programda bulunmuyor."));
    QWidget* sms = CreateRegisteredForm(smsClass);
    // Set up before the window is shown, so that it is destroyed on each way out, including an
    // exception from the modal loop.
    const auto freeAtEnd = qScopeGuard([sms] { DestroyForm(sms); });
    if (auto* form = qobject_cast<TFormML*>(sms))
        form->ShowModal();
    else if (auto* dialog = qobject_cast<QDialog*>(sms))
        dialog->exec();
}

void TFRehber::CariKartlariEkle1Click()
{
    if (!Confirm(QStringLiteral("Rehberde Olmayan Cari Kartlar Eklenecektir; Emin misiniz ?"))) return;
    db::Dataset* book = dsRehber->dataset();
    // The book is closed while the INSERT runs behind its back in the database; opening it again
    // afterwards reads the added rows into the list.
    book->close();
    // Reopens the book after a failed INSERT too. The catch is needed because the guard runs in a
    // destructor, where an escaping exception would end the program.
    const auto reopenAtEnd = qScopeGuard([book] {
        try {
            book->open();
        } catch (...) {
        }
    });
    // A nameless entry would make NOT IN empty and stop every import.
    RunSQL(QStringLiteral(
        "INSERT INTO REHBER ( ADISOYADI, ISADRES, ISADRES2, EMAIL, CEPTEL, ISFAXNO, ISTEL, "
        "ISTEL2,GRUBU,ISADRES3 )  SELECT CARI.UNVANI, CARI.ADRES1, CARI.ADRES2, CARI.EMAIL, "
        "CARI.GSM, CARI.FAX, CARI.TEL1, CARI.TEL2,CARI.GRUBU,CARI.STATUSU FROM QMUH_HESAP CARI "
        "WHERE  CARI.UNVANI NOT IN (SELECT ADISOYADI FROM REHBER  WHERE ADISOYADI IS NOT NULL)"));
}

// Looks the values up by row number from the bookmarks, so it does not need to move to another
// entry. With A, B and C selected in that order and no address in C, the result is "mailto:B;A;".
// If the dataset is closed or has no EMAIL field, the loop does not start and a bare "mailto:" is
// left.
QUrl TFRehber::SelectedRowsMailUrl() const
{
    QByteArray text = "mailto:";
    const db::Dataset* book = dsRehber->dataset();
    const db::Field* email = book && book->isActive() ? book->findField(QStringLiteral("EMAIL")) : nullptr;
    const QList<db::Bookmark> rows = DBG->selectedBookmarks();
    for (auto row = rows.crbegin(); email && row != rows.crend(); ++row) {
        const QString address = email->valueAt(book->rowOf(*row)).toString().trimmed();
        if (!address.isEmpty()) text += encoded(address) + ';';
    }
    // The text is already percent-encoded; fromEncoded takes it as such, so the "%" signs are not
    // escaped a second time.
    return QUrl::fromEncoded(text);
}

void TFRehber::EMailAt1Click()
{
    QDesktopServices::openUrl(SelectedRowsMailUrl());
}

// Address and user name are encoded separately before the "?body=" is put between them, so a "?"
// or "&" in either stays plain text. Without the data module the body is empty.
QUrl TFRehber::EntryMailUrl() const
{
    return QUrl::fromEncoded("mailto:" + encoded(CurrentText(QStringLiteral("EMAIL"))) +
                             "?body=" + QUrl::toPercentEncoding(FSDM ? FSDM->UserName : QString()));
}

void TFRehber::btnEmailClick()
{
    QDesktopServices::openUrl(EntryMailUrl());
}

QUrl TFRehber::WebUrl(const QString& Address)
{
    const QString text = Address.trimmed();
    if (text.isEmpty()) return {};
    // Strict mode makes malformed text an invalid URL instead of having Qt repair it, so the
    // checks below judge what was typed.
    const QUrl url(WithWebScheme(text), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url;
}

void TFRehber::btnWebClick()
{
    const QUrl url = WebUrl(CurrentText(QStringLiteral("WEB")));
    // WebUrl also returns an empty URL for a blank field, so an entry without a web address gets
    // this message too.
    if (url.isEmpty()) {
        ShowWarning(QStringLiteral("Yalnızca http ve https ile başlayan web adresleri açılabilir."));
        return;
    }
    QDesktopServices::openUrl(url);
}

void TFRehber::btnGrupClick()
{
    const QString file = QDir(OPTFolder()).filePath(GroupFile);
    // A set pointer means that an editor is still open. Both handlers below must reset it to null,
    // or the button would stay without effect.
    if (FGroupEditor) return; // one editor at a time
    FGroupEditor = new QProcess(this);
    connect(FGroupEditor, &QProcess::finished, this, ui::guarded([this] {
                // The handler runs inside a signal of this very process object, so deletion is put
                // off until control is back in the event loop.
                FGroupEditor->deleteLater();
                FGroupEditor = nullptr;
                // The user may have changed the file in the editor, so the group list is read
                // again once the editor has closed.
                LoadComboItems(cbGRUBU, GroupFile);
            }));
    connect(FGroupEditor, &QProcess::errorOccurred, this, ui::guarded([this](QProcess::ProcessError Error) {
                // Only a failed start comes without a later finished signal, so it is cleaned up
                // here. After a crash, finished follows; cleaning up here as well would leave that
                // handler with a null pointer.
                if (Error != QProcess::FailedToStart) return;
                ShowWarning(QStringLiteral("Program başlatılamadı: ") + NotepadProgram());
                FGroupEditor->deleteLater();
                FGroupEditor = nullptr;
            }));
    // Started after both connections are made, since a failed start may be reported from within
    // start() itself. The path goes in as a list element, so spaces in it need no quoting.
    FGroupEditor->start(NotepadProgram(), {file});
}
