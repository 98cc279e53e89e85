#pragma once

#include "forms/base/SIMPLE.h"

class QComboBox;
class QLineEdit;
class QPushButton;
namespace ui {
class RadioGroup;
}

// The per-computer screen and printer settings of text reports, and the
// list output type of the run.
class TFPrnSetup : public TFSimple
{
    Q_OBJECT

public:
    explicit TFPrnSetup(QWidget* Owner = nullptr);

    void FormShow() override;
    void BtnPostClick() override;
    void SpeedButton1Click();
    void SpeedButton2Click();

    QLineEdit* EkranFontName;
    QComboBox* EkranFontSize;
    QComboBox* WinSatS;
    QLineEdit* WinFontName;
    QComboBox* WinFontSize;
    QComboBox* DosSatS;
    QLineEdit* DosDar;
    QLineEdit* DosKoyu;
    ui::RadioGroup* RGCikti;
    QPushButton* SpeedButton1;
    QPushButton* SpeedButton2;
};
