#include "RouterFixture.h"

#include "core/data/SDM.h"
#include "core/data/SQLHelpers.h"
#include "forms/FormsRegistration.h"
#include "forms/base/FormFactory.h"
#include "forms/documents/Belge.h"
#include "forms/documents/ShellListView.h"
#include "forms/documents/StdBelge.h"
#include "platform/ui/RadioGroup.h"
#include "support/QtWarningTrap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <unistd.h>

namespace {

class DocumentsTest : public RouterFixture
{
protected:
    void SetUp() override
    {
        RouterFixture::SetUp();
        RegisterFormsLayer();
        ui::setUiServices(&uiDouble);
        CreateTableIfMissing(*FindFrameworkTable(TFrameworkTableSet::Std, QStringLiteral("LOG")), FSDM->DB);
    }
    QString documentsFolder() const { return folder.filePath(QStringLiteral("BELGELER/FCARI/12")); }
    TFStdBelge* openDocuments(const QString& mask = {})
    {
        auto* window = CreateForm<TFStdBelge>();
        window->HedefDizin = documentsFolder() + QStringLiteral("\\");
        window->RecordID = QStringLiteral("12");
        window->TableName = QStringLiteral("CARI");
        window->HdfFilterFileExt = mask;
        window->show();
        return window;
    }
    // The audit rows as "TABLE|KAYITNO|ISLEM|DEGISIKLIK".
    QStringList logRows() const
    {
        QStringList rows;
        std::unique_ptr<db::Dataset> log =
            OpenQuery(QStringLiteral("SELECT [TABLE],KAYITNO,ISLEM,DEGISIKLIK FROM LOG ORDER BY LOGID"));
        for (log->first(); !log->eof(); log->next())
            rows << QStringList{log->value(0).toString(), log->value(1).toString(), log->value(2).toString(),
                                log->value(3).toString()}
                        .join(u'|');
        return rows;
    }
    static QString change(const QString& path) { return (QStringLiteral("BELGE -> ") + path).left(100); }
};

} // namespace

TEST_F(DocumentsTest, ShowsTheFolderWithHiddenFilesAndTheMask)
{
    folder.writeFile(QStringLiteral("BELGELER/FCARI/12/123-a.pdf"), "a");
    folder.writeFile(QStringLiteral("BELGELER/FCARI/12/.123-gizli.txt"), "g");
    folder.writeFile(QStringLiteral("BELGELER/FCARI/12/456.doc"), "b");
    TFStdBelge* window = openDocuments();
    EXPECT_EQ(window->SLV->FileNames(),
              (QStringList{QStringLiteral(".123-gizli.txt"), QStringLiteral("123-a.pdf"),
                           QStringLiteral("456.doc")}));
    EXPECT_EQ(window->SLV->Style(), TShellListView::ViewStyle::Report);
    window->rgtip->setItemIndex(0);
    EXPECT_EQ(window->SLV->Style(), TShellListView::ViewStyle::Icon);
    DestroyForm(window);

    window = openDocuments(QStringLiteral("123*"));
    EXPECT_EQ(window->SLV->FileNames(), QStringList{QStringLiteral("123-a.pdf")});
    DestroyForm(window);
}

TEST_F(DocumentsTest, DeletingThreeFilesAsksThreeTimesAndLogsEachDeletion)
{
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        folder.writeFile(QStringLiteral("BELGELER/FCARI/12/") + QLatin1String(name), "x");
    TFStdBelge* window = openDocuments();
    window->SLV->SelectFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")});
    uiDouble.answerYes().answerNo().answerYes();
    window->BBSil->click();
    EXPECT_EQ(uiDouble.asked().size(), 3);
    EXPECT_EQ(uiDouble.asked().first().caption, QStringLiteral("Dikkat"));
    EXPECT_EQ(window->SLV->FileNames(), (QStringList{QStringLiteral("b.txt"), QStringLiteral("d.txt")}));
    EXPECT_EQ(
        logRows(),
        (QStringList{QStringLiteral("CARI|12|SIL|") + change(documentsFolder() + QStringLiteral("/a.txt")),
                     QStringLiteral("CARI|12|SIL|") + change(documentsFolder() + QStringLiteral("/c.txt"))}));
    DestroyForm(window);
}

TEST_F(DocumentsTest, AFailedDeletionShowsItsErrorAndWritesNoAuditRow)
{
    folder.writeFile(QStringLiteral("BELGELER/FCARI/12/a.txt"), "x");
    TFStdBelge* window = openDocuments();
    window->SLV->SelectFiles({QStringLiteral("a.txt")});
    // Gone behind the window's back: the deletion fails.
    QFile::remove(documentsFolder() + QStringLiteral("/a.txt"));
    uiDouble.answerYes();
    window->BBSil->click();
    EXPECT_EQ(uiDouble.messageTexts().size(), 1);
    EXPECT_TRUE(logRows().isEmpty());
    DestroyForm(window);
}

TEST_F(DocumentsTest, AddingCopiesTheFileAndLogsIt)
{
    const QString outside = folder.writeFile(QStringLiteral("gelen/fatura.pdf"), "pdf content");
    TFStdBelge* window = openDocuments();
    uiDouble.answerFile(outside);
    window->BBEkle->click();
    const QString copy = documentsFolder() + QStringLiteral("/fatura.pdf");
    EXPECT_EQ(folder.readFile(QStringLiteral("BELGELER/FCARI/12/fatura.pdf")), QByteArray("pdf content"));
    EXPECT_EQ(logRows(), QStringList{QStringLiteral("CARI|12|EKLE|") + change(copy)});
    EXPECT_EQ(uiDouble.asked().first().caption, QStringLiteral("Dosyayı Seçiniz"));
    EXPECT_TRUE(uiDouble.asked().first().detail.contains(
        QStringLiteral("Word Belge (*.doc*);;Excel Belge (*.xls*)")));

    // The folder's own file: nothing is copied, it stays intact.
    uiDouble.answerFile(copy);
    window->BBEkle->click();
    EXPECT_EQ(folder.readFile(QStringLiteral("BELGELER/FCARI/12/fatura.pdf")), QByteArray("pdf content"));

    // A document of the same name is replaced only after a yes.
    folder.writeFile(QStringLiteral("gelen/fatura.pdf"), "new content");
    uiDouble.answerFile(outside).answerNo();
    window->BBEkle->click();
    EXPECT_EQ(folder.readFile(QStringLiteral("BELGELER/FCARI/12/fatura.pdf")), QByteArray("pdf content"));
    uiDouble.answerFile(outside).answerYes();
    window->BBEkle->click();
    EXPECT_EQ(folder.readFile(QStringLiteral("BELGELER/FCARI/12/fatura.pdf")), QByteArray("new content"));
    EXPECT_EQ(logRows().size(), 2);
    DestroyForm(window);
}

TEST_F(DocumentsTest, AFailedCopyShowsItsErrorAndWritesNoAuditRow)
{
    TFStdBelge* window = openDocuments();
    uiDouble.answerFile(folder.filePath(QStringLiteral("yok.pdf")));
    QTest::mouseClick(window->BBEkle, Qt::LeftButton);
    EXPECT_EQ(uiDouble.messageTexts().size(), 1);
    EXPECT_TRUE(logRows().isEmpty());
    DestroyForm(window);
}

TEST_F(DocumentsTest, TheQrCodeReadsAsTheFolderPath)
{
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbarimg.isEmpty()) GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    TFStdBelge* window = openDocuments();
    const QString image = folder.filePath(QStringLiteral("qr.png"));
    ASSERT_TRUE(window->QrCode->pixmap().save(image));
    QProcess zbar;
    zbar.start(zbarimg, {QStringLiteral("--quiet"), QStringLiteral("--raw"), image});
    ASSERT_TRUE(zbar.waitForFinished(20000));
    EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), documentsFolder() + u'/');
    DestroyForm(window);
}

TEST_F(DocumentsTest, TheOlderWindowDeletesOnlyItsOwnCopy)
{
    const QString outside = folder.writeFile(QStringLiteral("gelen/sozlesme.txt"), "original");
    auto* window = CreateForm<TFBelge>();
    window->HedefDizin = documentsFolder();
    window->show();
    uiDouble.answerFile(outside);
    window->BBEkle->click();
    EXPECT_EQ(window->SLV->FileNames(), QStringList{QStringLiteral("sozlesme.txt")});
    window->BBSil->click();
    EXPECT_TRUE(window->SLV->FileNames().isEmpty());
    EXPECT_EQ(folder.readFile(QStringLiteral("gelen/sozlesme.txt")), QByteArray("original"));

    // The original chosen from inside the folder is never deleted by its path outside.
    folder.writeFile(QStringLiteral("BELGELER/FCARI/12/icerde.txt"), "kalir");
    window->BBSil->click();
    EXPECT_EQ(window->SLV->FileNames(), QStringList{QStringLiteral("icerde.txt")});
    DestroyForm(window);
}

// Opened without a folder (no record chose one), both windows show without
// a warning, list nothing and refuse to add a file.
TEST_F(DocumentsTest, WithoutAFolderTheWindowsListNothingAndRefuseToAdd)
{
    const QString outside = folder.writeFile(QStringLiteral("gelen/sozlesme.txt"), "original");
    const std::function<TFSimple*()> windows[] = {[] { return CreateForm<TFBelge>(); },
                                                  [] { return CreateForm<TFStdBelge>(); }};
    for (const auto& create : windows) {
        TFSimple* window = create();
        SCOPED_TRACE(window->metaObject()->className());
        uiDouble.clearRecord();
        {
            testsupport::QtWarningTrap trap;
            window->show();
            EXPECT_EQ(trap.warnings(), QStringList());
        }
        auto* list = window->findChild<TShellListView*>(QStringLiteral("SLV"));
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->FileNames().isEmpty());
        uiDouble.answerFile(outside);
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("BBEkle")), Qt::LeftButton);
        EXPECT_EQ(uiDouble.messageTexts().size(), 1);
        EXPECT_TRUE(list->FileNames().isEmpty());
        DestroyForm(window);
    }
    EXPECT_TRUE(logRows().isEmpty());
}

// A document named like a link of the folder is refused whatever the link
// points to; the file behind it stays as it was. A hard link is replaced as
// a name of the folder, its other name keeps its content.
TEST_F(DocumentsTest, AddingNeverWritesThroughALinkOfTheFolder)
{
    struct Case
    {
        const char* name;
        const char* linked; // relative to the program folder
        bool linkedExists;
        bool symbolic;
    };
    const Case cases[] = {
        {"link to a file outside", "disari/bag.txt", true, true},
        {"link to a missing file outside", "disari/yok.txt", false, true},
        {"link to a document of the folder", "BELGELER/FCARI/12/diger.txt", true, true},
        {"hard link to a file outside", "disari/sert.txt", true, false},
    };
    const QString source = folder.writeFile(QStringLiteral("gelen/bag.txt"), "new content");
    const QString document = documentsFolder() + QStringLiteral("/bag.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(documentsFolder()).removeRecursively();
        QDir(folder.filePath(QStringLiteral("disari"))).removeRecursively();
        QDir().mkpath(documentsFolder());
        QDir().mkpath(folder.filePath(QStringLiteral("disari")));
        const QString linked = folder.filePath(QLatin1String(c.linked));
        if (c.linkedExists) folder.writeFile(QLatin1String(c.linked), "old content");
        if (c.symbolic) {
            ASSERT_TRUE(QFile::link(linked, document));
        } else {
            ASSERT_EQ(::link(QFile::encodeName(linked).constData(), QFile::encodeName(document).constData()),
                      0);
        }
        TFStdBelge* window = openDocuments();
        uiDouble.clearRecord();
        uiDouble.answerFile(source);
        if (!c.symbolic) uiDouble.answerYes(); // the replacement question
        QTest::mouseClick(window->BBEkle, Qt::LeftButton);
        EXPECT_EQ(uiDouble.pendingAnswers(), 0);
        EXPECT_EQ(QFileInfo::exists(linked), c.linkedExists);
        if (c.linkedExists) {
            EXPECT_EQ(folder.readFile(QLatin1String(c.linked)), QByteArray("old content"));
        }
        EXPECT_EQ(QFileInfo(document).isSymLink(), c.symbolic);
        // A refusal is one error message; a replacement one audit row.
        EXPECT_EQ(uiDouble.messageTexts().size(), c.symbolic ? 1 : 0);
        EXPECT_EQ(logRows().size(), c.symbolic ? 0 : 1);
        if (!c.symbolic) {
            EXPECT_EQ(folder.readFile(QStringLiteral("BELGELER/FCARI/12/bag.txt")), "new content");
        }
        FSDM->DB->execute(QStringLiteral("DELETE FROM LOG"));
        DestroyForm(window);
    }
}
