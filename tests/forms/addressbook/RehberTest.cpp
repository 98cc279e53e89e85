#include "RouterFixture.h"

#include "core/data/SDM.h"
#include "core/desktop/FormRouter.h"
#include "core/settings/ProgramFolders.h"
#include "core/state/ProgramGlobals.h"
#include "forms/addressbook/AddressDesigns.h"
#include "forms/addressbook/Rehber.h"
#include "forms/base/FormFactory.h"
#include "forms/base/ListFormOutput.h"
#include "platform/grid/columns/GridColumn.h"
#include "platform/grid/editors/FieldEditor.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/report/data/MemoryDataSet.h"
#include "platform/report/engine/PreparedReport.h"
#include "platform/report/model/Report.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <stdexcept>

// Collects the links the shell would open.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // QDesktopServices calls this slot by the name given to setUrlHandler, so its name and its
    // single QUrl parameter have to stay as they are.
    void open(const QUrl& url) { opened << url; }
};

namespace {

// The SMS window of the services layer stands in: it records the mobile
// numbers of the address book's selected rows as the SMS form reads them.
class TFSmsDouble : public TFormML
{
public:
    using TFormML::TFormML;
    // Static, so the numbers can still be read after the form that collected them has closed.
    static inline QStringList numbers;

    void FormShow() override
    {
        numbers.clear();
        auto* book = FindApplicationWindow(QStringLiteral("FRehber"));
        auto* grid = book ? book->findChild<grid::GridTableView*>(QStringLiteral("DBG")) : nullptr;
        // Moving to a bookmark shifts the cursor of the shared dataset; the numbers come out in
        // the order in which the grid returns its selected rows.
        if (grid)
            for (db::Bookmark row : grid->selectedBookmarks()) {
                FSDM->tRehber->gotoBookmark(row);
                numbers << FSDM->tRehber->fieldByName(QStringLiteral("CEPTEL")).asString();
            }
        // The result is set from the event loop, after FormShow has returned, so that the modal
        // run has begun by the time it is asked to end.
        QMetaObject::invokeMethod(
            this, [this] { SetModalResult(mrOk); }, Qt::QueuedConnection);
    }
};

class RehberTest : public RouterFixture
{
protected:
    void SetUp() override
    {
        RouterFixture::SetUp();
        CreateTableIfMissing(*FindFrameworkTable(TFrameworkTableSet::Std, QStringLiteral("REHBER")),
                             FSDM->DB);
        RegisterWindowClass<TFRehber>(QStringLiteral("TFRehber"));
        // URL handlers are global to the application. The "file" scheme is caught as well, so a
        // local path that slipped through would be recorded instead of opened.
        for (const char* scheme : {"mailto", "http", "https", "file"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &catcher, "open");
        // The entries differ on purpose: one has both contacts, one has no mail address, and one
        // has no mobile number but an address full of characters that carry meaning in a URL.
        addEntry("Ayşe Kaya", "ayse@example.com", "05321112233");
        addEntry("Bora Tan", QString(), "05324445566");
        addEntry("Cem Ak", "cem@example.com?attach=/etc/passwd&x", QString());
    }

    void TearDown() override
    {
        // The handlers refer to the catcher member, so they must be gone before the fixture is
        // destroyed.
        for (const char* scheme : {"mailto", "http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
        // The hook is global and may hold a lambda that refers to a test's local variables.
        ListFormOutput().RunFR3Report = nullptr;
        RouterFixture::TearDown();
    }

    void addEntry(const QString& name, const QString& email, const QString& mobile)
    {
        // Empty contacts are stored as NULL, not as empty text; the company and address columns
        // are the same in each entry.
        FSDM->DB->execute(
            "INSERT INTO REHBER (ADISOYADI,EMAIL,CEPTEL,FIRMA,ISADRES,ISADRES3) VALUES (?,?,?,?,?,?)",
            {name, email.isEmpty() ? QVariant() : email, mobile.isEmpty() ? QVariant() : mobile,
             QStringLiteral("Korvana A.Ş."), QStringLiteral("Atatürk Cad. 1"), QStringLiteral("İzmir")});
    }

    TFRehber* openBook()
    {
        QWidget* form = nullptr;
        OpenForm(QStringLiteral("TFRehber"), form, 0, nullptr, false);
        return static_cast<TFRehber*>(form);
    }

    static void select(TFRehber* book, const QStringList& names)
    {
        book->DBG->clearSelection();
        for (const QString& name : names) {
            // A failed assertion here leaves this helper but not the calling test, which goes on
            // with fewer rows selected.
            ASSERT_TRUE(FSDM->tRehber->locate(QStringLiteral("ADISOYADI"), {name}));
            book->DBG->selectBookmark(FSDM->tRehber->bookmark());
        }
    }

    UrlCatcher catcher;
};

TEST_F(RehberTest, TheListShowsTheBookOfTheDataModule)
{
    TFRehber* book = openBook();
    EXPECT_EQ(book->objectName().compare("FRehber", Qt::CaseInsensitive), 0);
    EXPECT_EQ(book->DBG->dataset(), FSDM->tRehber.get());
    EXPECT_EQ(FSDM->tRehber->recordCount(), 3);
    QStringList listed;
    QStringList headers;
    // Hidden columns are skipped, so the two lists pin the order and captions of what the user
    // sees.
    for (grid::GridColumn* column : book->DBG->columns().all()) {
        if (!column->isVisible()) continue;
        listed << column->fieldName();
        headers << column->caption();
    }
    EXPECT_EQ(listed, QStringList({"ADISOYADI", "FIRMA", "EMAIL", "ISTEL", "CEPTEL", "GRUBU", "GOREVI"}));
    EXPECT_EQ(headers, QStringList({"Adı Soyadı", "Firma", "e-mail", "İş Tel", "CepTel", "Grubu", "Görevi"}));
    // The menu entry for account cards stays hidden here; the import test sets ModuleId to 16
    // before opening and finds it visible.
    EXPECT_FALSE(book->CariKartlariEkle1->isVisible());
    // Opening the book is enough to fill the group list and to leave its text file in the options
    // folder.
    EXPECT_EQ(book->cbGRUBU->count(), 13);
    EXPECT_TRUE(QFileInfo::exists(QDir(OPTFolder()).filePath("TelGrup.txt")));
}

// The card names each field in words, as the eye and a screen reader meet it:
// no label is the bare column name, and a listed column is called alike in both.
TEST_F(RehberTest, TheCardNamesEveryFieldInWordsLikeTheList)
{
    TFRehber* book = openBook();
    QMap<QString, QString> headers;
    for (grid::GridColumn* column : book->DBG->columns().all())
        if (column->isVisible()) headers.insert(column->fieldName(), column->caption());
    const QList<grid::FieldEditor*> editors = book->findChildren<grid::FieldEditor*>();
    // Guards the loop below, which would pass without checking anything if no editors were found.
    ASSERT_GE(editors.size(), 25);
    for (grid::FieldEditor* editor : editors) {
        // Editor names are one prefix character followed by the column name, so dropping the first
        // character gives the key for the header map.
        const QString field = editor->objectName().mid(1);
        const QString name = QAccessible::queryAccessibleInterface(editor)->text(QAccessible::Name);
        EXPECT_NE(name, field);
        // Fields that are not in the list have no header to compare with; for them it is enough
        // that the name differs from the column name.
        if (headers.contains(field)) {
            EXPECT_EQ(name, headers.value(field)) << field.toStdString();
        }
    }
}

TEST_F(RehberTest, MailGoesToTheSelectedAddressesLastToFirstEachStayingOneAddress)
{
    TFRehber* book = openBook();
    // Called before any row is selected here, this yields the bare "mailto:" link that the first
    // expectation checks.
    book->EMailAt1Click();
    select(book, {"Ayşe Kaya", "Bora Tan", "Cem Ak"});
    book->EMailAt1->trigger();
    ASSERT_EQ(catcher.opened.size(), 2);
    EXPECT_EQ(catcher.opened[0].toString(QUrl::FullyEncoded), "mailto:");
    // The last selected entry comes first, the entry without an address is left out, and a
    // semicolon follows each address. In Cem's address "?", "=", "/" and "&" become %3F, %3D, %2F
    // and %26, so the text after the question mark remains part of the address and adds no
    // attachment.
    EXPECT_EQ(catcher.opened[1].toString(QUrl::FullyEncoded),
              "mailto:cem@example.com%3Fattach%3D%2Fetc%2Fpasswd%26x;ayse@example.com;");
    EXPECT_FALSE(catcher.opened[1].hasQuery());
}

TEST_F(RehberTest, TheEntryMailCarriesTheUserAsAnEncodedBody)
{
    // The name holds "&" and "?", which would otherwise start a new parameter or pass unescaped;
    // they must arrive as %26 and %3F inside the body.
    FSDM->UserName = QStringLiteral("Ali & Veli?");
    TFRehber* book = openBook();
    ASSERT_TRUE(FSDM->tRehber->locate(QStringLiteral("ADISOYADI"), {QStringLiteral("Ayşe Kaya")}));
    book->btnEmail->click();
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0].toString(QUrl::FullyEncoded),
              "mailto:ayse@example.com?body=Ali%20%26%20Veli%3F");
}

struct WebCase
{
    const char* name;
    const char* address;
    const char* opened; // "" when refused
};

class RehberWebTest : public RehberTest, public testing::WithParamInterface<WebCase>
{
};

TEST_P(RehberWebTest, OnlyHttpAndHttpsAreOpened)
{
    const WebCase& c = GetParam();
    // There is no WHERE, so the address is present whichever entry is current when the window
    // opens.
    FSDM->DB->execute("UPDATE REHBER SET WEB = ?", {QString::fromUtf8(c.address)});
    TFRehber* book = openBook();
    book->btnWeb->click();
    if (*c.opened) {
        ASSERT_EQ(catcher.opened.size(), 1);
        EXPECT_EQ(catcher.opened[0].toString(), QString::fromUtf8(c.opened));
    } else {
        // A refused address, an empty one included, opens nothing and gives exactly one message.
        EXPECT_TRUE(catcher.opened.isEmpty());
        EXPECT_EQ(uiDouble.messageTexts().size(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RehberWebTest,
    testing::Values(WebCase{"NoSchemeIsHttp", "www.example.com/otel", "http://www.example.com/otel"},
                    WebCase{"Https", "https://example.com/a?b=1", "https://example.com/a?b=1"},
                    WebCase{"File", "file:///etc/passwd", ""}, WebCase{"Script", "javascript:alert(1)", ""},
                    WebCase{"Empty", "", ""}, WebCase{"Mailto", "mailto:a@x.com", ""},
                    WebCase{"MailtoUpperCase", "MAILTO:a@x.com", ""}, WebCase{"Tel", "tel:+905551112233", ""},
                    WebCase{"Ftp", "ftp://example.com/a", ""}, WebCase{"Data", "data:text/html,<b>x</b>", ""},
                    WebCase{"HostAndPort", "www.example.com:8080/otel", "http://www.example.com:8080/otel"},
                    WebCase{"LocalhostAndPort", "localhost:8080", "http://localhost:8080"},
                    WebCase{"UpperCaseHttp", "HTTP://example.com/a", "http://example.com/a"},
                    WebCase{"TelWithDigitsOnly", "tel:123", ""},
                    WebCase{"SmsWithDigitsAndPath", "sms:123/a", ""},
                    WebCase{"AddressAndPort", "10.0.0.5:8080/otel", "http://10.0.0.5:8080/otel"},
                    WebCase{"SchemeRelative", "//www.example.com/otel", "http://www.example.com/otel"},
                    WebCase{"SchemeRelativeWithoutHost", "///etc/passwd", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RehberTest, AccountCardsAreAddedOnceEvenBesideANamelessEntry)
{
    FSDM->DB->execute(
        "CREATE TABLE QMUH_HESAP (UNVANI NVARCHAR(50), ADRES1 NVARCHAR(50), ADRES2 NVARCHAR(50), "
        "EMAIL NVARCHAR(50), GSM NVARCHAR(14), FAX NVARCHAR(14), TEL1 NVARCHAR(20), TEL2 NVARCHAR(14), "
        "GRUBU NVARCHAR(10), STATUSU NVARCHAR(20))");
    // "Ayşe Kaya" is already in the book, so just two of the three accounts are new.
    FSDM->DB->execute(
        "INSERT INTO QMUH_HESAP (UNVANI,GSM) VALUES ('Ayşe Kaya','1'),('Deniz Ltd.','2'),('Ece AŞ','3')");
    // This entry has a NULL name. In SQL, comparing with NULL is neither true nor false, so a NOT
    // IN over the book's names would find no new account at all.
    FSDM->DB->execute("INSERT INTO REHBER (FIRMA) VALUES ('isimsiz')");
    ModuleId = 16;
    TFRehber* book = openBook();
    EXPECT_TRUE(book->CariKartlariEkle1->isVisible());
    // One answer for each of the two clicks that follow.
    uiDouble.answerYes().answerYes();
    book->CariKartlariEkle1Click();
    book->CariKartlariEkle1Click();
    // Three entries from SetUp, the nameless one and two new accounts make six; the second click
    // adds nothing.
    EXPECT_EQ(FSDM->DB->query("SELECT COUNT(*) FROM REHBER").rows[0][0].toInt(), 6);
    EXPECT_EQ(FSDM->tRehber->recordCount(), 6);
    EXPECT_TRUE(FSDM->tRehber->locate(QStringLiteral("ADISOYADI"), {QStringLiteral("Ece AŞ")}));
}

TEST_F(RehberTest, TheSmsWindowReadsTheSelectedRowsOfTheBook)
{
    TFRehber* book = openBook();
    select(book, {"Ayşe Kaya", "Bora Tan"});
    uiDouble.answerYes();
    // Called directly, the method throws because no TFSendSMS class is registered yet. The
    // question has been asked by then and counts the selected rows.
    EXPECT_THROW(book->SMSGonder1Click(), std::runtime_error);
    EXPECT_EQ(uiDouble.asked().last().text, "2 Adet Seçili Kayıda SMS Gönderilecektir. Emin misiniz ? ");
    // From its menu entry, the failure ends in its message.
    uiDouble.answerYes();
    EXPECT_NO_THROW(book->SMSGonder1->trigger());
    EXPECT_EQ(uiDouble.messageTexts().last(), "SMS gönderme formu (TFSendSMS) bu programda bulunmuyor.");
    RegisterWindowClass<TFSmsDouble>(QStringLiteral("TFSendSMS"));
    uiDouble.answerYes();
    book->SMSGonder1Click();
    EXPECT_EQ(TFSmsDouble::numbers, QStringList({"05321112233", "05324445566"}));
}

TEST_F(RehberTest, PrintingRunsTheDesignWrittenIntoTheReportFolder)
{
    TFRehber* book = openBook();
    // No report hook is set at this point, so the confirmed print ends in a message that names the
    // missing hook.
    uiDouble.answerYes();
    book->EtiketBas1Click();
    EXPECT_TRUE(uiDouble.messageTexts().last().endsWith("RunFR3Report"));
    QStringList runs;
    ListFormOutput().RunFR3Report = [&](const QString& file, const QList<db::Dataset*>& dataSets, bool,
                                        bool) {
        // Records the file name and 1 if the first dataset is the book itself; value(0) gives null
        // for an empty list instead of failing.
        runs << file + u':' + QString::number(dataSets.value(0) == FSDM->tRehber.get());
    };
    // The answers are used in click order: the labels are declined and both envelopes confirmed,
    // which is why just two runs are recorded.
    uiDouble.answerNo().answerYes().answerYes();
    book->EtiketBas1Click();
    book->KucukZarfBas1Click();
    book->BuyukZarfBas1Click();
    EXPECT_EQ(runs, QStringList({"KZarf.FR3:1", "BZarf.FR3:1"}));
    // The label design is on disk too, although no label run reached the hook.
    for (const char* file : {"Etiket.FR3", "KZarf.FR3", "BZarf.FR3"})
        EXPECT_TRUE(QFileInfo::exists(QDir(FR3Folder()).filePath(QLatin1String(file)))) << file;
}

struct DesignCase
{
    const char* name;
    TAddressDesign design;
    int pages;
};

class AddressDesignTest : public testing::TestWithParam<DesignCase>
{
};

TEST_P(AddressDesignTest, EveryRowGetsItsAddress)
{
    const DesignCase& c = GetParam();
    testsupport::TempFolder folder;
    // Writes the design file into the empty folder, from which the report then loads it like a
    // stored design.
    EnsureAddressDesign(c.design, folder.path());
    report::Report design;
    design.loadFromFile(QDir(folder.path()).filePath(AddressDesignFileName(c.design)));
    report::MemoryDataSet rows;
    for (const char* field : {"ADISOYADI", "FIRMA", "ISADRES", "ISADRES2", "ISADRES3", "ISPKODU"})
        rows.addField(QLatin1String(field), report::FieldKind::String);
    // ISADRES2 is left empty in these rows, so the designs are also prepared with a blank address
    // line.
    for (int i = 1; i <= 3; ++i)
        rows.addRow({QStringLiteral("Kişi %1").arg(i), QStringLiteral("Firma"),
                     QStringLiteral("Cad. %1").arg(i), QString(), QStringLiteral("İzmir"),
                     QStringLiteral("35000")});
    // The design looks up its data under this name, so it has to match the name written in the
    // file.
    design.setDataSet(QStringLiteral("frDB"), &rows);
    ASSERT_TRUE(design.prepare());
    QStringList names, cities;
    for (const report::PreparedPage& page : design.preparedReport()->pages())
        for (const report::PreparedItem& item : page.items) {
            if (item.objectName == QLatin1String("AdiSoyadi")) names << item.text;
            if (item.objectName == QLatin1String("IsAdres3")) cities << item.text;
        }
    EXPECT_EQ(names, QStringList({"Kişi 1", "Kişi 2", "Kişi 3"}));
    // The city item joins two columns, the postal code from ISPKODU and the city from ISADRES3.
    EXPECT_EQ(cities.first(), "35000 İzmir");
    // The three labels share one page, while three envelopes need a page each.
    EXPECT_EQ(design.preparedReport()->pages().size(), c.pages);
}

INSTANTIATE_TEST_SUITE_P(Designs, AddressDesignTest,
                         testing::Values(DesignCase{"Labels", TAddressDesign::Etiket, 1},
                                         DesignCase{"SmallEnvelopes", TAddressDesign::KZarf, 3},
                                         DesignCase{"LargeEnvelopes", TAddressDesign::BZarf, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

#include "RehberTest.moc"
