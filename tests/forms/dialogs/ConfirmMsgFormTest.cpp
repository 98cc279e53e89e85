#include "forms/dialogs/ConfirmMsgForm.h"
#include "forms/dialogs/ConfirmMsgServices.h"

#include "core/messages/Translate.h"
#include "core/state/ProgramGlobals.h"
#include "platform/stop/SilentAbort.h"
#include "platform/text/DelphiFormat.h"
#include "support/CaptionCheck.h"
#include "support/ModalDriver.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <gtest/gtest.h>

using testsupport::clickOnNextModal;
using testsupport::flushDeferredDeletes;
using testsupport::onNextModal;

namespace {

// What the dialog looked like when it was answered.
struct Seen
{
    QString caption;
    QString label;
    QSize size;
    QStringList visibleButtons;
    QStringList visibleExtras; // pictures and red edges
    int verticalScrollRange = 0;
};

// Records the next message dialog, then clicks its button ButtonName.
void answerNextDialog(Seen& seen, const QString& buttonName)
{
    onNextModal([&seen, buttonName](QWidget* modal) {
        seen = Seen();
        auto* form = qobject_cast<TFConfirmMsgForm*>(modal);
        ASSERT_NE(form, nullptr);
        seen.caption = form->windowTitle();
        seen.label = form->lblmsg->text();
        seen.size = form->grab().size();
        for (QPushButton* b : {form->BtnPost, form->btnNo, form->btnCancel})
            if (b->isVisible()) seen.visibleButtons << b->text();
        for (QWidget* w : {static_cast<QWidget*>(form->Image1), static_cast<QWidget*>(form->Image2),
                           static_cast<QWidget*>(form->Image3), static_cast<QWidget*>(form->Image4),
                           form->pTop, form->pBottom, form->pLeft, form->pRight})
            if (w->isVisible()) seen.visibleExtras << w->objectName();
        seen.verticalScrollRange = form->cxScrollBox2->verticalScrollBar()->maximum();
        form->findChild<QPushButton*>(buttonName)->click();
    });
}

int openMessageForms()
{
    flushDeferredDeletes();
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        count += qobject_cast<TFConfirmMsgForm*>(w) != nullptr;
    return count;
}

QRect screen()
{
    return QGuiApplication::primaryScreen()->geometry();
}

// A dictionary of message translations, installed while it lives.
struct Dictionary
{
    explicit Dictionary(QHash<QString, QString> entries)
    {
        table() = std::move(entries);
        MultiLanguage = true;
        SetTranslateTextFunction([](const QString& text, bool isMessage) -> QString {
            return isMessage ? table().value(text, text) : text;
        });
    }
    ~Dictionary()
    {
        SetTranslateTextFunction(nullptr);
        MultiLanguage = false;
    }
    static QHash<QString, QString>& table()
    {
        static QHash<QString, QString> t;
        return t;
    }
};

} // namespace

TEST(ConfirmMsgForm, ConfirmAnswersThroughItsRealButtons)
{
    Seen seen;
    answerNextDialog(seen, QStringLiteral("BtnPost"));
    EXPECT_TRUE(TFConfirmMsgForm::Confirm(QStringLiteral("Kayıt silinsin mi?")));
    EXPECT_EQ(seen.visibleButtons, (QStringList{"&Evet", "&Hayır"}));
    EXPECT_EQ(seen.visibleExtras, QStringList{"Image1"});
    EXPECT_EQ(seen.caption, QStringLiteral("HOTEL Message"));
    EXPECT_EQ(seen.label, QStringLiteral("Kayıt silinsin mi?"));

    answerNextDialog(seen, QStringLiteral("btnNo"));
    EXPECT_FALSE(TFConfirmMsgForm::Confirm(QStringLiteral("Kayıt %d silinsin mi?"), QVariantList{42}));
    EXPECT_EQ(seen.label, QStringLiteral("Kayıt 42 silinsin mi?"));
    EXPECT_EQ(openMessageForms(), 0);
}

TEST(ConfirmMsgForm, CancelOfTheThreeButtonQuestionStopsTheCaller)
{
    Seen seen;
    answerNextDialog(seen, QStringLiteral("btnCancel"));
    EXPECT_THROW(TFConfirmMsgForm::Confirm(QStringLiteral("Kaydedilsin mi?"), true), stop::SilentAbort);
    EXPECT_EQ(seen.visibleButtons, (QStringList{"&Evet", "&Hayır", "&Vazgeç"}));

    answerNextDialog(seen, QStringLiteral("btnNo"));
    EXPECT_FALSE(TFConfirmMsgForm::Confirm(QStringLiteral("Kaydedilsin mi?"), true));
    answerNextDialog(seen, QStringLiteral("BtnPost"));
    EXPECT_TRUE(TFConfirmMsgForm::Confirm(QStringLiteral("Kaydedilsin mi?"), false));
    EXPECT_EQ(seen.visibleButtons, (QStringList{"&Evet", "&Hayır"}));
}

TEST(ConfirmMsgForm, EveryQuestionOfTheUiServicesIsThisDialogWithItsTurkishButtons)
{
    TConfirmMsgServices services(ui::uiServices());
    Seen seen;
    answerNextDialog(seen, QStringLiteral("btnCancel"));
    EXPECT_EQ(services.ask(QStringLiteral("Bu şirket seçilsin mi?"), true), ui::Answer::Cancel);
    EXPECT_EQ(seen.visibleButtons, (QStringList{"&Evet", "&Hayır", "&Vazgeç"}));
    EXPECT_EQ(seen.label, QStringLiteral("Bu şirket seçilsin mi?"));

    answerNextDialog(seen, QStringLiteral("BtnPost"));
    EXPECT_EQ(services.ask(QStringLiteral("Kaydedilsin mi?")), ui::Answer::Yes);
    EXPECT_EQ(seen.visibleButtons, (QStringList{"&Evet", "&Hayır"}));
    EXPECT_EQ(openMessageForms(), 0);
}

TEST(ConfirmMsgForm, MessagesShowOneOkButtonAndTheirPicture)
{
    struct Case
    {
        const char* name;
        std::function<void()> show;
        QStringList extras;
    };
    const QString msg = QStringLiteral("Bitti");
    const Case cases[] = {
        {"information", [&] { TFConfirmMsgForm::ShowMsg(msg); }, {"Image2"}},
        {"warning", [&] { TFConfirmMsgForm::ShowWarning(msg); }, {"Image4"}},
        {"error",
         [&] { TFConfirmMsgForm::ShowError(msg); },
         {"Image3", "pTop", "pBottom", "pLeft", "pRight"}},
        {"formatted error", [&] { TFConfirmMsgForm::ShowError(QStringLiteral("%s"), {msg}); }, {"Image3"}},
    };
    for (const Case& c : cases) {
        Seen seen;
        answerNextDialog(seen, QStringLiteral("BtnPost"));
        try {
            c.show();
        } catch (const stop::SilentAbort&) {
        }
        EXPECT_EQ(seen.visibleButtons, QStringList{"&Tamam"}) << c.name;
        EXPECT_EQ(seen.visibleExtras, c.extras) << c.name;
        EXPECT_EQ(seen.label, msg) << c.name;
    }
}

TEST(ConfirmMsgForm, PicturesKeepTheirProportionsAndEveryCaptionShowsWhole)
{
    const QString longLine = QString(QStringLiteral("Bağlantı kurulamadı. ")).repeated(8);
    for (const QString& msg : {QStringLiteral("Bitti"), longLine}) {
        QStringList clipped{QStringLiteral("not seen")};
        QSize picture, box;
        onNextModal([&](QWidget* modal) {
            auto* form = qobject_cast<TFConfirmMsgForm*>(modal);
            ASSERT_NE(form, nullptr);
            clipped = testsupport::clippedCaptions(form);
            picture = form->Image3->pixmap().size();
            box = form->Image3->size();
            form->BtnPost->click();
        });
        EXPECT_THROW(TFConfirmMsgForm::ShowError(msg), stop::SilentAbort);
        EXPECT_EQ(clipped, QStringList()) << msg.size();
        EXPECT_EQ(picture.width(), picture.height()) << msg.size();
        EXPECT_TRUE(picture.width() == box.width() || picture.height() == box.height()) << msg.size();
        EXPECT_LE(picture.width(), box.width());
        EXPECT_LE(picture.height(), box.height());
    }
}

TEST(ConfirmMsgForm, ShowErrorNeverReturnsToItsCaller)
{
    Seen seen;
    answerNextDialog(seen, QStringLiteral("BtnPost"));
    bool returned = false;
    EXPECT_THROW(
        {
            TFConfirmMsgForm::ShowError(QStringLiteral("Program Akışı Durduruldu"));
            returned = true;
        },
        stop::SilentAbort);
    EXPECT_FALSE(returned);
    EXPECT_EQ(seen.label, QStringLiteral("Program Akışı Durduruldu"));
}

TEST(ConfirmMsgForm, GrowsWithItsTextUpToTheScreen)
{
    Seen shortText, longLine, manyLines;
    answerNextDialog(shortText, QStringLiteral("BtnPost"));
    TFConfirmMsgForm::ShowMsg(QStringLiteral("Tamam."));
    answerNextDialog(longLine, QStringLiteral("BtnPost"));
    TFConfirmMsgForm::ShowMsg(QString(60, QLatin1Char('W')));
    answerNextDialog(manyLines, QStringLiteral("BtnPost"));
    QStringList lines;
    for (int i = 0; i < 80; ++i)
        lines << QStringLiteral("Satır %1").arg(i);
    TFConfirmMsgForm::ShowMsg(lines.join(QLatin1Char('\n')));

    const int lineHeight = QFontMetrics(TFConfirmMsgForm().font()).height();
    EXPECT_EQ(shortText.size, QSize(424, 120 + lineHeight + 2));
    EXPECT_GT(longLine.size.width(), 450);
    EXPECT_LE(longLine.size.width(), screen().width() - 100);
    EXPECT_EQ(longLine.size.height(), shortText.size.height());
    EXPECT_EQ(manyLines.size.height(), screen().height());
    EXPECT_GT(manyLines.verticalScrollRange, 0);
    EXPECT_EQ(shortText.verticalScrollRange, 0);
}

TEST(ConfirmMsgForm, ALineWiderThanTheScreenGivesTheScreenWidthLess100)
{
    Seen seen;
    answerNextDialog(seen, QStringLiteral("BtnPost"));
    TFConfirmMsgForm::ShowMsg(QString(400, QLatin1Char('W')));
    EXPECT_EQ(seen.size.width(), screen().width() - 100);
}

TEST(ConfirmMsgForm, CopiesItsTextToTheClipboard)
{
    onNextModal([](QWidget* modal) {
        auto* form = qobject_cast<TFConfirmMsgForm*>(modal);
        form->BitBtn1->click();
        form->BtnPost->click();
    });
    TFConfirmMsgForm::ShowMsg(QStringLiteral("Kopyalanacak metin"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Kopyalanacak metin"));
}

TEST(ConfirmMsgForm, MultiLanguageShowsTheTranslationAndEnglishButtons)
{
    Dictionary dictionary({{"KAYIT BULUNAMADI", "Record not found"},
                           {"%D KAYIT SILINDI", "%d records deleted"},
                           {"%S BULUNAMADI", "Not found: %d %d"}}); // placeholders that do not fit
    Seen seen;
    answerNextDialog(seen, QStringLiteral("BtnPost"));
    TFConfirmMsgForm::ShowMsg(QStringLiteral("Kayıt bulunamadı"));
    EXPECT_EQ(seen.label, QStringLiteral("Record not found"));
    EXPECT_EQ(seen.visibleButtons, QStringList{"&OK"});

    answerNextDialog(seen, QStringLiteral("BtnPost"));
    TFConfirmMsgForm::ShowMsg(QStringLiteral("%d kayıt silindi"), {3});
    EXPECT_EQ(seen.label, QStringLiteral("3 records deleted"));

    answerNextDialog(seen, QStringLiteral("BtnPost"));
    TFConfirmMsgForm::ShowMsg(QStringLiteral("%s bulunamadı"), {QStringLiteral("Oda")});
    EXPECT_EQ(seen.label, QStringLiteral("Oda bulunamadı")); // the source text, formatted

    answerNextDialog(seen, QStringLiteral("BtnPost"));
    TFConfirmMsgForm::ShowMsg(QStringLiteral("Sözlükte yok"));
    EXPECT_EQ(seen.label, QStringLiteral("Sözlükte yok")); // as passed, not upper-cased

    answerNextDialog(seen, QStringLiteral("btnNo"));
    EXPECT_FALSE(TFConfirmMsgForm::Confirm(QStringLiteral("Sözlükte yok")));
    EXPECT_EQ(seen.visibleButtons, (QStringList{"&Yes", "&No"}));
}

TEST(ConfirmMsgForm, AFormatMismatchOfTheMessageThrowsBeforeAnyWindowShows)
{
    EXPECT_THROW(TFConfirmMsgForm::ShowMsg(QStringLiteral("%d kayıt"), {QStringLiteral("x")}),
                 text::FormatError);
    EXPECT_EQ(openMessageForms(), 0);
}
