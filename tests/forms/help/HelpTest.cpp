/*
 * Checks the help window: how it finds a form's two texts, shows them, and saves or discards
 * changes. openFor opens it as a user would, through the help button of a dialog whose object name
 * picks the files: the name itself for the help text, the name plus Ek for the notes. One window
 * is shared and outlives closing, so TearDown destroys it. Answers to questions are queued in
 * uiDouble before the click or key that asks.
 */
#include "core/ConfigStoreFixture.h"

#include "forms/FormsRegistration.h"
#include "forms/base/FormFactory.h"
#include "forms/base/SIMPLE.h"
#include "forms/help/Help.h"
#include "forms/help/HelpTextFile.h"
#include "platform/text/CodePages.h"
#include "support/ModalDriver.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

class HelpTest : public ConfigStoreFixture
{
protected:
    void SetUp() override
    {
        ConfigStoreFixture::SetUp();
        RegisterFormsLayer();
        ui::setUiServices(&uiDouble);
        QDir(folder.path()).mkpath(QStringLiteral("Help"));
    }
    void TearDown() override
    {
        // Closing merely hides the window, so without this the next test would find this one's
        // texts.
        if (TFHelp* help = shared()) DestroyForm(help);
        testsupport::flushDeferredDeletes();
        ConfigStoreFixture::TearDown();
    }
    QString helpFolder() const { return folder.filePath(QStringLiteral("Help")); }
    static TFHelp* shared() { return qobject_cast<TFHelp*>(FindApplicationWindow(QStringLiteral("FHelp"))); }

    // The help window opened by a dialog's help button, for a dialog named Name.
    TFHelp* openFor(const QString& name)
    {
        TFSimple* dialog = CreateForm<TFSimple>();
        // Has to be set before the click, since the help window takes the file names from it.
        dialog->setObjectName(name);
        dialog->SBHelp->click();
        // The help window stays up after its dialog is gone.
        DestroyForm(dialog);
        TFHelp* help = shared();
        EXPECT_NE(help, nullptr);
        return help;
    }
    static void typeNotes(TFHelp* help, const QString& text)
    {
        // The notes editor is on the second page, which must be current for it to take the focus
        // and the keys.
        help->PageControl1->setCurrentIndex(1);
        help->KullaniciText->setFocus();
        QTest::keyClicks(help->KullaniciText, text);
    }
};

} // namespace

TEST_F(HelpTest, AFormWithoutFilesShowsEmptyPagesAndClosingCreatesTheNotes)
{
    TFHelp* help = openFor(QStringLiteral("FPrnSetup"));
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->LDosya->text(), QStringLiteral("FPrnSetup"));
    EXPECT_TRUE(help->HelpText->toPlainText().isEmpty());
    EXPECT_TRUE(help->HelpText->isReadOnly());
    EXPECT_EQ(help->PageControl1->currentIndex(), 0);

    typeNotes(help, QStringLiteral("Yazici notu"));
    uiDouble.answerYes();
    help->BtnKapat->click();
    EXPECT_FALSE(help->isVisible());
    EXPECT_EQ(shared(), help); // kept for the next use
    EXPECT_EQ(QString::fromUtf8(folder.readFile(QStringLiteral("Help/FPrnSetupEk"))),
              QStringLiteral("Yazici notu"));
}

TEST_F(HelpTest, FilesAreFoundInAnyLetterCaseAndNamesWithAPathShowNothing)
{
    // The file name is all lower case while the form name is not, and its CR LF comes out as a
    // plain newline in the editor.
    folder.writeFile(QStringLiteral("Help/fprnsetup"), "Yardim metni\r\nikinci satir");
    // Lies beside the Help folder, exactly where ../secret would lead from inside it.
    folder.writeFile(QStringLiteral("secret"), "gizli");
    TFHelp* help = openFor(QStringLiteral("FPrnSetup"));
    EXPECT_EQ(help->HelpText->toPlainText(), QStringLiteral("Yardim metni\nikinci satir"));
    help->BtnKapat->click();

    for (const QString& name : {QStringLiteral("../secret"), QStringLiteral("..")}) {
        help = openFor(name);
        EXPECT_TRUE(help->HelpText->toPlainText().isEmpty()) << name.toStdString();
        QTest::keyClick(help, Qt::Key_Escape);
    }
}

TEST_F(HelpTest, EscapeDiscardsNotesAndNoKeepsTheWindow)
{
    TFHelp* help = openFor(QStringLiteral("FKasa"));
    typeNotes(help, QStringLiteral("not"));
    // No to the question on closing cancels the closing: window and text stay.
    uiDouble.answerNo();
    help->BtnKapat->click();
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->KullaniciText->toPlainText(), QStringLiteral("not"));

    // Escape closes without saving; no answer is queued for it.
    QTest::keyClick(help->KullaniciText, Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Help/FKasaEk"))));
}

TEST_F(HelpTest, AFailedSaveShowsItsErrorAndKeepsTheNotes)
{
    TFHelp* help = openFor(QStringLiteral("FKasa"));
    typeNotes(help, QStringLiteral("kaybolmasin"));
    // A folder in the notes file's place cannot be written, not even by root.
    QDir(helpFolder()).mkpath(QStringLiteral("FKasaEk"));
    // Yes starts the save, whose failure has to stop the closing as well.
    uiDouble.answerYes();
    help->BtnKapat->click();
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->KullaniciText->toPlainText(), QStringLiteral("kaybolmasin"));
    ASSERT_EQ(uiDouble.messageTexts().size(), 1);
    EXPECT_TRUE(uiDouble.messageTexts().first().contains(QStringLiteral("FKasaEk")));
    QTest::keyClick(help, Qt::Key_Escape);
}

TEST_F(HelpTest, SaveWritesBothFilesInTheEncodingTheyWereReadIn)
{
    const QByteArray cp1254 =
        text::encode(QStringLiteral("Şifre değişimi\r\nİkinci satır\r\n"), text::CodePage::Cp1254);
    // The two files differ in encoding and in line ends: CP1254 with CR LF here, UTF-8 with LF in
    // the notes.
    folder.writeFile(QStringLiteral("Help/FSifreD"), cp1254);
    folder.writeFile(QStringLiteral("Help/FSifreDEk"), "utf-8 not: ğüş\n");
    TFHelp* help = openFor(QStringLiteral("FSifreD"));
    EXPECT_EQ(help->HelpText->toPlainText(), QStringLiteral("Şifre değişimi\nİkinci satır\n"));

    // One yes covers both files. Nothing was edited, so the bytes must come back unchanged.
    uiDouble.answerYes();
    help->Kaydet1->trigger();
    EXPECT_EQ(folder.readFile(QStringLiteral("Help/FSifreD")), cp1254);
    EXPECT_EQ(folder.readFile(QStringLiteral("Help/FSifreDEk")), QByteArray("utf-8 not: ğüş\n"));

    // The help text is read-only until this action is triggered.
    help->Yazlabilir1->trigger();
    EXPECT_FALSE(help->HelpText->isReadOnly());
    help->HelpText->moveCursor(QTextCursor::End);
    QTest::keyClicks(help->HelpText, QStringLiteral("son"));
    uiDouble.answerYes();
    // Ctrl+S saves too and asks again, hence the second yes.
    QTest::keyClick(help->HelpText, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(folder.readFile(QStringLiteral("Help/FSifreD")),
              text::encode(QStringLiteral("Şifre değişimi\r\nİkinci satır\r\nson"), text::CodePage::Cp1254));
    QTest::keyClick(help, Qt::Key_Escape);
}

// Notes read as CP1254 that get a letter CP1254 has none for are saved as
// UTF-8, which the reader tries first: nothing comes back as "?".
TEST_F(HelpTest, NotesReadAsCp1254KeepEveryLetterTheyGet)
{
    const QByteArray cp1254 = text::encode(QStringLiteral("Şifre notu\r\n"), text::CodePage::Cp1254);
    // The emoji lies outside the basic plane and takes two UTF-16 units, the Chinese letter one.
    // Two form names keep the cases in separate files.
    const struct
    {
        const char* form;
        QString letter;
    } cases[] = {{"FSifreD", QStringLiteral("😀")}, {"FKasa", QStringLiteral("中")}};
    for (const auto& c : cases) {
        const QString notes = QStringLiteral("Help/") + QLatin1String(c.form) + QStringLiteral("Ek");
        folder.writeFile(notes, cp1254);
        TFHelp* help = openFor(QLatin1String(c.form));
        ASSERT_EQ(help->KullaniciText->toPlainText(), QStringLiteral("Şifre notu\n"));
        help->KullaniciText->setPlainText(QStringLiteral("Şifre notu\n") + c.letter);
        uiDouble.answerYes();
        help->Kaydet1->trigger();
        // The encoding changes but the CR LF line ends stay.
        EXPECT_EQ(folder.readFile(notes), (QStringLiteral("Şifre notu\r\n") + c.letter).toUtf8()) << c.form;
        // Reading with a new THelpTextFile shows that the encoding is found from the bytes, not
        // remembered.
        EXPECT_EQ(THelpTextFile(folder.filePath(notes)).Load(), QStringLiteral("Şifre notu\n") + c.letter)
            << c.form;
        QTest::keyClick(help, Qt::Key_Escape);
    }
}
