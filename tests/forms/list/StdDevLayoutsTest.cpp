/*
 * Checks where a list form stores its column layout and whether it finds it again. The usual path
 * is to open the list under a user code, change the columns, save with AFormTasKaydet, close, open
 * again and compare the fields in header order. The user code is kept in the shared FSDM and must
 * be set before the form is opened, since the file paths depend on it. TnmFile2 is the layout
 * file; the file of the same name with ".ini" added lists the visible columns with their captions.
 */
#include "ListFilterFixture.h"

#include "core/data/Config.h"
#include "core/data/SDM.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "platform/grid/view/GridTableView.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>

class StdDevLayoutsTest : public ListFilterFixture
{
protected:
    void TearDown() override
    {
        // The user code sits in the shared FSDM object, so it is cleared before the base class
        // tears down and no longer affects what runs after this test.
        FSDM->User.clear();
        ListFilterFixture::TearDown();
    }
    // Opens the list as User, closing it again when Close.
    TFMusteriListe* openAs(const QString& user)
    {
        // Set before open(), because the form derives TnmFile and TnmFile2 from the user. The form
        // stays open; a test that needs a fresh one calls close() first.
        FSDM->User = user;
        return open();
    }
    // The list's fields in the order the header shows them.
    static QStringList order(TFStdDev* form)
    {
        // The header knows positions on screen, the columns know their model index, and
        // logicalIndex() joins the two. Hidden sections are counted too, so a hidden field still
        // appears in the result.
        QHeaderView* header = form->DBG->tableView()->horizontalHeader();
        QStringList fields;
        for (int visual = 0; visual < header->count(); ++visual)
            for (const grid::GridColumn* column : form->DBG->columns().all())
                if (column->index() == header->logicalIndex(visual)) fields << column->fieldName();
        return fields;
    }
    void close(TFStdDev* form)
    {
        // Deferred deletions are run at once, so the next openAs() does not meet remains of this
        // form.
        DestroyForm(form);
        testsupport::flushDeferredDeletes();
    }
    QString tnm(const QString& path) const { return ProgramFolder() + QStringLiteral("Tnm/") + path; }
};

TEST_F(StdDevLayoutsTest, EachUserKeepsHisOwnColumnOrderAndZeroSharesOneFile)
{
    const QStringList design = {"ID", "ADI", "TARIH", "TUTAR", "KOD"};
    TFMusteriListe* ali = openAs("ALI");
    EXPECT_EQ(ali->TnmFile2, tnm("ALI/FMusteriListe2.tnm"));
    EXPECT_EQ(ali->TnmFile, tnm("ALI/FMusteriListe.tnm"));
    EXPECT_EQ(order(ali), design);
    // Moving KOD to the front turns the design order into KOD, ID, ADI, TARIH, TUTAR, which is
    // what ALI must find again below.
    ali->DBG->columns().move(ali->DBG->columns().byFieldName("KOD"), 0);
    ali->AFormTasKaydet->trigger();
    close(ali);

    TFMusteriListe* veli = openAs("VELI");
    // ALI has saved by now, yet VELI still sees the design order. He then moves ID to position 4,
    // the last of five.
    EXPECT_EQ(order(veli), design);
    veli->DBG->columns().move(veli->DBG->columns().byFieldName("ID"), 4);
    veli->AFormTasKaydet->trigger();
    close(veli);

    EXPECT_EQ(order(ali = openAs("ALI")), QStringList({"KOD", "ID", "ADI", "TARIH", "TUTAR"}));
    close(ali);
    EXPECT_EQ(order(veli = openAs("VELI")), QStringList({"ADI", "TARIH", "TUTAR", "KOD", "ID"}));
    close(veli);

    // With the setting at "0" the files lie directly under Tnm. ALI gets the design order again
    // because nothing has been saved there yet, and what he saves next is what VELI opens.
    WriteConfig("Formlar", "Kolon Dizaynlari Kullaniciya Gore Degissin", "0");
    ali = openAs("ALI");
    EXPECT_EQ(ali->TnmFile2, tnm("FMusteriListe2.tnm"));
    EXPECT_EQ(order(ali), design);
    ali->DBG->columns().move(ali->DBG->columns().byFieldName("TUTAR"), 0);
    ali->AFormTasKaydet->trigger();
    close(ali);
    EXPECT_EQ(order(veli = openAs("VELI")).first(), "TUTAR");
}

TEST_F(StdDevLayoutsTest, AHostileUserCodeStaysUnderTnmAndNobodyUsesTheSharedFiles)
{
    // The codes hold separators of both kinds and parent folder steps, which would change the
    // folder if they went into the path as they are.
    for (const char* code : {"../x", "a/b", "..", "a\\..\\..\\b"}) {
        TFMusteriListe* form = openAs(QString::fromUtf8(code));
        const QFileInfo file(form->TnmFile2);
        // Compares the parent of the file's folder with Tnm, so the file must lie exactly one
        // folder below it. The path from tnm({}) ends in a slash, which makes absolutePath()
        // return Tnm itself.
        EXPECT_EQ(QFileInfo(file.absolutePath()).absolutePath(), QFileInfo(tnm({})).absolutePath()) << code;
        EXPECT_TRUE(QDir(file.absolutePath()).exists()) << code;
        close(form);
    }
    TFMusteriListe* nobody = openAs({});
    EXPECT_EQ(nobody->TnmFile2, tnm("FMusteriListe2.tnm"));
}

TEST_F(StdDevLayoutsTest, TheVisibleColumnsListFollowsTheOrderShown)
{
    TFMusteriListe* form = openAs("ALI");
    QHeaderView* header = form->DBG->tableView()->horizontalHeader();
    const int kod = form->DBG->columns().indexOf(form->DBG->columns().byFieldName("KOD"));
    // The section is moved in the header itself and not through columns().move(). moveSection()
    // takes visual positions, so the model index is translated first.
    header->moveSection(header->visualIndex(kod), 0);
    form->AFormTasKaydet->trigger();
    QStringList lines;
    ASSERT_TRUE(LoadTextLines(form->TnmFile2 + ".ini", lines));
    // A line is the field name, an equals sign and the caption, in the order shown on screen.
    EXPECT_EQ(lines, QStringList({"KOD=KOD", "ID=ID", "ADI=ADI", "TARIH=TARIH", "TUTAR=TUTAR"}));
    close(form);
}

TEST_F(StdDevLayoutsTest, ResetDeletesOnlyTheLayoutAndACorruptFileIsIgnored)
{
    TFMusteriListe* form = openAs("ALI");
    // The hidden TUTAR must be missing from the list of visible columns, and the new caption of
    // ADI must stand behind its field name.
    form->DBG->columns().byFieldName("TUTAR")->setVisible(false);
    form->DBG->columns().byFieldName("ADI")->setCaption("Adı");
    form->AFormTasKaydet->trigger();
    QStringList lines;
    ASSERT_TRUE(LoadTextLines(form->TnmFile2 + ".ini", lines));
    EXPECT_EQ(lines, QStringList({"ID=ID", "ADI=Adı", "TARIH=TARIH", "KOD=KOD"}));
    form->AKolonTasSifirla->trigger();
    EXPECT_FALSE(QFile::exists(form->TnmFile2));
    EXPECT_TRUE(QFile::exists(form->TnmFile2 + ".ini"));
    // The path is copied because the form is gone when the file is overwritten below.
    const QString layout = form->TnmFile2;
    close(form);

    QFile damaged(layout);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // A column count and a width that are no numbers and a negative index. The form must still
    // open, in the design order.
    damaged.write("[DBG]\r\nColumnCount=abc\r\n[DBG/DBGADI]\r\nIndex=-7\r\nWidth=x\r\n");
    damaged.close();
    form = openAs("ALI");
    EXPECT_EQ(order(form), QStringList({"ID", "ADI", "TARIH", "TUTAR", "KOD"}));
}

TEST_F(StdDevLayoutsTest, DeletingTheFormDesignAsksTwiceAndAsksToReopen)
{
    TFMusteriListe* form = openAs("ALI");
    form->AFormTasKaydet->trigger();
    ASSERT_EQ(FSDM->DB->query("SELECT COUNT(*) FROM FORMLAR").rows[0][0].toInt(), 1);
    // The answers are used up in order: Yes to the first question deletes the FORMLAR row, No to
    // the second keeps the layout file. The second run answers Yes to both, and then the file goes
    // as well.
    uiDouble.answerYes().answerNo();
    form->AFormSil->trigger();
    EXPECT_EQ(FSDM->DB->query("SELECT COUNT(*) FROM FORMLAR").rows[0][0].toInt(), 0);
    EXPECT_TRUE(QFile::exists(form->TnmFile2));
    EXPECT_EQ(uiDouble.messageTexts().last(), "Lütfen Formu Kapatıp Tekrar Açınız");
    uiDouble.answerYes().answerYes();
    form->AFormSil->trigger();
    EXPECT_FALSE(QFile::exists(form->TnmFile2));
}
