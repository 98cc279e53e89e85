#include "DictionaryFixture.h"

#include "core/data/SDM.h"
#include "core/security/Passwords.h"
#include "forms/dictionary/LangDictRepair.h"
#include "forms/dictionary/LangDictXmlImport.h"
#include "forms/list/AdoXmlRowset.h"
#include "platform/db/backends/RecordingBackend.h"

#include <QFile>
#include <QRegularExpression>
#include <stdexcept>

namespace {

// Answers the counter-code box from the security code in its caption.
class CounterCodeAnswerer : public testsupport::ScriptedUiServices
{
public:
    std::optional<QString> inputText(const QString& Caption, const QString&, const QString&, bool) override
    {
        const QString code = QRegularExpression(QStringLiteral("(\\d+)$")).match(Caption).captured(1);
        return QString::number(CounterCodeOf(code, QStringLiteral("destek")));
    }
};

// An ADO XML file as the suite's other installations write it.
QByteArray adoXml(const QByteArray& rows)
{
    return "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'\n"
           "     xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'\n"
           "     xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'>\n"
           "<s:Schema id='RowsetSchema'>\n"
           "  <s:ElementType name='row' content='eltOnly' rs:updatable='true'>\n"
           "    <s:AttributeType name='ID' rs:number='1' rs:maybenull='false'>\n"
           "      <s:datatype dt:type='int' dt:maxLength='4' rs:precision='10' rs:fixedlength='true'/>\n"
           "    </s:AttributeType>\n"
           "    <s:AttributeType name='APPNAME' rs:number='2' rs:nullable='true'>\n"
           "      <s:datatype dt:type='string' rs:dbtype='str' dt:maxLength='20'/>\n"
           "    </s:AttributeType>\n"
           "    <s:AttributeType name='TYPE' rs:number='3' rs:nullable='true'>\n"
           "      <s:datatype dt:type='i2' dt:maxLength='2' rs:fixedlength='true'/>\n"
           "    </s:AttributeType>\n"
           "    <s:AttributeType name='TR' rs:number='4' rs:nullable='true'>\n"
           "      <s:datatype dt:type='string' dt:maxLength='500'/>\n"
           "    </s:AttributeType>\n"
           "    <s:AttributeType name='EN' rs:number='5' rs:nullable='true'>\n"
           "      <s:datatype dt:type='string' dt:maxLength='500'/>\n"
           "    </s:AttributeType>\n"
           "    <s:AttributeType name='XX' rs:number='6' rs:nullable='true'>\n"
           "      <s:datatype dt:type='string' dt:maxLength='5'/>\n"
           "    </s:AttributeType>\n"
           "    <s:extends type='rs:rowbase'/>\n"
           "  </s:ElementType>\n"
           "</s:Schema>\n"
           "<rs:data>\n" +
           rows + "</rs:data>\n</xml>\n";
}

class LangDictWindowTest : public DictionaryFixture
{
protected:
    QString writeXml(const QByteArray& rows)
    {
        return folder.writeFile(QStringLiteral("dict.xml"), adoXml(rows));
    }
};

TEST_F(LangDictWindowTest, OpensOnTheEmbeddedDatabaseWithTheDictionaryColumns)
{
    insertEntry(*FSDM->DBSetup, "DEVORIDI4", "Kaydet", "Save");
    ShowLangDictForm(nullptr);
    auto* form = qobject_cast<TFLangDict*>(FindApplicationWindow(QStringLiteral("FLANGDICT")));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Langauge Dictionary");
    EXPECT_EQ(form->tDBG->recordCount(), 1);
    QStringList visible;
    for (grid::GridColumn* column : form->DBG->columns().all())
        if (column->isVisible()) visible << column->fieldName() + u':' + QString::number(column->width());
    EXPECT_EQ(visible, QStringList({"TR:250", "EN:250", "FR:250"}));
    EXPECT_TRUE(form->tDBG->fieldByName("ID").isReadOnly());
    EXPECT_FALSE(form->SeiliOlanlarGoogledanevir1->isVisible());
}

TEST_F(LangDictWindowTest, TranslationsFromTheServerNeverOverwriteLocalOnes)
{
    insertEntry(*FSDM->DBSetup, "DEVORIDI4", "Kaydet", "Store");
    insertEntry(*FSDM->DBSetup, "DEVORIDI4", "Sil", QVariant());
    insertEntry(*FSDM->dbKORVANA, "DEVORIDI4", "Kaydet", "Save", "Enregistrer", "Speichern");
    insertEntry(*FSDM->dbKORVANA, "DEVORIDI4", "Sil", "Delete");
    TFLangDict* form = openDictionary();
    select(form, {"Kaydet", "Sil"});
    form->SunucudanBul1Click();
    EXPECT_EQ(rows(*FSDM->DBSetup),
              QStringList({"DEVORIDI4|Kaydet|Store|Enregistrer|Speichern", "DEVORIDI4|Sil|Delete|-|-"}));
}

TEST_F(LangDictWindowTest, UploadNeverOverwritesTheServerAndNeedsTheCounterCode)
{
    insertEntry(*FSDM->DBSetup, "DEVORIDI4", "Kaydet", "Store", QVariant(), "Speichern");
    insertEntry(*FSDM->DBSetup, "DEVORIDI4", "Yeni", "New");
    insertEntry(*FSDM->dbKORVANA, "DEVORIDI4", "Kaydet", "Save");
    TFLangDict* form = openDictionary();
    select(form, {"Kaydet", "Yeni"});

    uiDouble.answerText(QStringLiteral("1"));
    form->Seillikelimelerisunucudagncelle1Click(); // no secret configured: refused
    EXPECT_EQ(rows(*FSDM->dbKORVANA), QStringList({"DEVORIDI4|Kaydet|Save|-|-"}));

    folder.writeFile(QStringLiteral("Installation.Ini"), "[Guvenlik]\r\nKarsi Kod Anahtari=destek\r\n");
    {
        CounterCodeAnswerer answerer;
        form->Seillikelimelerisunucudagncelle1Click();
    }
    EXPECT_EQ(rows(*FSDM->dbKORVANA), QStringList({"DEVORIDI4|Kaydet|Save|-|Speichern", "-|Yeni|New|-|-"}));
}

TEST_F(LangDictWindowTest, AFileInAdoFormatUpdatesByTextAndModule)
{
    insertEntry(*FSDM->DBSetup, "DEVORIDI4", "Kaydet", "Save");
    insertEntry(*FSDM->DBSetup, QVariant(), "Yeni", "New");
    const QString file =
        writeXml("<z:row ID='7' APPNAME='DEVORIDI4' TYPE='0' TR='KAYDET' EN='Store' XX='x'/>\n"
                 "<z:row ID='8' APPNAME='DEVORIDI4' TYPE='0' TR='Sil' EN=''/>\n"
                 "<z:row ID='9' TYPE='0' TR='Yeni' EN='Fresh'/>\n"
                 "<z:row ID='10' TYPE='0' TR='Kapat' EN='Close'/>\n");
    TFLangDict* form = openDictionary();
    form->UpdateFromXmlFile(file);
    // "KAYDET" finds "Kaydet" of its module; the NULL-module rows match nothing: "Yeni" is
    // dropped by the unique index, "Kapat" is new.
    EXPECT_EQ(rows(*FSDM->DBSetup), QStringList({"-|Kapat|Close|-|-", "DEVORIDI4|KAYDET|Store|-|-",
                                                 "DEVORIDI4|Sil|-|-|-", "-|Yeni|New|-|-"}));
    EXPECT_EQ(form->tDBG->recordCount(), 4);
}

TEST_F(LangDictWindowTest, ImportCountsRowsAndCutsValuesToTheirColumns)
{
    QByteArray rowsXml;
    for (int i = 1; i <= 120; ++i)
        rowsXml += "<z:row APPNAME='" + QByteArray(30, 'A') + "' TYPE='0' TR='Metin " +
                   QByteArray::number(i) + "' EN='Text'/>\n";
    const TAdoXmlRowset rowset = ReadAdoXmlRowset(writeXml(rowsXml));
    QList<QPair<int, int>> progress;
    ImportLangDictRows(rowset, *FSDM->DBSetup, [&](int count, int current) {
        progress.append({count, current});
    });
    ASSERT_EQ(progress.size(), 120);
    EXPECT_EQ(progress.first(), qMakePair(120, 1));
    EXPECT_EQ(FSDM->DBSetup->query("SELECT DISTINCT APPNAME FROM LANGDICT").rows[0][0].toString(),
              QString(20, u'A'));
}

TEST_F(LangDictWindowTest, SavedFileLoadsBackIntoAnEmptyDictionary)
{
    insertEntry(*FSDM->DBSetup, "DEVORIDI4", "Kaydet", "Save", "Enregistrer");
    insertEntry(*FSDM->DBSetup, "POS", "Çıkış & Giriş", "Exit \"now\"", QVariant(), "Ausgang");
    const QStringList before = rows(*FSDM->DBSetup);
    TFLangDict* form = openDictionary();
    const QString file = folder.filePath(QStringLiteral("saved.xml"));
    form->SaveAsXmlFile(file);
    FSDM->DBSetup->execute("DELETE FROM LANGDICT");
    form->UpdateFromXmlFile(file);
    EXPECT_EQ(rows(*FSDM->DBSetup), before);
}

// A TYPE that is no number refuses the file, whether its schema says i2 or string.
TEST_F(LangDictWindowTest, AnUnreadableValueLoadsNothing)
{
    for (const char* type : {"i2", "string"}) {
        QByteArray xml = adoXml("<z:row APPNAME='POS' TYPE='0' TR='Bir' EN='One'/>\n"
                                "<z:row APPNAME='POS' TYPE='abc' TR='Iki' EN='Two'/>\n");
        xml.replace("dt:type='i2'", "dt:type='" + QByteArray(type) + "'");
        const QString file = folder.writeFile(QStringLiteral("bad.xml"), xml);
        TFLangDict* form = openDictionary();
        try {
            form->UpdateFromXmlFile(file);
            ADD_FAILURE() << "loaded with " << type;
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains("Satır 2, TYPE = 'abc'")) << e.what();
        }
        EXPECT_EQ(
            FSDM->DBSetup->query("SELECT COUNT(*) FROM LANGDICT WHERE APPNAME='POS'").rows[0][0].toInt(), 0)
            << type;
        form->close();
    }
}

TEST_F(LangDictWindowTest, FilesWithADocumentTypeOrInBinaryFormAreRefused)
{
    const QString dtd = folder.writeFile(
        QStringLiteral("dtd.xml"), "<?xml version='1.0'?><!DOCTYPE xml [<!ENTITY a 'aaaa'>]>" + adoXml(""));
    EXPECT_THROW(ReadAdoXmlRowset(dtd), std::runtime_error);
    const QString binary = folder.writeFile(QStringLiteral("adtg.xml"), QByteArray("\x00\x01\x02TG", 5));
    EXPECT_THROW(ReadAdoXmlRowset(binary), std::runtime_error);
}

TEST_F(LangDictWindowTest, FixingMergesKeysThatFoldAlikeIntoOneRowWithTheLargerTranslations)
{
    FSDM->DBSetup->execute("DROP TRIGGER LANGDICT_IGNORE_DUP_KEY");
    FSDM->DBSetup->execute("DROP INDEX LANGDICT_IDX");
    insertEntry(*FSDM->DBSetup, "DEVORIDI4", "Kaydet", "Save", QVariant(), "Speichern");
    insertEntry(*FSDM->DBSetup, "DEVORIDI4", "KAYDET", QVariant(), "Enregistrer", "Sichern");
    insertEntry(*FSDM->DBSetup, "POS", "Kaydet", "Keep");
    insertEntry(*FSDM->DBSetup, "DEVORIDI4", "Çıkış & Giriş", "Exit");
    TFLangDict* form = openDictionary();
    form->FixDictonary1Click();
    EXPECT_EQ(rows(*FSDM->DBSetup),
              QStringList({"DEVORIDI4|CIKIS  GIRIS|Exit||", "DEVORIDI4|KAYDET|Save|Enregistrer|Speichern",
                           "POS|KAYDET|Keep||"}));
    EXPECT_EQ(uiDouble.messageTexts().last(), "Dictonary is fixed !");
    EXPECT_EQ(form->tDBG->recordCount(), 3);
}

TEST_F(LangDictWindowTest, AFailingGroupedInsertLeavesTheDictionaryAsItWas)
{
    insertEntry(*FSDM->DBSetup, "DEVORIDI4", "Kaydet", "Save");
    insertEntry(*FSDM->DBSetup, "DEVORIDI4", "bozuk", "Broken");
    FSDM->DBSetup->execute("CREATE TRIGGER REFUSE BEFORE INSERT ON LANGDICT WHEN NEW.TR = 'BOZUK' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const QStringList before = rows(*FSDM->DBSetup);
    EXPECT_ANY_THROW(FixLangDict(*FSDM->DBSetup));
    EXPECT_EQ(rows(*FSDM->DBSetup), before);
}

TEST(LangDictRepairTest, EngCapitalFoldsTurkishLettersRemovesAmpersandsAndKeepsBlanks)
{
    EXPECT_EQ(EngCapital(QStringLiteral(" Çıkış & İptal ğüöşi ")), " CIKIS  IPTAL GUOSI ");
    EXPECT_EQ(EngCapital(QString(1200, u'a')).size(), 1000);
}

TEST_F(LangDictWindowTest, FixOnSqlServerRunsTheGroupingOnACopyInOneTransaction)
{
    FSDM->DBSetup->close();
    auto recording = std::make_unique<db::RecordingBackend>(db::SqlDialect::sqlServer());
    db::RecordingBackend& backend = *recording;
    FSDM->DBSetup->setBackend(std::move(recording));
    FixLangDict(*FSDM->DBSetup);
    const QStringList statements = backend.statements();
    ASSERT_GE(statements.size(), 7);
    EXPECT_TRUE(statements[0].startsWith(" IF (SELECT COUNT(*) FROM SYSOBJECTS WHERE name='ENGCAPITAL')=1 "));
    EXPECT_TRUE(statements[1].startsWith(" CREATE FUNCTION ENGCAPITAL  \r\n(@VERI NVARCHAR(1000))\r\n"
                                         "RETURNS NVARCHAR(1000)"));
    EXPECT_TRUE(statements[1].contains("SET @S = REPLACE(@S, N'ı', 'I')"));
    EXPECT_EQ(statements.mid(2, 5),
              QStringList({"  IF OBJECT_ID('tempdb..#LD') IS NOT NULL  DROP TABLE #LD", "BEGIN TRANSACTION",
                           "SELECT * INTO #LD FROM LANGDICT", "DELETE FROM LANGDICT",
                           "INSERT INTO LANGDICT (APPNAME,TR,TYPE,EN,NOTE,DE,NL,FR,RU,IT,AR,FA) SELECT "
                           "APPNAME,dbo.ENGCAPITAL(TR),TYPE,MAX(ISNULL(EN,'')),MAX(ISNULL(NOTE,'')),"
                           "MAX(ISNULL(DE,'')),MAX(ISNULL(NL,'')),MAX(ISNULL(FR,'')),MAX(ISNULL(RU,'')),"
                           "MAX(ISNULL(IT,'')),MAX(ISNULL(AR,'')),MAX(ISNULL(FA,'')) FROM #LD GROUP BY "
                           "APPNAME,dbo.ENGCAPITAL(TR),TYPE"}));
}

TEST_F(LangDictWindowTest, CollectingAndMachineTranslationRefuseTheTurkishInterface)
{
    TFLangDict* form = openDictionary();
    for (auto handler :
         {&TFLangDict::FormdakiKelimeleriEkle1Click, &TFLangDict::AnaFormdakiKelimeleriEkle1Click,
          &TFLangDict::DataModldekiKelimeleriEkle1Click}) {
        try {
            (form->*handler)();
            ADD_FAILURE() << "no refusal";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "Türkçe olduğu için çevrilmez.");
        }
    }
    try {
        form->SeiliOlanlarGoogledanevir1Click();
        ADD_FAILURE() << "no refusal";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Login olurken lütfen yabancı bir dil seçiniz");
    }
}

} // namespace
