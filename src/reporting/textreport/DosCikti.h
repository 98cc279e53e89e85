#pragma once

#include "forms/base/FormMLU.h"

class QLabel;
class QProgressBar;
class QPushButton;
class TPrnComboBox;

// The printer choice of raw output. Its callers read PCB's text as the printer name.
class TFDosCikti : public TFormML
{
    Q_OBJECT

public:
    explicit TFDosCikti(QWidget* Owner = nullptr);

    // Opens the window's language file in the text editor.
    void FormDblClick();

    QLabel* Label1;
    TPrnComboBox* PCB;
    QPushButton* BitBtn1;
    QPushButton* BtnVazgec;
    QProgressBar* ProgressBar1;

protected:
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
};
