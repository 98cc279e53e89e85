#pragma once

#include "forms/base/FormMLU.h"

class QPushButton;
namespace ui {
class RadioGroup;
}

// The output-type choice of the text lists: shows ListOutputType and stores
// the chosen type there on "&Raporla".
class TFLCTuru : public TFormML
{
    Q_OBJECT

public:
    explicit TFLCTuru(QWidget* Owner = nullptr);

    // Selects the stored type; a value outside the six items selects none.
    void FormShow() override;
    void BtnRaporlaClick();
    void BtnKapatClick();

    ui::RadioGroup* RGCiktiTuru;
    QPushButton* BtnRaporla;
    QPushButton* BtnKapat;
};
