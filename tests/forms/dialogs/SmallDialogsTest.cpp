#include "RouterFixture.h"

#include "core/FtpHook.h"
#include "core/data/SDM.h"
#include "core/data/SQLHelpers.h"
#include "core/helpers/Accounting.h"
#include "core/state/ProgramGlobals.h"
#include "core/windows/InputDialogs.h"
#include "forms/FormsRegistration.h"
#include "forms/base/FormFactory.h"
#include "forms/dialogs/BilgiSor.h"
#include "forms/dialogs/LCTuru.h"
#include "forms/dialogs/RPFSec.h"
#include "forms/dialogs/RSor.h"
#include "forms/dialogs/RakamGir.h"
#include "forms/dialogs/YTLCevir.h"
#include "platform/ui/RadioGroup.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using testsupport::onNextModal;

namespace {

// The FTP routines, recording their calls.
struct FtpCalls
{
    QStringList downloads;
    QStringList uploads;
    void install()
    {
        TFtpRoutines routines;
        routines.FtpDosyalariIndir = [this](const QString& files, const QString&) {
            downloads << files;
            return true;
        };
        routines.FtpDosyalariYukle = [this](const QString& files, const QString&) {
            uploads << files;
            return true;
        };
        SetFtpRoutines(routines);
    }
};

// Shows a dialog of class T modally, runs Action on it and gives the modal result.
template <class T> int runModal(std::function<void(T*)> action)
{
    T* dialog = CreateForm<T>();
    onNextModal([action](QWidget* modal) {
        auto* form = qobject_cast<T*>(modal);
        ASSERT_NE(form, nullptr);
        action(form);
    });
    const int result = dialog->ShowModal();
    DestroyForm(dialog);
    testsupport::flushDeferredDeletes();
    return result;
}

class SmallDialogsTest : public RouterFixture
{
protected:
    void SetUp() override
    {
        RouterFixture::SetUp();
        RegisterFormsLayer();
        // The first registration puts the message dialog over the double.
        ui::setUiServices(&uiDouble);
        CreateTableIfMissing(*FindFrameworkTable(TFrameworkTableSet::Std, QStringLiteral("DOVIZISL")),
                             FSDM->DB);
        CurrentReportName = QStringLiteral("Folio.fr3");
    }
    void TearDown() override
    {
        SetFtpRoutines({});
        RouterFixture::TearDown();
    }
    void setUploadCode(const QString& code)
    {
        folder.writeFile(
            QStringLiteral("Installation.Ini"),
            (QStringLiteral("[Upload]\r\nAccess Code=") + code + QStringLiteral("\r\n")).toUtf8());
    }
};

} // namespace

TEST_F(SmallDialogsTest, OutputQuestionResultsOfItsButtons)
{
    const std::pair<const char*, int> cases[] = {
        {"BtnEkran", 11}, {"BtnVazgec", 12}, {"BtnDizayn", 13}, {"BtnYazdir", 14}, {"BtnMail", 15},
    };
    for (const auto& [button, expected] : cases) {
        QString hint;
        const int result = runModal<TFRSor>([&hint, button = button](TFRSor* dialog) {
            hint = dialog->BtnDizayn->toolTip();
            dialog->findChild<QPushButton*>(QLatin1String(button))->click();
        });
        EXPECT_EQ(result, expected) << button;
        EXPECT_EQ(hint, QStringLiteral("Folio.fr3"));
    }
    EXPECT_EQ(runModal<TFRSor>([](TFRSor* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }), 12);
}

TEST_F(SmallDialogsTest, UploadNeedsTheConfiguredAccessCode)
{
    FtpCalls ftp;
    ftp.install();
    struct Case
    {
        const char* name;
        QString configured;
        QString answer;
        bool uploads;
    };
    const Case cases[] = {
        {"wrong code", QStringLiteral("4711"), QStringLiteral("1234"), false},
        {"no code configured, empty answer", QString(), QString(), false},
        {"right code", QStringLiteral("4711"), QStringLiteral("4711"), true},
    };
    for (const Case& c : cases) {
        setUploadCode(c.configured);
        uiDouble.answerText(c.answer);
        ftp.uploads.clear();
        runModal<TFRSor>([](TFRSor* dialog) {
            dialog->BtnUpload->click();
            dialog->BtnVazgec->click();
        });
        EXPECT_EQ(ftp.uploads, c.uploads ? QStringList{QStringLiteral("FR3\\Folio.fr3")} : QStringList())
            << c.name;
        EXPECT_TRUE(uiDouble.messageTexts().isEmpty()) << c.name;
        ASSERT_FALSE(uiDouble.asked().isEmpty());
        EXPECT_EQ(uiDouble.asked().last().kind, testsupport::UiInteraction::Kind::InputPassword);
        uiDouble.clearRecord();
    }
}

TEST_F(SmallDialogsTest, FtpDownloadAfterTheSystemPasswordAndAClearErrorWithoutTheService)
{
    FtpCalls ftp;
    ftp.install();
    auto enterPassword = [] {
        onNextModal(
            [](QWidget* modal) { modal->findChild<QPushButton*>(QStringLiteral("BtnPost"))->click(); });
    };
    runModal<TFRSor>([&enterPassword](TFRSor* dialog) {
        enterPassword();
        dialog->BtnFtp->click();
        dialog->BtnVazgec->click();
    });
    EXPECT_EQ(ftp.downloads, QStringList{QStringLiteral("FR3\\Folio.fr3")});

    SetFtpRoutines({});
    runModal<TFRSor>([&enterPassword](TFRSor* dialog) {
        enterPassword();
        QTest::mouseClick(dialog->BtnFtp, Qt::LeftButton);
        dialog->BtnVazgec->click();
    });
    ASSERT_EQ(uiDouble.messageTexts().size(), 1);
    EXPECT_TRUE(uiDouble.messageTexts().first().contains(QStringLiteral("FtpDosyalariIndir")));
}

TEST_F(SmallDialogsTest, AskTextThroughTheTextQuestion)
{
    QString groupCaption;
    onNextModal([&groupCaption](QWidget* modal) {
        auto* dialog = qobject_cast<TFBilgiSor*>(modal);
        ASSERT_NE(dialog, nullptr);
        groupCaption = dialog->GBBaslik->title();
        // An empty text is refused and the dialog stays open.
        QTest::mouseClick(dialog->BtnOnayla, Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible());
        dialog->TEdit->setText(QStringLiteral("KORVANA2"));
        dialog->BtnOnayla->click();
    });
    EXPECT_EQ(AskText(QStringLiteral("Veritabanı Adı")), QStringLiteral("KORVANA2"));
    EXPECT_EQ(groupCaption, QStringLiteral("Veritabanı Adı"));
    EXPECT_EQ(uiDouble.messageTexts(), QStringList{QStringLiteral("Lütfen Veritabanı Adını Giriniz.")});

    onNextModal([](QWidget* modal) {
        modal->findChild<QLineEdit*>(QStringLiteral("TEdit"))->setText(QStringLiteral("X"));
        modal->findChild<QPushButton*>(QStringLiteral("BtnVazgec"))->click();
    });
    EXPECT_EQ(AskText(QStringLiteral("Veritabanı Adı")), QString());
}

TEST_F(SmallDialogsTest, NumberPadAmounts)
{
    struct Case
    {
        const char* name;
        QStringList keys;
        const char* close;
        double expected;
    };
    const Case cases[] = {
        {"digits and one comma", {"1", "2", ",", ",", "5"}, "BtnDevam", 12.5},
        {"CE empties", {"9", "CE", "4"}, "BtnDevam", 4},
        {"cancel", {"7"}, "BtnCik", 0},
    };
    for (const Case& c : cases) {
        QString shown;
        onNextModal([&c, &shown](QWidget* modal) {
            auto* pad = qobject_cast<TFRakamGir*>(modal);
            ASSERT_NE(pad, nullptr);
            for (const QString& key : c.keys) {
                for (QPushButton* button : pad->findChildren<QPushButton*>())
                    if (button->text() == key) button->click();
            }
            shown = pad->edtTutar->text();
            pad->findChild<QPushButton*>(QLatin1String(c.close))->click();
        });
        EXPECT_DOUBLE_EQ(GirilenRakamiGetir(QString()), c.expected) << c.name;
        if (QLatin1String(c.name) == QLatin1String("digits and one comma")) {
            EXPECT_EQ(shown, QStringLiteral("12,5"));
        }
    }
}

// From the keyboard the amount takes the number keys and the comma (the
// keypad's point too); Backspace empties it and Enter continues.
TEST_F(SmallDialogsTest, NumberPadTakesTheNumberKeysAndEnter)
{
    const struct
    {
        const char* typed;
        bool backspaceAfterFirst;
        double expected;
    } cases[] = {{"12,,5", false, 12.5}, {"9.25", false, 9.25}, {"94", true, 4}};
    for (const auto& c : cases) {
        QString shown;
        onNextModal([&c, &shown](QWidget* modal) {
            auto* pad = qobject_cast<TFRakamGir*>(modal);
            ASSERT_NE(pad, nullptr);
            const QString typed = QString::fromLatin1(c.typed);
            QTest::keyClicks(pad->edtTutar, typed.left(1));
            if (c.backspaceAfterFirst) QTest::keyClick(pad->edtTutar, Qt::Key_Backspace);
            QTest::keyClicks(pad->edtTutar, typed.mid(1));
            shown = pad->edtTutar->text();
            QTest::keyClick(pad->edtTutar, Qt::Key_Return);
        });
        EXPECT_DOUBLE_EQ(GirilenRakamiGetir(QString()), c.expected)
            << c.typed << " shown as " << shown.toStdString();
    }
}

TEST_F(SmallDialogsTest, OutputTypeShowsTheEarlierChoiceAndStoresTheNewOne)
{
    ListOutputType = 3;
    int shown = -2;
    EXPECT_EQ(runModal<TFLCTuru>([&shown](TFLCTuru* dialog) {
                  shown = dialog->RGCiktiTuru->itemIndex();
                  dialog->RGCiktiTuru->setItemIndex(1);
                  dialog->BtnRaporla->click();
              }),
              mrOk);
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(ListOutputType, 1);

    EXPECT_EQ(runModal<TFLCTuru>([&shown](TFLCTuru* dialog) {
                  shown = dialog->RGCiktiTuru->itemIndex();
                  dialog->RGCiktiTuru->setItemIndex(4);
                  dialog->BtnKapat->click();
              }),
              mrCancel);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(ListOutputType, 1);

    ListOutputType = 8; // the setting allows values without an item
    runModal<TFLCTuru>([&shown](TFLCTuru* dialog) {
        shown = dialog->RGCiktiTuru->itemIndex();
        dialog->BtnKapat->click();
    });
    EXPECT_EQ(shown, -1);
}

TEST_F(SmallDialogsTest, LayoutChoiceResults)
{
    EXPECT_EQ(runModal<TFRPFSec>([](TFRPFSec* d) { d->BtnPost->click(); }), 11);
    EXPECT_EQ(runModal<TFRPFSec>([](TFRPFSec* d) { d->BtnVazgec->click(); }), 10);
    EXPECT_EQ(runModal<TFRPFSec>([](TFRPFSec* d) { QTest::keyClick(d->LB, Qt::Key_Escape); }), 10);
    EXPECT_EQ(runModal<TFRPFSec>([](TFRPFSec* d) {
                  d->LB->addItem(QStringLiteral("FOLIO"));
                  QTest::keyClick(d->LB, Qt::Key_Return);
              }),
              11);
}

TEST_F(SmallDialogsTest, LiraConversionOnTheScratchRow)
{
    struct Case
    {
        const char* name;
        const char* from; // the edit typed into
        QString typed;
        QString oldLira;
        QString newLira;
    };
    const Case cases[] = {
        {"rounds up above 4999", "ETL", QStringLiteral("12345678"), QStringLiteral("12345678"),
         QStringLiteral("12,35")},
        {"keeps 4999 down", "ETL", QStringLiteral("12344999"), QStringLiteral("12344999"),
         QStringLiteral("12,34")},
        {"beyond 32 bits", "ETL", QStringLiteral("9876543210987"), QStringLiteral("9876543210987"),
         QStringLiteral("9876543,21")},
        {"new to old", "EYTL", QStringLiteral("2,5"), QStringLiteral("2500000"), QStringLiteral("2,50")},
    };
    for (const Case& c : cases) {
        QStringList shown;
        int scratchRowsWhileOpen = -1;
        runModal<TFYTLCevir>([&](TFYTLCevir* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(c.from));
            edit->setFocus();
            edit->setText(c.typed);
            dialog->BtnCevir->click();
            shown << dialog->ETL->text() << dialog->EYTL->text();
            scratchRowsWhileOpen =
                SQLLookupInteger(QStringLiteral("SELECT COUNT(*) FROM DOVIZISL WHERE KODU='XXX'"));
            dialog->BtnKapat->click();
        });
        EXPECT_EQ(shown, (QStringList{c.oldLira, c.newLira})) << c.name;
        EXPECT_EQ(scratchRowsWhileOpen, 1) << c.name;
        EXPECT_EQ(SQLLookupInteger(QStringLiteral("SELECT COUNT(*) FROM DOVIZISL")), 0) << c.name;
    }
}

// Amounts the conversion cannot hold exactly are refused with a message and
// change nothing; the largest it holds still converts.
TEST_F(SmallDialogsTest, LiraConversionRefusesAmountsBeyondItsRange)
{
    struct Case
    {
        const char* name;
        const char* from;
        QString typed;
        QString oldLira; // empty: refused
        QString newLira;
    };
    const Case cases[] = {
        {"twenty nines", "ETL", QStringLiteral("99999999999999999999"), {}, {}},
        {"just beyond", "ETL", QStringLiteral("1000000000000000"), {}, {}},
        {"negative", "ETL", QStringLiteral("-99999999999999999999"), {}, {}},
        {"exponent", "ETL", QStringLiteral("1e300"), {}, {}},
        {"largest", "ETL", QStringLiteral("999999999999999"), QStringLiteral("999999999999999"),
         QStringLiteral("1000000000,00")},
        {"new lira beyond", "EYTL", QStringLiteral("99999999999999"), {}, {}},
        {"largest new lira", "EYTL", QStringLiteral("999999999,99"), QStringLiteral("999999999990000"),
         QStringLiteral("999999999,99")},
    };
    for (const Case& c : cases) {
        uiDouble.clearRecord();
        QString shownNewLira;
        QString shownOldLira;
        runModal<TFYTLCevir>([&](TFYTLCevir* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(c.from));
            edit->setFocus();
            edit->setText(c.typed);
            QTest::mouseClick(dialog->BtnCevir, Qt::LeftButton);
            shownOldLira = dialog->ETL->text();
            shownNewLira = dialog->EYTL->text();
            dialog->BtnKapat->click();
        });
        if (c.oldLira.isEmpty()) {
            EXPECT_EQ(uiDouble.messageTexts().size(), 1) << c.name;
            // The other edit keeps the scratch row's empty amount.
            EXPECT_EQ(QLatin1String(c.from) == u"ETL" ? shownNewLira : shownOldLira,
                      QLatin1String(c.from) == u"ETL" ? QStringLiteral("0,00") : QStringLiteral("0"))
                << c.name;
        } else {
            EXPECT_TRUE(uiDouble.messageTexts().isEmpty()) << c.name;
            EXPECT_EQ(shownOldLira, c.oldLira) << c.name;
            EXPECT_EQ(shownNewLira, c.newLira) << c.name;
        }
    }
}
