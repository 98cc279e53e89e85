#include "RouterFixture.h"

#include "core/config/ConfigCache.h"
#include "core/windows/FormRouter.h"
#include "forms/base/FormFactory.h"
#include "forms/list/StdDev.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

using testsupport::flushDeferredDeletes;

namespace {

// A list of the table KISI with a record page of two labelled edits.
class TFKisiler : public TFStdDev
{
public:
    explicit TFKisiler(QWidget* owner = nullptr) : TFStdDev(owner)
    {
        setObjectName(QStringLiteral("FKisiler"));
        setWindowTitle(QStringLiteral("Kişiler"));
        tDBG->eTableName = QStringLiteral("KISI");
        tDBG->eOrder = QStringLiteral("KISIID");
        lblAd = new QLabel(QStringLiteral("Ad"), Panel3);
        lblAd->setObjectName(QStringLiteral("lblAd"));
        lblSoyad = new QLabel(QStringLiteral("Soyad"), Panel3);
        lblSoyad->setObjectName(QStringLiteral("lblSoyad"));
    }
    QLabel* lblAd;
    QLabel* lblSoyad;
};

class StdDevTest : public RouterFixture
{
protected:
    void SetUp() override
    {
        RouterFixture::SetUp();
        mainWindow->setObjectName(QStringLiteral("FMain"));
        auto* bar = new QWidget(mainWindow.get());
        bar->setObjectName(QStringLiteral("SB"));
        statusPanel = new QLabel(bar);
        StdRecordCount = QStringLiteral("1000");
        CacheConfigValue("Sistem", "Standart Ekran Boyutu %70 den kucukse buyut", "0");
        FSDM->DB->execute(
            "CREATE TABLE KISI (KISIID INT PRIMARY KEY, ADI NVARCHAR(20), SOYADI NVARCHAR(20))");
        for (int i = 1; i <= 10; ++i)
            FSDM->DB->execute("INSERT INTO KISI VALUES (?, ?, ?)",
                              {i, QStringLiteral("Ad%1").arg(i), QStringLiteral("Soyad%1").arg(i)});
        RegisterWindowClass<TFKisiler>(QStringLiteral("TFKisiler"));
    }

    TFKisiler* open(int mode = 0, const QString& filter = {})
    {
        QWidget* form = nullptr;
        OpenForm("TFKisiler", form, mode, nullptr, false, filter);
        return static_cast<TFKisiler*>(form);
    }
    int formRows() { return FSDM->DB->query("SELECT COUNT(*) FROM FORMLAR").rows[0][0].toInt(); }
    void storeFormRow(const QString& columns, const QString& values)
    {
        FSDM->DB->execute("INSERT INTO FORMLAR (FORMADI, LBASLIK, MAXKAYIT, " + columns +
                          ") VALUES ('FKISILER', 'Kişiler', 1000, " + values + ")");
    }

    QLabel* statusPanel = nullptr;
};

TEST_F(StdDevTest, OpenedThroughTheRouterItListsItsTableAndKeepsItsFormRow)
{
    TFKisiler* form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->objectName(), "FKISILER");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(tabTexts(), QStringList({"Kişiler"}));
    EXPECT_EQ(form->tDBG->recordCount(), 10);
    EXPECT_EQ(form->tDBG->eTop, "1000");
    EXPECT_EQ(form->mnuRecInfo->text(), "1 / 10");
    EXPECT_EQ(form->mnuFormCaption->text(), "Kişiler");
    EXPECT_FALSE(form->PC->tabBar()->isVisible());
    // The bare record page and the detail page are gone.
    EXPECT_EQ(form->PC->count(), 1);
    form->ADetayExecute();
    EXPECT_EQ(form->PC->currentIndex(), 0);

    const db::ResultSet row = FSDM->DB->query(
        "SELECT FORMADI, TASARIMAKTIF, CAPTION, MAXKAYIT, LBASLIK, KBASLIK, ETABLENAME, EORDER, TARIHARALIGI "
        "FROM FORMLAR");
    ASSERT_EQ(row.rows.size(), 1u);
    QStringList values;
    for (int column = 0; column < row.columns.size(); ++column)
        values << row.rows[0][column].toString();
    EXPECT_EQ(values,
              QStringList({"FKISILER", "1", "Kişiler", "1000", "Kişiler", "Kişiler", "KISI", "KISIID", "1"}));
    for (const char* line :
         {"FormCreate_1 ", "FormCreate_8 ", "FormShow_1  ", "FormShow_9  ", "FormShow_10  "})
        EXPECT_EQ(monitorLines(QLatin1String(line)), 1) << line;

    DestroyForm(form);
    flushDeferredDeletes();
    EXPECT_EQ(tabTexts(), QStringList());
    TFKisiler* again = open();
    EXPECT_EQ(formRows(), 1);
    EXPECT_EQ(again->tDBG->recordCount(), 10);
}

TEST_F(StdDevTest, StatusTextsAndTheRecordCounterFollowTheList)
{
    TFKisiler* form = open();
    TDDSet& list = *form->tDBG;
    EXPECT_EQ(statusPanel->text(), "");
    list.edit();
    EXPECT_EQ(statusPanel->text(), "Düzelt");
    list.cancel();
    EXPECT_EQ(statusPanel->text(), "");

    list.setRecNo(3);
    EXPECT_EQ(form->mnuRecInfo->text(), "3 / 10");
    list.insert();
    EXPECT_EQ(statusPanel->text(), "Yeni Kayıt");
    form->RecordNoShow();
    EXPECT_EQ(form->mnuRecInfo->text(), "11 / 11");
    list.cancel();

    form->AIlkKayit->trigger();
    EXPECT_EQ(form->mnuRecInfo->text(), "1 / 10");
    EXPECT_FALSE(form->AOnceki->isEnabled());
    EXPECT_TRUE(form->ASonraki->isEnabled());
    form->ASonraki->trigger();
    EXPECT_EQ(form->mnuRecInfo->text(), "2 / 10");
    form->ASonKayit->trigger();
    EXPECT_EQ(form->mnuRecInfo->text(), "10 / 10");
    EXPECT_FALSE(form->ASonKayit->isEnabled());
    form->AOnceki->trigger();
    EXPECT_EQ(form->mnuRecInfo->text(), "9 / 10");

    list.close();
    EXPECT_EQ(statusPanel->text(), "Aktif Değil");
}

TEST_F(StdDevTest, ASecondOpenWithAnotherFilterReusesTheWindow)
{
    TFKisiler* form = open();
    TFKisiler* again = open(0, "KISIID<=5");
    EXPECT_EQ(again, form);
    EXPECT_EQ(form->tDBG->eFilter, "KISIID<=5");
    EXPECT_EQ(form->tDBG->recordCount(), 5);
    EXPECT_EQ(tabs()->count(), 1);
}

TEST_F(StdDevTest, OnTheRecordPageClosingAsksFirst)
{
    storeFormRow("KAYITSAYFASIAKTIF", "1");
    TFKisiler* form = open(1, "KISIID=3");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->PC->currentWidget(), form->TSR.data());
    EXPECT_EQ(form->tDBG->state(), db::DatasetState::Edit);
    EXPECT_EQ(form->tDBG->recordCount(), 1);

    uiDouble.answerNo();
    form->close();
    EXPECT_TRUE(form->isVisible());
    uiDouble.answerYes();
    QPointer<TFKisiler> alive(form);
    form->close();
    flushDeferredDeletes();
    EXPECT_TRUE(alive.isNull());
    int asked = 0;
    for (const auto& interaction : uiDouble.asked())
        if (interaction.text == "Kaydetmeden kapatıyorsunuz. Emin misiniz?") ++asked;
    EXPECT_EQ(asked, 2);
}

TEST_F(StdDevTest, ModeOneWithoutAMatchShowsTheStatementAndNoWindow)
{
    TFKisiler* form = open(1, "KISIID=99");
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(uiDouble.messageTexts().size(), 1);
    EXPECT_TRUE(uiDouble.messageTexts()[0].startsWith("Aradığınız kayıt bulunmadı ! ("));
    EXPECT_TRUE(uiDouble.messageTexts()[0].contains("KISIID=99"));
    EXPECT_EQ(tabs()->count(), 0);
}

TEST_F(StdDevTest, ModeMinusOneOpensAnEmptyListInserting)
{
    TFKisiler* form = open(-1);
    EXPECT_EQ(form->tDBG->eFilter, "1=0");
    EXPECT_EQ(form->tDBG->state(), db::DatasetState::Insert);
    EXPECT_EQ(form->mnuRecInfo->text(), "1 / 1");
}

TEST_F(StdDevTest, RightsDisableTheActionsOfMissingDigits)
{
    logInWithRights("KAT", "Kişiler", "LISTE,EKLE,YENILE,SIL");
    TFKisiler* form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->AEkle->isEnabled());
    EXPECT_TRUE(form->YetkiSil);
    EXPECT_FALSE(form->AYazdir->isEnabled());
    EXPECT_FALSE(form->YetkiYazdir);
    EXPECT_FALSE(form->ADetay->isEnabled());
    EXPECT_FALSE(form->findChild<QAction*>("mnuSPrint")->isEnabled());
}

TEST_F(StdDevTest, WithoutARecordPageListEditingFollowsEditAndInsertingFollowsAdd)
{
    logInWithRights("KAT", "Kişiler", "LISTE,YENILE");
    TFKisiler* form = open();
    ASSERT_NE(form, nullptr);
    form->TSR = nullptr;
    form->Yetkilendirme("KAT", "Kişiler", form->StdMenu);
    EXPECT_TRUE(form->DBGEditing);
    EXPECT_TRUE(form->dsDBGAutoEdit);
    EXPECT_FALSE(form->DBGInserting);
}

TEST_F(StdDevTest, WithoutARecordPageTheAddRightAloneAllowsInsertingInTheList)
{
    logInWithRights("KAT", "Kişiler", "LISTE,EKLE");
    TFKisiler* form = open();
    ASSERT_NE(form, nullptr);
    form->TSR = nullptr;
    form->Yetkilendirme("KAT", "Kişiler", form->StdMenu);
    EXPECT_FALSE(form->DBGEditing);
    EXPECT_FALSE(form->dsDBGAutoEdit);
    EXPECT_TRUE(form->DBGInserting);
}

TEST_F(StdDevTest, ARefusedListLeavesNeitherWindowNorTab)
{
    logInWithRights("KAT", "Başka", "LISTE");
    EXPECT_EQ(open(), nullptr);
    flushDeferredDeletes();
    EXPECT_EQ(FindApplicationWindow("FKISILER"), nullptr);
    EXPECT_EQ(tabTexts(), QStringList());
}

TEST_F(StdDevTest, MenuItemsAfterTheNinthAreCheckedWithDigitNine)
{
    logInWithRights("KAT", "Kişiler", "LISTE");
    FSDM->DB->execute("INSERT INTO USERD (KODU, FORM, DETAY) VALUES ('KAT', 'Kişiler MENU', 1)");
    auto* form = CreateForm<TFKisiler>();
    for (int i = 0; i < 11; ++i)
        form->StdMenu->addMenu(QStringLiteral("Menü %1").arg(i + 1));
    form->Yetkilendirme("KAT", "Kişiler", form->StdMenu);
    QList<bool> enabled;
    for (QAction* item : form->StdMenu->actions())
        enabled << item->isEnabled();
    EXPECT_EQ(enabled,
              QList<bool>({false, false, false, false, false, false, false, false, true, true, true}));
    DestroyForm(form);
}

TEST_F(StdDevTest, RequiredFieldsAndLabelsOfTheFormRow)
{
    storeFormRow("ZORUNLUALAN, ETIKETLER", "'SOYADI,', 'lblAd=Adı;lblSoyad=Soyadı'");
    auto* form = CreateForm<TFKisiler>();
    form->tDBG->open();
    form->ReadFormValues();
    EXPECT_TRUE(form->tDBG->fieldByName("SOYADI").isRequired());
    EXPECT_FALSE(form->tDBG->fieldByName("ADI").isRequired());
    EXPECT_EQ(form->lblAd->text(), "Adı");
    EXPECT_EQ(form->lblSoyad->text(), "Soyad");
    DestroyForm(form);
}

TEST_F(StdDevTest, OnSqlServerTheFormRowIsReadAndInsertedWithItsTexts)
{
    db::RecordingBackend& recording = recordSqlServer();
    StdRecordCount = QStringLiteral("500");
    auto* form = CreateForm<TFKisiler>();
    const QStringList statements = recording.statements();
    const QString select = "SELECT * FROM FORMLAR WITH(NOLOCK) WHERE FORMADI='FKISILER'";
    EXPECT_TRUE(statements.contains(select));
    EXPECT_TRUE(statements.contains("SELECT  * FROM FORMLAR WITH(NOLOCK) WHERE FORMADI='FKISILER'"));
    QString insert;
    for (const QString& sql : statements)
        if (sql.startsWith("INSERT INTO FORMLAR")) insert = sql;
    EXPECT_EQ(insert,
              QStringLiteral("INSERT INTO FORMLAR (FORMADI, TASARIMAKTIF,CAPTION, WSTATE, MAXKAYIT, "
                             "LBASLIK, KBASLIK, DBASLIK, LGIRIS, DGIRIS, ETABLENAME, EFILTER, ECOLUMNS, "
                             "EORDER,WIDTH,HEIGHT,TARIHALANI,TARIHARALIGI )VALUES ('FKISILER',1,"
                             "'Kişiler',0,500,'Kişiler','Kişiler','Kişiler',0,0,'KISI','','','KISIID',%1,%2,"
                             "'',01)")
                  .arg(form->width())
                  .arg(form->height()));
    DestroyForm(form);
}

TEST_F(StdDevTest, ShowSQLNamesTheStatementTheDatabaseAndTheForm)
{
    TFKisiler* form = open();
    const QString text = form->ShowSQLText();
    EXPECT_TRUE(text.startsWith("SELECT "));
    EXPECT_TRUE(text.contains("\nDB: "));
    EXPECT_TRUE(text.endsWith("\nFormName FKISILER"));
}

TEST_F(StdDevTest, ASelectionListGivesNinetyNineOnlyWhenARecordWasChosen)
{
    const auto closeChoosing = [](bool chosen) {
        testsupport::onNextModal([chosen](QWidget* modal) {
            auto* list = static_cast<TFKisiler*>(modal);
            EXPECT_TRUE(list->SecModu);
            EXPECT_EQ(list->tDBG->eFilter, "KISIID>2");
            list->Secildi = chosen;
            list->SetModalResult(mrCancel);
        });
    };
    QWidget* form = nullptr;
    closeChoosing(true);
    EXPECT_EQ(ShowSelectForm("TFKisiler", form, "KISIID>2"), 99);
    closeChoosing(false);
    EXPECT_EQ(ShowSelectForm("TFKisiler", form, "KISIID>2"), mrCancel);
    EXPECT_EQ(form, nullptr);
}

TEST_F(StdDevTest, TheWheelAlsoReachesTheWidgetAsArrowKeys)
{
    TFKisiler* form = open();
    auto* second = new QLineEdit(form->TSG);
    second->show();
    struct KeyProbe : QObject
    {
        QList<int> keys;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress) keys << static_cast<QKeyEvent*>(event)->key();
            return false;
        }
    } probe;
    second->installEventFilter(&probe);
    for (int delta : {-120, 120}) {
        QWheelEvent wheel(QPointF(2, 2), second->mapToGlobal(QPointF(2, 2)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(second, &wheel);
    }
    EXPECT_EQ(probe.keys, QList<int>({Qt::Key_Down, Qt::Key_Up}));
}

} // namespace
