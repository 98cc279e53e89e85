// The geometry rule of the base forms: built geometry first, grown where a
// (translated) text does not fit, pictures in their own proportions.
#include "LangDictFixture.h"

#include "forms/base/FormFactory.h"
#include "forms/base/SIMPLE.h"
#include "support/CaptionCheck.h"
#include "support/KnownFont.h"
#include "support/ModalDriver.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

using testsupport::clippedCaptions;
using testsupport::flushDeferredDeletes;

// A stay dialog laid out by coordinates, as the windows are built: a caption
// label and its edit on one row, a check and a radio item on the next, a search
// button and a picture stretched to its box.
class TFKonaklama : public TFSimple
{
    Q_OBJECT

public:
    explicit TFKonaklama(QWidget* owner = nullptr) : TFSimple(owner)
    {
        setObjectName(QStringLiteral("FKonaklama"));
        setWindowTitle(QStringLiteral("Konaklama"));
        lblAdi = place(new QLabel(QStringLiteral("Adı"), Panel3), "lblAdi", QRect(8, 10, 40, 17));
        edAdi = place(new QLineEdit(Panel3), "edAdi", QRect(56, 8, 160, 21));
        cbFatura = place(new QCheckBox(QStringLiteral("Fatura"), Panel3), "cbFatura", QRect(8, 40, 90, 20));
        rbPesin = place(new QRadioButton(QStringLiteral("Peşin"), Panel3), "rbPesin", QRect(110, 40, 80, 20));
        btnAra = place(new QPushButton(QStringLiteral("&Ara"), Panel3), "btnAra", QRect(8, 70, 90, 25));
        imgLogo = place(new QLabel(Panel3), "imgLogo", QRect(8, 110, 40, 40));
        QPixmap wide(64, 32);
        wide.fill(Qt::darkBlue);
        imgLogo->setPixmap(wide);
        imgLogo->setScaledContents(true);
    }

    template <class W> static W* place(W* w, const char* name, const QRect& geometry)
    {
        w->setObjectName(QLatin1String(name));
        w->setGeometry(geometry);
        return w;
    }

    QLabel* lblAdi;
    QLineEdit* edAdi;
    QCheckBox* cbFatura;
    QRadioButton* rbPesin;
    QPushButton* btnAra;
    QLabel* imgLogo;
};

namespace {

const QList<QPair<QString, QString>> longEnglishTexts = {
    {QStringLiteral("KONAKLAMA"), QStringLiteral("Stay")},
    {QStringLiteral("ADI"), QStringLiteral("Guest name as written in the passport")},
    {QStringLiteral("FATURA"), QStringLiteral("Issue the invoice at check-out")},
    {QStringLiteral("PESIN"), QStringLiteral("Cash payment on arrival")},
    {QStringLiteral("ARA"), QStringLiteral("&Search every hotel of the chain")},
    {QStringLiteral("KAYDET"), QStringLiteral("&Save the stay and close")},
    {QStringLiteral("VAZGEC"), QStringLiteral("&Leave without saving")},
};

class CaptionFitTest : public LangDictFixture
{
protected:
    void TearDown() override
    {
        DestroyForm(dialog);
        flushDeferredDeletes();
        LangDictFixture::TearDown();
    }

    void show()
    {
        dialog = CreateForm<TFKonaklama>();
        dialog->Modal = true;
        dialog->show();
    }

    TFKonaklama* dialog = nullptr;
};

} // namespace

TEST_F(CaptionFitTest, TextsThatFitKeepTheBuiltGeometry)
{
    show();
    // The built geometry holds for the known font, whichever faces the machine has.
    const QList<QWidget*> captions = {dialog->lblAdi, dialog->cbFatura, dialog->rbPesin, dialog->btnAra};
    for (const QWidget* control : captions)
        EXPECT_EQ(QFontInfo(control->font()).family(), testsupport::knownFontFamily())
            << qPrintable(control->objectName());
    ASSERT_LE(QFontMetrics(dialog->cbFatura->font()).height(), dialog->cbFatura->height());
    EXPECT_EQ(clippedCaptions(dialog), QStringList());
    EXPECT_EQ(dialog->size(), QSize(484, 384));
    EXPECT_EQ(dialog->lblAdi->geometry(), QRect(8, 10, 40, 17));
    EXPECT_EQ(dialog->edAdi->geometry(), QRect(56, 8, 160, 21));
    EXPECT_EQ(dialog->cbFatura->geometry(), QRect(8, 40, 90, 20));
    EXPECT_EQ(dialog->rbPesin->geometry(), QRect(110, 40, 80, 20));
    EXPECT_EQ(dialog->btnAra->geometry(), QRect(8, 70, 90, 25));
}

TEST_F(CaptionFitTest, LongerTranslatedTextsGrowTheirControlsAndTheWindow)
{
    useEnglish(longEnglishTexts);
    show();
    ASSERT_EQ(dialog->lblAdi->text(), QStringLiteral("Guest name as written in the passport"));
    EXPECT_EQ(clippedCaptions(dialog), QStringList());

    // Grown controls keep their place; those to their right move along with the gap kept.
    EXPECT_EQ(dialog->lblAdi->pos(), QPoint(8, 10));
    EXPECT_GT(dialog->lblAdi->width(), 40);
    EXPECT_EQ(dialog->edAdi->x(), dialog->lblAdi->geometry().right() + 1 + 8);
    EXPECT_EQ(dialog->edAdi->y(), 8);
    EXPECT_EQ(dialog->edAdi->width(), 160);
    EXPECT_EQ(dialog->rbPesin->x(), dialog->cbFatura->geometry().right() + 1 + 12);
    EXPECT_EQ(dialog->btnAra->pos(), QPoint(8, 70));

    // The window shows the edit whole, with the margin it had.
    const QRect edit(dialog->edAdi->mapTo(dialog, QPoint(0, 0)), dialog->edAdi->size());
    EXPECT_TRUE(dialog->rect().contains(edit));
    EXPECT_GE(dialog->width(), edit.right() + 1 + 8);
    EXPECT_EQ(dialog->height(), 384);
}

TEST_F(CaptionFitTest, AStretchedPictureKeepsItsProportions)
{
    show();
    EXPECT_EQ(dialog->imgLogo->size(), QSize(40, 40));
    EXPECT_EQ(dialog->imgLogo->pixmap().size(), QSize(40, 20));
    // Shown again after its box changed, it is drawn from the picture it was given.
    dialog->hide();
    dialog->imgLogo->resize(80, 30);
    dialog->show();
    EXPECT_EQ(dialog->imgLogo->pixmap().size(), QSize(60, 30));
}

#include "CaptionFitTest.moc"
