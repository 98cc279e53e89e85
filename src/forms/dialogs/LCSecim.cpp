/*
 * Lets the user tick entries of a list that the caller has filled, with a text search to find one
 * and a box to tick them all. The chosen items are not copied out: the check states in CLB are the
 * result, so the caller has to read them while the dialog still exists. Both closing buttons end
 * with mrOk, so the modal result does not tell which one was pressed.
 */
#include "forms/dialogs/LCSecim.h"

#include "core/util/TextUtils.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/NamedButton.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFLCSecim::TFLCSecim(QWidget* Owner) : TFormML(Owner)
{
    setObjectName(QStringLiteral("FLCSecim"));
    setWindowTitle(QStringLiteral("Liste"));
    resize(420, 480);
    auto* layout = new QVBoxLayout(this);

    GBListe = new QGroupBox(QStringLiteral("Listeden Seçip Aktar Tuşuna Basınız"), this);
    GBListe->setObjectName(QStringLiteral("GBListe"));
    auto* listLayout = new QVBoxLayout(GBListe);
    CLB = new QListWidget(GBListe);
    CLB->setObjectName(QStringLiteral("CLB"));
    listLayout->addWidget(CLB);
    layout->addWidget(GBListe, 1);

    GBArama = new QGroupBox(QStringLiteral("Arama"), this);
    GBArama->setObjectName(QStringLiteral("GBArama"));
    auto* searchLayout = new QHBoxLayout(GBArama);
    beArama = new QLineEdit(GBArama);
    beArama->setObjectName(QStringLiteral("beArama"));
    BtnTemizle = ui::namedButton(GBArama, QStringLiteral("BtnTemizle"), QStringLiteral("Temizle"));
    BtnAra = ui::namedButton(GBArama, QStringLiteral("BtnAra"), QStringLiteral("      Ara      "));
    searchLayout->addWidget(beArama, 1);
    searchLayout->addWidget(BtnTemizle);
    searchLayout->addWidget(BtnAra);
    layout->addWidget(GBArama);

    auto* bottom = new QHBoxLayout;
    CBTumunuSec = new QCheckBox(QStringLiteral("&Tümünü Seç"), this);
    CBTumunuSec->setObjectName(QStringLiteral("CBTumunuSec"));
    BtnAktar = ui::namedButton(this, QStringLiteral("BtnAktar"), QStringLiteral("Seçili Olanları &Aktar"));
    BtnKapat = ui::namedButton(this, QStringLiteral("BtnKapat"), QStringLiteral("&Kapat"));
    bottom->addWidget(CBTumunuSec);
    bottom->addStretch();
    bottom->addWidget(BtnAktar);
    bottom->addWidget(BtnKapat);
    layout->addLayout(bottom);
    SetCancelButton(BtnKapat);

    connect(BtnAktar, &QPushButton::clicked, this, ui::guarded([this] { BtnAktarClick(); }));
    connect(BtnKapat, &QPushButton::clicked, this, ui::guarded([this] { BtnKapatClick(); }));
    // Bound to clicked rather than toggled, so setting the box from code leaves the items' check
    // marks alone.
    connect(CBTumunuSec, &QCheckBox::clicked, this, ui::guarded([this] { CBTumunuSecClick(); }));
    connect(BtnAra, &QPushButton::clicked, this, ui::guarded([this] { BtnAraClick(); }));
    connect(BtnTemizle, &QPushButton::clicked, this, ui::guarded([this] { BtnTemizleClick(); }));
    connect(beArama, &QLineEdit::returnPressed, this, ui::guarded([this] { BtnAraClick(); }));
}

void TFLCSecim::BtnAktarClick()
{
    SetModalResult(mrOk);
}

// Kapat is the cancel button too: it and Escape keep the choice as well.
void TFLCSecim::BtnKapatClick()
{
    SetModalResult(mrOk);
}

// Gives every item the state of the box. It works one way only: ticking single items later does
// not change the box.
void TFLCSecim::CBTumunuSecClick()
{
    const Qt::CheckState state = CBTumunuSec->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < CLB->count(); ++i)
        CLB->item(i)->setCheckState(state);
}

// Walks the list from the top on each call, so repeating a search finds the same item again
// instead of the next one. Both sides are folded so that they compare alike. If the folded search
// text is empty, contains() is true for the first item and row 0 is selected.
void TFLCSecim::BtnAraClick()
{
    if (CLB->count() == 0) return;
    const QString wanted = FoldTurkishChars(beArama->text());
    for (int i = 0; i < CLB->count(); ++i) {
        if (FoldTurkishChars(CLB->item(i)->text()).contains(wanted)) {
            CLB->setCurrentRow(i);
            return;
        }
    }
    // Row -1 means no current item, so a failed search does not leave the previous hit looking
    // like a match.
    CLB->setCurrentRow(-1);
    CLB->clearSelection();
}

// Empties the search text only; the selected row and the check marks in CLB stay.
void TFLCSecim::BtnTemizleClick()
{
    beArama->clear();
}
