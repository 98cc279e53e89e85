/*
 * Builds a small non-modal window with a standard icon beside a text label; the label starts as
 * "..." and takes the spare width, leaving room for whatever message its opener puts there.
 */
#include "forms/dialogs/Bekle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

TFBekle::TFBekle(QWidget* Owner) : TFormML(Owner)
{
    setObjectName(QStringLiteral("FBekle"));
    setWindowTitle(QStringLiteral("Lütfen Bekleyiniz..."));
    setModal(false);
    auto* layout = new QHBoxLayout(this);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(48, 48));
    Lmsg = new QLabel(QStringLiteral("..."), this);
    Lmsg->setObjectName(QStringLiteral("Lmsg"));
    layout->addWidget(Image1);
    layout->addWidget(Lmsg, 1);
    resize(360, 90);
}
