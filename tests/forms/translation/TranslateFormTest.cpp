/*
 * Shows small dialogs with translations in place and checks what becomes of their captions, item
 * lists, hints and LANGDICT rows. TFMusteri covers a label, a combo box and tabs; TFOdeme covers
 * the editors with items, buttons and groups. Translation happens when a dialog is shown, so the
 * tests prepare the language first, create the form, show and hide it, and then compare its texts.
 * Many show it a second time, because a text that is already translated must not be taken for a
 * new source. Others collect a form's words without relying on its current texts.
 */
#include "LangDictFixture.h"

#include "core/data/SDM.h"
#include "core/messages/Translate.h"
#include "core/security/Rights.h"
#include "core/state/ProgramGlobals.h"
#include "core/windows/WaitForms.h"
#include "forms/base/FormFactory.h"
#include "forms/base/SIMPLE.h"
#include "forms/dialogs/ConfirmMsgForm.h"
#include "platform/ui/ButtonEdit.h"
#include "platform/ui/CheckGroup.h"
#include "platform/ui/ImageComboBox.h"
#include "platform/ui/RadioGroup.h"
#include "support/ModalDriver.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>

using testsupport::flushDeferredDeletes;

// A customer dialog: a label with a hint, a payment combo and two tabs.
class TFMusteri : public TFSimple
{
    Q_OBJECT

public:
    // The widgets are parented to Panel3, which frees them with the form. Combo items and tab
    // captions are translated as one joined list each, so changing an item here changes the key in
    // customerTexts.
    explicit TFMusteri(QWidget* owner = nullptr) : TFSimple(owner)
    {
        setObjectName(QStringLiteral("FMusteri"));
        setWindowTitle(QStringLiteral("Müşteri Kartı"));
        auto* layout = new QVBoxLayout(Panel3);
        name = new QLabel(QStringLiteral("Müşteri Adı"), Panel3);
        name->setObjectName(QStringLiteral("lblAdi"));
        name->setToolTip(QStringLiteral("Müşterinin adı"));
        payment = new QComboBox(Panel3);
        payment->setObjectName(QStringLiteral("cbOdeme"));
        // The blank in "Kredi Kartı" gets that item quoted in the key: NAKIT,"KREDI KARTI",HAVALE.
        payment->addItems({QStringLiteral("Nakit"), QStringLiteral("Kredi Kartı"), QStringLiteral("Havale")});
        tabs = new QTabWidget(Panel3);
        tabs->setObjectName(QStringLiteral("pcSayfalar"));
        tabs->addTab(new QWidget, QStringLiteral("Genel"));
        tabs->addTab(new QWidget, QStringLiteral("Notlar"));
        for (QWidget* w :
             {static_cast<QWidget*>(name), static_cast<QWidget*>(payment), static_cast<QWidget*>(tabs)})
            layout->addWidget(w);
    }

    QLabel* name;
    QComboBox* payment;
    QTabWidget* tabs;
};

// A payment dialog with the item editors: a status image combo, a customer
// edit with two buttons, a code edit with one blank button, a payment-kind
// radio group and an options check group.
class TFOdeme : public TFSimple
{
    Q_OBJECT

public:
    // Values, image indexes, the chosen radio item and the checked option are set to non-default
    // states, so that a test can tell whether rewriting the texts disturbed them.
    explicit TFOdeme(QWidget* owner = nullptr) : TFSimple(owner)
    {
        setObjectName(QStringLiteral("FOdeme"));
        setWindowTitle(QStringLiteral("Ödeme"));
        auto* layout = new QVBoxLayout(Panel3);
        status = new ui::ImageComboBox(Panel3);
        status->addImageItem(QStringLiteral("Açık"), 1, 0);
        status->addImageItem(QStringLiteral("Kapalı"), 2, 1);
        customer = new ui::ButtonEdit(Panel3);
        customer->addButton(QStringLiteral("Ara"), QStringLiteral("Müşteri ara"));
        customer->addButton(QStringLiteral("Temizle"));
        code = new ui::ButtonEdit(Panel3);
        // A button without a caption: its list would be just "0:", which must not be recorded as a
        // text.
        code->addButton(QString());
        kind = new ui::RadioGroup(QStringLiteral("Ödeme Tipi"), Panel3);
        kind->addItem(QStringLiteral("Peşin Ödeme"));
        kind->addItem(QStringLiteral("Taksitli"));
        kind->setItemIndex(1);
        options = new ui::CheckGroup(QStringLiteral("Seçenekler"), Panel3);
        options->addItem(QStringLiteral("Fatura Kes"), true);
        options->addItem(QStringLiteral("Mail Gönder"));
        for (QWidget* w : std::initializer_list<QWidget*>{status, customer, code, kind, options})
            layout->addWidget(w);
    }

    // One string per translated text, items joined with a bar. The order must match
    // englishPaymentTexts.
    QStringList texts() const
    {
        return QStringList{status->descriptions().join(u'|'),
                           customer->buttonCaption(0) + u'|' + customer->buttonCaption(1),
                           kind->title(),
                           kind->itemCaptions().join(u'|'),
                           options->title(),
                           options->itemCaptions().join(u'|')};
    }

    ui::ImageComboBox* status;
    ui::ButtonEdit* customer;
    ui::ButtonEdit* code;
    ui::RadioGroup* kind;
    ui::CheckGroup* options;
};

namespace {

// Unlike the combo box key, these lists leave items with blanks unquoted, as in PESIN
// ODEME,TAKSITLI. Button captions carry their index, so "Ara" and "Temizle" give 0:ARA,1:TEMIZLE,
// and the translation may use the same form.
const QList<QPair<QString, QString>> paymentTexts = {
    {QStringLiteral("ACIK,KAPALI"), QStringLiteral("Open,Closed")},
    {QStringLiteral("0:ARA,1:TEMIZLE"), QStringLiteral("0:Search,1:Clear")},
    {QStringLiteral("ODEME TIPI"), QStringLiteral("Payment Type")},
    {QStringLiteral("PESIN ODEME,TAKSITLI"), QStringLiteral("Cash Payment,Instalments")},
    {QStringLiteral("SECENEKLER"), QStringLiteral("Options")},
    {QStringLiteral("FATURA KES,MAIL GONDER"), QStringLiteral("Issue Invoice,Send Mail")},
};

// In the order of TFOdeme::texts(), with the index prefixes gone: they steer the assignment and do
// not reach the captions.
const QStringList englishPaymentTexts = {"Open|Closed",  "Search|Clear",
                                         "Payment Type", "Cash Payment|Instalments",
                                         "Options",      "Issue Invoice|Send Mail"};

// Every text of the dialog, translated.
const QList<QPair<QString, QString>> customerTexts = {
    {QStringLiteral("MUSTERI KARTI"), QStringLiteral("Customer Card")},
    {QStringLiteral("MUSTERI ADI"), QStringLiteral("Customer Name")},
    {QStringLiteral("KAYDET"), QStringLiteral("&Save")},
    {QStringLiteral("VAZGEC"), QStringLiteral("&Cancel")},
    {QStringLiteral("HELP"), QStringLiteral("&Help")},
    {QStringLiteral("ADI"), QStringLiteral("Name")},
    {QStringLiteral("NAKIT,\"KREDI KARTI\",HAVALE"), QStringLiteral("Cash,Credit Card,Transfer")},
    {QStringLiteral("GENEL,NOTLAR"), QStringLiteral("General,Notes")},
};

class TranslateFormTest : public LangDictFixture
{
protected:
    // The form goes first, deferred deletions included, so that no widget outlives the state the
    // base fixture takes down.
    void TearDown() override
    {
        DestroyForm(dialog);
        flushDeferredDeletes();
        LangDictFixture::TearDown();
    }

    // Showing triggers the translation, and hiding makes the next call a fresh show.
    void showAndHide()
    {
        dialog->show();
        dialog->hide();
    }

    // Panel2 repeats the window caption, which is why the expected lists start with the same text
    // twice. Index 2 is the label.
    QStringList texts() const
    {
        return {dialog->windowTitle(),        dialog->Panel2->text(),       dialog->name->text(),
                dialog->BtnPost->text(),      dialog->payment->itemText(0), dialog->payment->itemText(1),
                dialog->payment->itemText(2), dialog->tabs->tabText(0),     dialog->tabs->tabText(1)};
    }

    TFMusteri* dialog = nullptr;
};

// Same order as TranslateFormTest::texts(); the ampersand in "&Save" comes from the stored
// translation, since the key has none.
const QStringList englishTexts = {"Customer Card", "Customer Card", "Customer Name", "&Save", "Cash",
                                  "Credit Card",   "Transfer",      "General",       "Notes"};

TEST_F(TranslateFormTest, TurkishInterfaceChangesNothing)
{
    dialog = CreateForm<TFMusteri>();
    dialog->Modal = true;
    showAndHide();
    EXPECT_EQ(texts(), (QStringList{"Müşteri Kartı", "Müşteri Kartı", "Müşteri Adı", "&Kaydet", "Nakit",
                                    "Kredi Kartı", "Havale", "Genel", "Notlar"}));
    // The hint survives in Turkish, whereas an English show empties it.
    EXPECT_EQ(dialog->name->toolTip(), QStringLiteral("Müşterinin adı"));
}

// customerTexts covers the whole dialog, so no lookup misses and the row count must hold. On the
// second show the widgets already contain English; their remembered source texts keep "Customer
// Name" from being looked up as a key.
TEST_F(TranslateFormTest, WindowShownTwiceInEnglishKeepsItsEnglishTextsAndAddsNoRow)
{
    useEnglish(customerTexts);
    const int rowsBefore = int(langDictRows().size());
    dialog = CreateForm<TFMusteri>();
    dialog->Modal = true;
    showAndHide();
    EXPECT_EQ(texts(), englishTexts);
    showAndHide();
    EXPECT_EQ(texts(), englishTexts);
    EXPECT_EQ(langDictRows().size(), rowsBefore);
    // Item texts are replaced in place; clearing and refilling the combo box could lose the
    // selection.
    EXPECT_EQ(dialog->payment->currentIndex(), 0);
    EXPECT_TRUE(dialog->name->toolTip().isEmpty()); // no hints in multi-language mode
}

// A remembered source holds just as long as the widget still shows what was put there. Once the
// label reads "Müşteri Kartı", that becomes the new source and gives "Customer Card".
TEST_F(TranslateFormTest, TextsSetSinceAreTranslatedAgainAndTypedTranslationsAreNotKeys)
{
    useEnglish(customerTexts);
    dialog = CreateForm<TFMusteri>();
    dialog->Modal = true;
    showAndHide();
    dialog->name->setText(QStringLiteral("Müşteri Kartı")); // the program changed it
    showAndHide();
    EXPECT_EQ(dialog->name->text(), QStringLiteral("Customer Card"));
    // The caption editor stored a translation and put it on the label.
    SetTranslation(QStringLiteral("MUSTERI KARTI"), tkScreenText, QStringLiteral("Client Card"));
    // "Client Card" differs from what the last show wrote, yet it is a known translation, so it is
    // left alone and not recorded.
    dialog->name->setText(QStringLiteral("Client Card"));
    showAndHide();
    EXPECT_EQ(dialog->name->text(), QStringLiteral("Client Card"));
    const db::ResultSet english = FSDM->DBSetup->query(QStringLiteral(
        "SELECT COUNT(*) FROM LANGDICT WHERE TR IN ('CLIENT CARD','CUSTOMER CARD','CUSTOMER NAME')"));
    // None of the English texts may have ended up in the TR column.
    EXPECT_EQ(english.rows.at(0).at(0).toInt(), 0);
}

// Two translated elements for three items: positions 0 and 1 change and "Havale" stays. The second
// show starts from a mixed list, Cash, Card, Havale, and must leave it as it is.
TEST_F(TranslateFormTest, ShorterTranslatedListChangesOnlyTheFirstItems)
{
    useEnglish({{QStringLiteral("NAKIT,\"KREDI KARTI\",HAVALE"), QStringLiteral("Cash,Card")}});
    dialog = CreateForm<TFMusteri>();
    dialog->Modal = true;
    showAndHide();
    EXPECT_EQ(dialog->payment->itemText(0), QStringLiteral("Cash"));
    EXPECT_EQ(dialog->payment->itemText(1), QStringLiteral("Card"));
    EXPECT_EQ(dialog->payment->itemText(2), QStringLiteral("Havale"));
    showAndHide();
    EXPECT_EQ(dialog->payment->itemText(2), QStringLiteral("Havale"));
}

// Without translations the dialog keeps its Turkish texts, and each miss leaves a row with an
// empty EN. The second show finds the same keys noted already and adds nothing.
TEST_F(TranslateFormTest, MissingTextsAreRecordedOnceUnderTheirTurkishKeys)
{
    useEnglish();
    dialog = CreateForm<TFMusteri>();
    dialog->Modal = true;
    showAndHide();
    const QStringList first = langDictRows();
    showAndHide();
    EXPECT_EQ(langDictRows(), first);
    EXPECT_TRUE(first.contains(QStringLiteral("DEVORIDI4|0|MUSTERI ADI|")));
    EXPECT_TRUE(first.contains(QStringLiteral("DEVORIDI4|0|NAKIT,\"KREDI KARTI\",HAVALE|")));
    EXPECT_EQ(texts().at(2), QStringLiteral("Müşteri Adı"));
}

TEST_F(TranslateFormTest, RightsAreReadUnderTheKeyFormOfTheUntranslatedCaption)
{
    FSDM->DB->execute(
        QStringLiteral("CREATE TABLE USERD (USERDID INTEGER PRIMARY KEY, KODU NVARCHAR(15), FORM "
                       "NVARCHAR(100), LISTE INT, EKLE INT, YENILE INT, SIL INT, SEC INT, COGALT INT, "
                       "YAZDIR INT, RAPOR INT, DETAY INT, GORUNTULE INT)"));
    // FORM holds the caption in key form, as "Müşteri Kartı" reduces to MUSTERI KARTI. There is no
    // row for "Customer Card", so a lookup by the translated title would miss it.
    FSDM->DB->execute(
        QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE,EKLE) VALUES ('GENEL','MUSTERI KARTI',1,0)"));
    WriteConfig(QStringLiteral("Sipmle Formlar"), QStringLiteral("Yetkilendirme"), QStringLiteral("1"));
    // The user group has to equal the KODU of the row, and the rights must be switched on before
    // the dialog is shown.
    FSDM->UserG = QStringLiteral("GENEL");
    UserLevel = 7;
    RightsActive = true;
    useEnglish(customerTexts);
    dialog = CreateForm<TFMusteri>();
    dialog->Modal = true;
    showAndHide();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Customer Card"));
    // The title now reads English, so the rights lookup depends on this remembered Turkish
    // caption.
    EXPECT_EQ(TranslationSourceCaption(dialog), QStringLiteral("Müşteri Kartı"));
    EXPECT_FALSE(dialog->BtnPost->isEnabled());
    // RightsActive is global and would reach later tests. The checks above use EXPECT, so this
    // line is reached even when one of them fails.
    RightsActive = false;
}

// The text of lblmsg changes with each message, so recording it would fill the dictionary with
// run-time sentences. Both ways in are tried: translating the form and collecting its words.
TEST_F(TranslateFormTest, MessageLabelIsNotAScreenText)
{
    useEnglish();
    auto* message = CreateForm<TFConfirmMsgForm>();
    message->lblmsg->setText(QStringLiteral("Kayıt bulunamadı"));
    TranslateForm(message);
    CollectFormWords(message);
    HideWaitForm();
    DestroyForm(message);
    flushDeferredDeletes();
    for (const QString& row : langDictRows())
        EXPECT_FALSE(row.contains(QStringLiteral("KAYIT BULUNAMADI"))) << row.toStdString();
}

// Collecting builds a second instance from the registered class name and reads that one. The text
// typed into the open dialog therefore must not appear, while the texts set in the constructor
// must.
TEST_F(TranslateFormTest, CollectFormWordsRecordsTheDesignTextsOfAFreshInstance)
{
    RegisterWindowClass<TFMusteri>(QStringLiteral("TFMusteri"));
    useEnglish({{QStringLiteral("MUSTERI ADI"), QStringLiteral("Customer Name")}});
    dialog = CreateForm<TFMusteri>();
    dialog->Modal = true;
    showAndHide();
    dialog->name->setText(QStringLiteral("Çalışma anında yazılan"));
    // The first show already recorded the untranslated texts. Both traces have to go, the rows and
    // the entries in memory, or the collection would treat them as known and insert nothing. The
    // translated MUSTERI ADI row stays.
    FSDM->DBSetup->execute(QStringLiteral("DELETE FROM LANGDICT WHERE EN = '' OR EN IS NULL"));
    ScreenDictionary().Clear();
    TFSDM* dataModule = FSDM;
    CollectFormWords(dialog);
    HideWaitForm();
    flushDeferredDeletes();
    // Building the extra instance must leave the global data module pointer as it was.
    EXPECT_EQ(FSDM, dataModule);
    const QStringList rows = langDictRows();
    EXPECT_TRUE(rows.contains(QStringLiteral("DEVORIDI4|0|GENEL,NOTLAR|")));
    EXPECT_TRUE(rows.contains(QStringLiteral("DEVORIDI4|0|KAYDET|")));
    for (const QString& row : rows) {
        EXPECT_FALSE(row.contains(QStringLiteral("CALISMA ANINDA"))) << row.toStdString();
        EXPECT_FALSE(row.contains(QStringLiteral("IS TRANSLATED NOW"))) << row.toStdString();
    }
    // The row that was kept is not doubled, although the fresh label produces the same key.
    EXPECT_EQ(rows.filter(QStringLiteral("|MUSTERI ADI|")).size(), 1);

    // The data module is read as it stands: no second one is built.
    CollectFormWords(FSDM);
    HideWaitForm();
    EXPECT_EQ(FSDM, dataModule);
}

TEST_F(TranslateFormTest, CollectFormWordsRefusesTurkish)
{
    dialog = CreateForm<TFMusteri>();
    // No language was set, and Turkish is the source language, so there is no column to collect
    // for.
    try {
        CollectFormWords(dialog);
        // FAIL returns from the test without throwing by default, so the handler below does not
        // swallow it.
        FAIL() << "collected in Turkish";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Lütfen Önce Bir Dil Seçiniz.");
    }
}

// The same life cycle as TranslateFormTest, for the dialog with item editors.
class TranslateItemEditorsTest : public LangDictFixture
{
protected:
    void TearDown() override
    {
        DestroyForm(dialog);
        flushDeferredDeletes();
        LangDictFixture::TearDown();
    }

    void showAndHide()
    {
        dialog->show();
        dialog->hide();
    }

    TFOdeme* dialog = nullptr;
};

TEST_F(TranslateItemEditorsTest, ItemListsAreWrittenBackElementByElement)
{
    useEnglish(paymentTexts);
    dialog = CreateForm<TFOdeme>();
    dialog->Modal = true;
    showAndHide();
    EXPECT_EQ(dialog->texts(), englishPaymentTexts);
    // Counted after the first show, because paymentTexts leaves out the dialog's common buttons
    // and that show may add rows for them.
    const int rows = int(langDictRows().size());
    showAndHide();
    EXPECT_EQ(dialog->texts(), englishPaymentTexts);
    EXPECT_EQ(langDictRows().size(), rows);

    // Values, choices and checks stay; no hint is left on the editors' buttons.
    EXPECT_EQ(dialog->status->itemValue(1), QVariant(2));
    EXPECT_EQ(dialog->status->imageIndex(1), 1);
    EXPECT_EQ(dialog->kind->itemIndex(), 1);
    EXPECT_TRUE(dialog->options->isItemChecked(0));
    // The first button was created with the hint "Müşteri ara", which an English show clears.
    EXPECT_TRUE(dialog->customer->buttonHint(0).isEmpty());
}

// Each list is recorded as one key. The button of the code edit has no caption, so no "0:" row may
// appear.
TEST_F(TranslateItemEditorsTest, MissingListsAreRecordedUnderTheirKeysAndABlankButtonIsNot)
{
    useEnglish();
    dialog = CreateForm<TFOdeme>();
    dialog->Modal = true;
    showAndHide();
    const QStringList rows = langDictRows();
    for (const char* key : {"ACIK,KAPALI", "0:ARA,1:TEMIZLE", "ODEME TIPI", "PESIN ODEME,TAKSITLI",
                            "SECENEKLER", "FATURA KES,MAIL GONDER"})
        EXPECT_TRUE(rows.contains(QStringLiteral("DEVORIDI4|0|") + QString::fromUtf8(key) + u'|')) << key;
    EXPECT_TRUE(rows.filter(QStringLiteral("|0:|")).isEmpty());
    // The radio and check items are parts of their groups, not texts of their own.
    EXPECT_TRUE(rows.filter(QStringLiteral("|TAKSITLI|")).isEmpty());
    // A miss leaves the captions in Turkish.
    EXPECT_EQ(dialog->kind->itemCaptions(), (QStringList{"Peşin Ödeme", "Taksitli"}));
}

// The stored "Search" has no "0:" in front and is applied by position to button 0. Button 1 and
// the second radio item have no counterpart and keep their text.
TEST_F(TranslateItemEditorsTest, ShorterButtonTranslationAndAMissingIndex)
{
    useEnglish({{QStringLiteral("0:ARA,1:TEMIZLE"), QStringLiteral("Search")},
                {QStringLiteral("PESIN ODEME,TAKSITLI"), QStringLiteral("Cash Payment")}});
    dialog = CreateForm<TFOdeme>();
    dialog->Modal = true;
    showAndHide();
    EXPECT_EQ(dialog->customer->buttonCaption(0), QStringLiteral("Search"));
    EXPECT_EQ(dialog->customer->buttonCaption(1), QStringLiteral("Temizle"));
    EXPECT_EQ(dialog->kind->itemCaptions(), (QStringList{"Cash Payment", "Taksitli"}));
}

// The dialog is not shown here: the lists come from the fresh instance, which needs the class
// registered under its name. A language must be set first, since collecting in Turkish raises.
TEST_F(TranslateItemEditorsTest, CollectFormWordsRecordsTheListsOfAFreshInstance)
{
    RegisterWindowClass<TFOdeme>(QStringLiteral("TFOdeme"));
    useEnglish();
    dialog = CreateForm<TFOdeme>();
    CollectFormWords(dialog);
    HideWaitForm();
    flushDeferredDeletes();
    const QStringList rows = langDictRows();
    EXPECT_TRUE(rows.contains(QStringLiteral("DEVORIDI4|0|0:ARA,1:TEMIZLE|")));
    EXPECT_TRUE(rows.contains(QStringLiteral("DEVORIDI4|0|FATURA KES,MAIL GONDER|")));
    EXPECT_TRUE(rows.filter(QStringLiteral("|0:|")).isEmpty());
}

} // namespace

#include "TranslateFormTest.moc"
