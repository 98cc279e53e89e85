/*
 * Checks the manual window, which keeps a picture with each topic in the RESIM column of MANUAL. A
 * picture goes from the clipboard through a button into the column as a bitmap, and the Delete key
 * clears both the column and the display. The tests read the column directly from the database, so
 * they see what was stored and not just what is shown. The last test walks the keyboard focus
 * through the window in both directions.
 */
#include "RouterFixture.h"

#include "core/data/DDSet.h"
#include "core/data/SDM.h"
#include "core/desktop/FormRouter.h"
#include "forms/base/FormFactory.h"
#include "forms/manual/Manual.h"
#include "support/TabWalk.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

namespace {

class ManualTest : public RouterFixture
{
protected:
    void SetUp() override
    {
        RouterFixture::SetUp();
        RegisterWindowClass<TFManual>(QStringLiteral("TFManual"));
    }

    TFManual* openManual()
    {
        QWidget* form = nullptr;
        OpenForm(QStringLiteral("TFManual"), form, 0, nullptr, false);
        return static_cast<TFManual*>(form);
    }

    // The stored bytes (query results carry texts), or null.
    QVariant storedPicture()
    {
        // The bytes are fetched as hexadecimal text and decoded here. SQLite's HEX gives an empty
        // text for NULL, so a null and an empty picture both come back as a null QVariant. The
        // table must hold at least one row.
        const QVariant hex = FSDM->DB->query("SELECT HEX(RESIM) FROM MANUAL").rows[0][0];
        return hex.toString().isEmpty() ? QVariant()
                                        : QVariant(QByteArray::fromHex(hex.toString().toLatin1()));
    }
};

TEST_F(ManualTest, AClipboardPictureIsStoredAsBitmapAndDeleteClearsIt)
{
    // The topic has to exist before the window opens, so the table is created here from the form's
    // own definition. The next test leaves the creation to the form.
    ASSERT_TRUE(CreateTableIfMissing(TFManual::ManualTable(), FSDM->DB));
    FSDM->DB->execute("INSERT INTO MANUAL (KONUNO,KONU,METIN) VALUES ('1.1','Giriş','Metin')");
    TFManual* manual = openManual();
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(manual->BitBtn22->text(), "Hafızadan Al");
    EXPECT_EQ(manual->DBImage1->size(), QSize(1400, 1000));
    EXPECT_EQ(manual->ScrollBox1->widget(), manual->DBImage1);

    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QApplication::clipboard()->setImage(picture);
    manual->BitBtn22->click();
    const QByteArray stored = storedPicture().toByteArray();
    // A BMP file begins with the letters BM. The format keeps colours without loss, so the pixel
    // can be compared exactly.
    EXPECT_TRUE(stored.startsWith("BM"));
    const QImage back = QImage::fromData(stored, "BMP");
    EXPECT_EQ(back.size(), QSize(40, 30));
    EXPECT_EQ(back.pixelColor(5, 5).name(), QColor(Qt::darkCyan).name());
    EXPECT_FALSE(manual->DBImage1->pixmap().isNull());

    // The release of the key is sent, without a press before it. sendEvent delivers at once, so
    // the event may live on the stack.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(manual->DBImage1, &release);
    EXPECT_TRUE(storedPicture().isNull());
    EXPECT_TRUE(manual->DBImage1->pixmap().isNull());
}

TEST_F(ManualTest, TheTableIsCreatedWhenMissingAndNothingIsPastedWithoutAPicture)
{
    TFManual* manual = openManual();
    ASSERT_NE(manual, nullptr);
    EXPECT_TRUE(TableExists(QStringLiteral("MANUAL")));
    FSDM->DB->execute("INSERT INTO MANUAL (KONUNO) VALUES ('2')");
    // The row was inserted past the open dataset, which must be closed and opened again to see it.
    manual->tDBG->close();
    manual->tDBG->open();
    QApplication::clipboard()->setText(QStringLiteral("metin"));
    manual->SatirSil();
    EXPECT_TRUE(storedPicture().isNull());
}

TEST_F(ManualTest, TabWalksEveryControlAndPassesTheHelpButton)
{
    TFManual* manual = openManual();
    ASSERT_NE(manual, nullptr);
    manual->activateWindow();
    // Tab moves the focus only in an active window, so the walk waits for the activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(manual));
    manual->SBHelp->setFocus(Qt::TabFocusReason);
    for (const bool forward : {true, false}) {
        const testsupport::TabWalk walk = testsupport::walkTab(forward);
        EXPECT_EQ(walk.stuckOn, nullptr)
            << "Tab sticks on " << testsupport::widgetNames({walk.stuckOn}).join("").toStdString();
        EXPECT_TRUE(walk.closed) << testsupport::widgetNames(walk.visited).join(' ').toStdString();
        QStringList missed;
        // The walk must return to its start without sticking, and then each tab stop of the window
        // must have been visited; the names of those missed go into the failure message.
        for (QWidget* stop : testsupport::tabStops(manual))
            if (!walk.visited.contains(stop)) missed << stop->objectName();
        EXPECT_TRUE(missed.isEmpty()) << missed.join(' ').toStdString();
    }
}

} // namespace
