/*
 * Checks scanning a page and saving it as a document of a record, by clicking through the windows
 * with a database, a temporary folder and scripted answers. A scan test writes the SANE
 * configuration first, then openScanning opens the documents window and from it the scanning
 * window. Results are read back from the saved picture, the LOG table and the messages kept in
 * uiDouble, where an answer must be queued before the click that asks. The test of white borders
 * needs none of this.
 */
#include "RouterFixture.h"

#include "core/data/SDM.h"
#include "core/data/SQLHelpers.h"
#include "forms/FormsRegistration.h"
#include "forms/base/FormFactory.h"
#include "forms/documents/ShellListView.h"
#include "forms/documents/StdBelge.h"
#include "forms/documents/StdBelgeTara.h"
#include "platform/imaging/WhiteCrop.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Scanning against SANE's "test" backend, named alone in a dll.conf of a
// temporary configuration folder.
class ScanTest : public RouterFixture
{
protected:
    void SetUp() override
    {
        RouterFixture::SetUp();
        RegisterFormsLayer();
        ui::setUiServices(&uiDouble);
        CreateTableIfMissing(*FindFrameworkTable(TFrameworkTableSet::Std, QStringLiteral("LOG")), FSDM->DB);
        previousConfig = qgetenv("SANE_CONFIG_DIR");
    }
    void TearDown() override
    {
        closeWindows();
        qputenv("SANE_CONFIG_DIR", previousConfig);
        RouterFixture::TearDown();
    }
    // SANE keeps the configuration folder of its first start for the process:
    // one folder for every test, its dll.conf read again at each start.
    static void useSaneBackends(const QByteArray& dllConf)
    {
        // Made on the first call and kept until the process ends, because SANE goes on using the
        // path it saw first.
        static QTemporaryDir config;
        QFile file(config.filePath(QStringLiteral("dll.conf")));
        // Truncating matters: after a test that named a backend, an empty text must leave an empty
        // file. A failed assertion here returns from this helper alone, not from the calling test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(dllConf);
        file.close();
        qputenv("SANE_CONFIG_DIR", config.path().toLocal8Bit());
    }
    // Returns null, with a failure recorded, when the scanning window does not appear, so callers
    // assert on the result before using it. useSaneBackends has to run first.
    TFStdBelgeTara* openScanning()
    {
        documents = CreateForm<TFStdBelge>();
        documents->HedefDizin = folder.filePath(QStringLiteral("BELGELER/FCARI/7/"));
        documents->TableName = QStringLiteral("CARI");
        documents->RecordID = QStringLiteral("7");
        documents->show();
        documents->BBTara->click();
        auto* scanning =
            qobject_cast<TFStdBelgeTara*>(FindApplicationWindow(QStringLiteral("FStdBelgeTara")));
        EXPECT_NE(scanning, nullptr);
        return scanning;
    }
    void closeWindows()
    {
        if (QWidget* scanning = FindApplicationWindow(QStringLiteral("FStdBelgeTara"))) DestroyForm(scanning);
        DestroyForm(documents);
        testsupport::flushDeferredDeletes();
    }
    QStringList deviceNames(const TFStdBelgeTara* scanning) const
    {
        QStringList names;
        for (int i = 0; i < scanning->CB_TARAYICISec->count(); ++i)
            names << scanning->CB_TARAYICISec->itemData(i).toString();
        return names;
    }

    QByteArray previousConfig;
    QPointer<TFStdBelge> documents;
};

} // namespace

TEST_F(ScanTest, ScansTheTestPictureAndSavesItAsTheNextForm)
{
    useSaneBackends("test\n");
    // A counter at 41 gives the form name Form100041: the number shown is 100000 + 41.
    FSDM->DB->execute(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME,SIRANO) VALUES ('TarananForm',41)"));
    TFStdBelgeTara* scanning = openScanning();
    ASSERT_NE(scanning, nullptr);
    EXPECT_TRUE(deviceNames(scanning).contains(QStringLiteral("test:0")));
    EXPECT_EQ(scanning->CB_TARAYICISec->currentIndex(), 0);

    scanning->btntara->click();
    // 80 x 100 mm of solid black at 100 dpi; nothing white to crop.
    EXPECT_EQ(scanning->Picture().size(), QSize(314, 393));
    EXPECT_EQ(scanning->EFormAdi->text(), QStringLiteral("Form100041"));

    uiDouble.answerYes();
    scanning->btnkaydet->click();
    const QString saved = folder.filePath(QStringLiteral("BELGELER/FCARI/7/Form100041.jpg"));
    EXPECT_EQ(QImage(saved).size(), QSize(314, 393));
    EXPECT_EQ(SQLLookupString(QStringLiteral("SELECT ISLEM FROM LOG WHERE KAYITNO='7'")),
              QStringLiteral("EKLE"));
    EXPECT_TRUE(documents->SLV->FileNames().contains(QStringLiteral("Form100041.jpg")));
}

TEST_F(ScanTest, SavingRefusesAnEmptyNameAndANameWithAFolder)
{
    useSaneBackends("test\n");
    TFStdBelgeTara* scanning = openScanning();
    ASSERT_NE(scanning, nullptr);
    scanning->btntara->click();
    // From BELGELER/FCARI/7 the second name would lead to BELGELER/FCARI/disari.jpg, the path
    // checked below. Each click must give one message, so two names make two.
    for (const QString& name : {QString(), QStringLiteral("../disari")}) {
        scanning->EFormAdi->setText(name);
        QTest::mouseClick(scanning->btnkaydet, Qt::LeftButton);
    }
    ASSERT_EQ(uiDouble.messageTexts().size(), 2);
    EXPECT_EQ(uiDouble.messageTexts().first(), QStringLiteral("Önce Form Adını Giriniz !"));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("BELGELER/FCARI/disari.jpg"))));
    EXPECT_EQ(SQLLookupInteger(QStringLiteral("SELECT COUNT(*) FROM LOG")), 0);
}

TEST_F(ScanTest, WithoutADeviceTheScanIsRefused)
{
    // An empty dll.conf names no backend, so SANE has no device to offer and the list stays empty.
    useSaneBackends("");
    TFStdBelgeTara* scanning = openScanning();
    ASSERT_NE(scanning, nullptr);
    EXPECT_EQ(scanning->CB_TARAYICISec->count(), 0);
    QTest::mouseClick(scanning->btntara, Qt::LeftButton);
    EXPECT_EQ(uiDouble.messageTexts(), QStringList{QStringLiteral("Önce Tarayıcı veya KamerayıSeçiniz")});
}

TEST_F(ScanTest, SavingAsksBeforeReplacingAndNeverWritesThroughALink)
{
    useSaneBackends("test\n");
    TFStdBelgeTara* scanning = openScanning();
    ASSERT_NE(scanning, nullptr);
    scanning->btntara->click();
    const QString documents = folder.filePath(QStringLiteral("BELGELER/FCARI/7/"));
    scanning->EFormAdi->setText(QStringLiteral("bag"));

    // A document of that name: replaced only after a yes.
    folder.writeFile(QStringLiteral("BELGELER/FCARI/7/bag.jpg"), "old document");
    // Two questions come up in turn: yes to saving, then no to replacing bag.jpg, which leaves the
    // old bytes.
    uiDouble.answerYes().answerNo();
    QTest::mouseClick(scanning->btnkaydet, Qt::LeftButton);
    EXPECT_EQ(folder.readFile(QStringLiteral("BELGELER/FCARI/7/bag.jpg")), QByteArray("old document"));
    ASSERT_EQ(uiDouble.asked().size(), 2);
    EXPECT_TRUE(uiDouble.asked().last().text.contains(QStringLiteral("bag.jpg")));
    uiDouble.answerYes().answerYes();
    QTest::mouseClick(scanning->btnkaydet, Qt::LeftButton);
    EXPECT_EQ(QImage(documents + QStringLiteral("bag.jpg")).size(), QSize(314, 393));
    // One row after two attempts: the declined save logged nothing.
    EXPECT_EQ(SQLLookupInteger(QStringLiteral("SELECT COUNT(*) FROM LOG")), 1);

    // A link of that name, to a file outside or to a missing one: refused.
    for (const QString& outside : {folder.writeFile(QStringLiteral("disari.jpg"), "outside"),
                                   folder.filePath(QStringLiteral("yok.jpg"))}) {
        SCOPED_TRACE(outside.toStdString());
        // Removes the picture saved above on the first pass and the link itself, not its target,
        // on the second; QFile::link needs the name to be free.
        QFile::remove(documents + QStringLiteral("bag.jpg"));
        ASSERT_TRUE(QFile::link(outside, documents + QStringLiteral("bag.jpg")));
        uiDouble.clearRecord();
        uiDouble.answerYes();
        QTest::mouseClick(scanning->btnkaydet, Qt::LeftButton);
        // The queued yes has been used up, so the refusal comes even after the save was confirmed.
        EXPECT_EQ(uiDouble.pendingAnswers(), 0);
        EXPECT_EQ(uiDouble.messageTexts().size(), 1);
        EXPECT_TRUE(QFileInfo(documents + QStringLiteral("bag.jpg")).isSymLink());
    }
    // Neither target may be touched: the existing file keeps its content and the missing one is
    // not created through its link.
    EXPECT_EQ(folder.readFile(QStringLiteral("disari.jpg")), QByteArray("outside"));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("yok.jpg"))));
}

TEST(WhiteCrop, CutsAwayTheWhiteBorder)
{
    QImage page(100, 80, QImage::Format_RGB32);
    page.fill(Qt::white);
    // The temporary painter is destroyed at the end of this statement, so drawing has finished
    // before the page is cropped.
    QPainter(&page).fillRect(20, 10, 30, 40, Qt::darkBlue);
    EXPECT_EQ(imaging::cropWhiteBorders(page).size(), QSize(30, 40));
    // With nothing but white there is no content to cut down to, and the picture comes back whole
    // rather than empty.
    QImage blank(10, 10, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_EQ(imaging::cropWhiteBorders(blank).size(), QSize(10, 10));
}
