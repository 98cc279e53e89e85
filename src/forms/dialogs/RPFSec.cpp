/*
 * Shows a list of report forms and closes with rpPrepare or rpCancel; the caller fills LB
 * beforehand and reads its current item afterwards. The two click handlers replace those of
 * TFSimple without calling them, so these results are all they set. The "+" button works beside
 * that choice and leaves the dialog open.
 */
#include "forms/dialogs/RPFSec.h"

#include "core/helpers/ExternalPrograms.h"
#include "core/security/Passwords.h"
#include "platform/ui/GuardedHandler.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFRPFSec::TFRPFSec(QWidget* Owner) : TFSimple(Owner)
{
    setObjectName(QStringLiteral("FRPFSec"));
    setWindowTitle(QStringLiteral("Formu Seçiniz"));
    resize(420, 420);
    BtnPost->setText(QStringLiteral("Seçili Olanı &Hazırla"));
    // The present width becomes the lower limit and the upper limit is lifted, so the panel can
    // grow.
    Panel44->setMinimumWidth(Panel44->width());
    Panel44->setMaximumWidth(QWIDGETSIZE_MAX);

    auto* layout = new QVBoxLayout(Panel3);
    LB = new QListWidget(Panel3);
    LB->setObjectName(QStringLiteral("LB"));
    layout->addWidget(LB, 1);
    auto* row = new QHBoxLayout;
    LDosya = new QLabel(Panel3);
    LDosya->setObjectName(QStringLiteral("LDosya"));
    // A hidden label used as storage: its text is the file name that BtnYeniClick opens.
    LDosya->hide();
    BtnYeni = new QPushButton(QStringLiteral("+"), Panel3);
    BtnYeni->setObjectName(QStringLiteral("BtnYeni"));
    BtnYeni->setToolTip(QStringLiteral("Yeni Rapor Ekle"));
    BtnYeni->setAutoDefault(false);
    row->addWidget(LDosya);
    row->addStretch();
    row->addWidget(BtnYeni);
    layout->addLayout(row);
    connect(BtnYeni, &QPushButton::clicked, this, ui::guarded([this] { BtnYeniClick(); }));
}

void TFRPFSec::FormShow()
{
    TFSimple::FormShow();
    // With the focus in the list, the arrow keys choose an item and Enter then prepares it.
    LB->setFocus();
}

void TFRPFSec::FormKeyDown(QKeyEvent* Event, int& Key)
{
    // Return and the keypad's Enter have different key codes, so both are tested.
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        Key = 0;
        BtnPost->click();
        return;
    }
    TFSimple::FormKeyDown(Event, Key);
}

void TFRPFSec::BtnPostClick()
{
    SetModalResult(rpPrepare);
}

void TFRPFSec::BtnVazgecClick()
{
    SetModalResult(rpCancel);
}

void TFRPFSec::BtnYeniClick()
{
    if (AskMainSystemPassword()) RunNotepad(LDosya->text());
}
