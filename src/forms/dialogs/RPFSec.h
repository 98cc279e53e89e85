#pragma once

#include "forms/base/SIMPLE.h"

class QLabel;
class QListWidget;
class QPushButton;

// The layout choice of the older list form: the caller fills LB and reads the
// chosen item when the dialog closes with 11 (prepare); cancel gives 10.
class TFRPFSec : public TFSimple
{
    Q_OBJECT

public:
    enum TResult : int
    {
        rpCancel = 10,
        rpPrepare = 11,
    };

    explicit TFRPFSec(QWidget* Owner = nullptr);

    void FormShow() override;
    // Enter presses "Seçili Olanı &Hazırla".
    void FormKeyDown(QKeyEvent* Event, int& Key) override;
    void BtnPostClick() override;
    void BtnVazgecClick() override;
    // Opens the layout file in the text editor after the main system password.
    void BtnYeniClick();

    QListWidget* LB;
    QLabel* LDosya;
    QPushButton* BtnYeni;
};
