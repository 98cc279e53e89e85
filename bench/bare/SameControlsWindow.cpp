// The reference of the process start benchmark: a bare Qt program that shows
// the main window's own controls at its size, in its controls' font (the
// product choice with its two captions, the button with its 16-px picture
// and caption) and, asked to, reports them shown and ends.
#include "platform/ui/StartProbe.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace {

QPixmap ringPicture()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xd9, 0x8c, 0x1f), 2.5));
    painter.drawEllipse(QRectF(2, 2, 12, 12));
    return pixmap;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(480, 231);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    window.setFont(font);

    auto* choice = new QGroupBox(&window);
    choice->setGeometry(24, 47, 432, 51);
    auto* items = new QHBoxLayout(choice);
    auto* group = new QButtonGroup(choice);
    for (const QString& caption : {QStringLiteral("Korvana Önbüro (DevoridI4,KorvanaV5)"),
                                   QStringLiteral("Korvana Ticari Set (QNVv4,QNVv5)")}) {
        auto* item = new QRadioButton(caption, choice);
        group->addButton(item);
        items->addWidget(item);
    }
    group->buttons().constFirst()->setChecked(true);

    auto* button =
        new QPushButton(QStringLiteral("e-Arşiv ve e-Fatura Parametrelerini Aktifleştir"), &window);
    button->setGeometry(24, 120, 432, 41);
    button->setIconSize(QSize(16, 16));
    button->setIcon(ringPicture());
    button->setFocus();

    window.show();
    startprobe::reportShownAndQuitWhenAsked();
    return app.exec();
}
