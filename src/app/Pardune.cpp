/*
 * Writes a fixed set of settings at one click and shows the outcome on the button that was
 * clicked. The constructor lays the product choice and the button on the base form's Panel3. A
 * click turns the choice into ProgramName, writes the rows as one group and hands the result to
 * ShowButtonState. ProgramName is a program-wide global, so the choice stays in force after the
 * click.
 */
#include "app/Pardune.h"

#include "core/data/Config.h"
#include "core/data/DatabaseFailure.h"
#include "core/messages/MessageDialogs.h"
#include "core/state/ProgramGlobals.h"
#include "platform/db/DbError.h"
#include "platform/stop/SilentAbort.h"
#include "platform/ui/GuardedHandler.h"
#include "reporting/tool/ui/ReportingToolMain.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString NotActivatedCaption = QStringLiteral("e-Arşiv ve e-Fatura Parametrelerini Aktifleştir");
const QString ActivatedCaption = QStringLiteral("e-Arşiv ve e-Fatura Parametreleri Aktifleştirildi.");

struct TActivationRow
{
    // Both texts are UTF-8 and hold Turkish letters, so they are converted with fromUtf8; a
    // Latin-1 conversion would produce different keys.
    const char* Section;
    const char* Key;
};

// Written in this order with the value "1"; keys that exist in an ASCII and
// a Turkish form are written in both.
constexpr TActivationRow ActivationRows[] = {
    {"EFaturaEnt", "EArsiv Aktif"},
    {"EFaturaEnt", "e-Arşiv Aktif"},
    {"EFaturaEnt", "EFatura Aktif"},
    {"EFaturaEnt", "e-Fatura Aktif"},
    {"EFatura", "EFatura Calisma Yontemi (0=Yok,1=Entegrator,2=Portal,3=DirekEnt)"},
    {"EFaturaEnt", "Entegrator Kullaniliyor"},
    {"EFaturaEnt", "Entegratör Kullanılıyor"},
};

// Before activation: an amber ring; after: a green disc with a check mark.
QPixmap stateImage(bool activated)
{
    QPixmap pixmap(16, 16);
    // A new pixmap's content is undefined, so it is cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!activated) {
        painter.setPen(QPen(QColor(0xd9, 0x8c, 0x1f), 2.5));
        // The pen is centred on the outline: 2.5 wide on a circle from 2 to 14, it covers 0.75 to
        // 15.25 and stays inside the 16 pixels.
        painter.drawEllipse(QRectF(2, 2, 12, 12));
        return pixmap;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2e, 0x9e, 0x44));
    painter.drawEllipse(QRectF(1, 1, 14, 14));
    QPainterPath check;
    check.moveTo(4.5, 8.5);
    check.lineTo(7, 11);
    check.lineTo(11.5, 5);
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // drawPath also fills with the current brush, so the disc's green is taken off and only the
    // white stroke is drawn.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(check);
    return pixmap;
}

const QString NothingWritten = QStringLiteral("Hiçbir parametre yazılmadı.");

// The seven rows in one write group: all of them or none. False, after one
// message, when nothing was written.
bool writeActivationRows()
{
    try {
        // An exception from any row skips Commit, so the group ends uncommitted and the rows
        // before it do not stay behind alone.
        TConfigWriteGroup group;
        for (const TActivationRow& row : ActivationRows)
            WriteConfig(QString::fromUtf8(row.Section), QString::fromUtf8(row.Key), QStringLiteral("1"));
        group.Commit();
        return true;
    } catch (const db::DbError& error) {
        ShowDatabaseFailure(error, NothingWritten);
    } catch (const stop::SilentAbort&) {
        throw; // the connection's own dialog has spoken
    } catch (const std::exception& error) {
        ShowMsg(QString::fromUtf8(error.what()) + u'\n' + NothingWritten);
    }
    return false;
}

} // namespace

TFPardune::TFPardune(QWidget* Owner) : TFSimple(Owner)
{
    setObjectName(QStringLiteral("FPardune"));
    setWindowTitle(QStringLiteral("FPardune"));
    resize(480, 231);
    BtnPost->hide();
    BtnVazgec->hide();
    SetCancelButton(nullptr);
    // The order matters: ShowButtonState uses 0 and 1 as indexes into this list, and the list must
    // be filled before its first call below.
    cxImageList1 = {stateImage(false), stateImage(true)};

    rdProg = new QGroupBox(Panel3);
    rdProg->setObjectName(QStringLiteral("rdProg"));
    rdProg->setGeometry(24, 6, 432, 51);
    rdProg->setAccessibleName(QStringLiteral("Ürün"));
    auto* items = new QHBoxLayout(rdProg);
    FRdProgGroup = new QButtonGroup(rdProg);
    const QStringList captions = {QStringLiteral("Korvana Önbüro (DevoridI4,KorvanaV5)"),
                                  QStringLiteral("Korvana Ticari Set (QNVv4,QNVv5)")};
    for (int index = 0; index < captions.size(); ++index) {
        auto* item = new QRadioButton(captions[index], rdProg);
        item->setObjectName(QStringLiteral("rdProg%1").arg(index));
        // The loop index becomes the button's id, so checkedId() matches the position in
        // rdProgItems.
        FRdProgGroup->addButton(item, index);
        items->addWidget(item);
        rdProgItems << item;
    }
    // One item is checked from the start; without it checkedId() would return -1 until the
    // operator chose.
    rdProgItems[0]->setChecked(true);

    btnEArsiv = new QPushButton(Panel3);
    btnEArsiv->setObjectName(QStringLiteral("btnEArsiv"));
    btnEArsiv->setGeometry(24, 79, 432, 41);
    btnEArsiv->setIconSize(QSize(16, 16));
    ShowButtonState(false);
    connect(btnEArsiv, &QPushButton::clicked, this, ui::guarded([this] { btnEArsivClick(); }));

    // The button comes first, before the product choice above it.
    KeepsTabOrder = true;
    setTabOrder(btnEArsiv, rdProgItems[0]);
    btnEArsiv->setFocus();
}

int TFPardune::rdProgItemIndex() const
{
    return FRdProgGroup->checkedId();
}

void TFPardune::btnEArsivClick()
{
    // Set before the rows are written, because they go under this program word. Item 1 gives QNV;
    // any other id, -1 included, gives HOTEL.
    ProgramName = rdProgItemIndex() == 1 ? QStringLiteral("QNV") : QStringLiteral("HOTEL");
    // A failed write puts the amber ring and the first caption back, even after an earlier
    // success. A SilentAbort passes through here and leaves the button as it was.
    ShowButtonState(writeActivationRows());
}

void TFPardune::FormKeyDown(QKeyEvent* Event, int& Key)
{
    // Other modifier bits, such as the keypad's, are masked out so that they cannot spoil the
    // comparison. Shift is kept, so Ctrl+Alt+Shift+S does not match.
    const Qt::KeyboardModifiers modifiers =
        Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if (Key == Qt::Key_S && modifiers == (Qt::ControlModifier | Qt::AltModifier)) {
        // Key is a reference: the zero tells the caller that the key has been used up, and the
        // base form's handling is skipped.
        Key = 0;
        ShowReportingTool();
        return;
    }
    TFSimple::FormKeyDown(Event, Key);
}

void TFPardune::ShowButtonState(bool Activated)
{
    FImageIndex = Activated ? 1 : 0;
    btnEArsiv->setIcon(QIcon(cxImageList1[FImageIndex]));
    btnEArsiv->setText(Activated ? ActivatedCaption : NotActivatedCaption);
}
