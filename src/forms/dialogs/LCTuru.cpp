/*
 * Offers the output types as radio buttons and keeps the choice in the global ListOutputType, so
 * it carries over from one showing to the next. FormShow reads the global and Raporla writes it
 * back before closing with mrOk, while Kapat leaves it untouched.
 */
#include "forms/dialogs/LCTuru.h"

#include "core/DataModuleCreate.h"
#include "core/state/ProgramGlobals.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/RadioGroup.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The position in this array is the stored number: index 2 is "&3-Excel Çıktısı". Reordering the
// entries would change the meaning of a ListOutputType already set.
const char* const OutputTypes[] = {"&1-Ekran I",      "&2-Ekran II",        "&3-Excel Çıktısı",
                                   "&4-Dosyaya Ekle", "&5-Tasarımı Göster", "&6-Fast Report 3"};
// Taken from the array, so an added type widens the range test in FormShow by itself.
constexpr int OutputTypeCount = int(std::size(OutputTypes));

} // namespace

TFLCTuru::TFLCTuru(QWidget* Owner) : TFormML(Owner)
{
    setObjectName(QStringLiteral("FLCTuru"));
    setWindowTitle(QStringLiteral("Çıktı Türünü Seçiniz"));
    auto* layout = new QVBoxLayout(this);
    RGCiktiTuru = new ui::RadioGroup(QStringLiteral("Çıktı Şekli"), this);
    RGCiktiTuru->setObjectName(QStringLiteral("RGCiktiTuru"));
    // The captions hold Turkish letters as UTF-8 bytes, hence fromUtf8.
    for (const char* type : OutputTypes)
        RGCiktiTuru->addItem(QString::fromUtf8(type));
    layout->addWidget(RGCiktiTuru);

    auto* buttons = new QHBoxLayout;
    BtnRaporla = new QPushButton(QStringLiteral("&Raporla"), this);
    BtnRaporla->setObjectName(QStringLiteral("BtnRaporla"));
    BtnKapat = new QPushButton(QStringLiteral("&Kapat"), this);
    BtnKapat->setObjectName(QStringLiteral("BtnKapat"));
    BtnKapat->setAutoDefault(false);
    buttons->addWidget(BtnRaporla);
    buttons->addWidget(BtnKapat);
    layout->addLayout(buttons);
    SetCancelButton(BtnKapat);

    connect(BtnRaporla, &QPushButton::clicked, this, ui::guarded([this] { BtnRaporlaClick(); }));
    connect(BtnKapat, &QPushButton::clicked, this, ui::guarded([this] { BtnKapatClick(); }));
}

void TFLCTuru::FormShow()
{
    TFormML::FormShow();
    const bool known = ListOutputType >= 0 && ListOutputType < OutputTypeCount;
    // Index -1 leaves no button chosen.
    RGCiktiTuru->setItemIndex(known ? ListOutputType : -1);
}

void TFLCTuru::BtnRaporlaClick()
{
    ListOutputType = RGCiktiTuru->itemIndex();
    SetModalResult(mrOk);
}

void TFLCTuru::BtnKapatClick()
{
    SetModalResult(mrCancel);
}
