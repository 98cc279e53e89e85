#pragma once

#include "forms/base/FormMLU.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

// The text question: the caller sets the group's caption and reads the edit
// when the dialog closes with OK.
class TFBilgiSor : public TFormML
{
    Q_OBJECT

public:
    explicit TFBilgiSor(QWidget* Owner = nullptr);

    void FormShow() override;
    // An empty edit is refused; otherwise OK.
    void BtnOnaylaClick();
    void BtnVazgecClick();

    QGroupBox* GBBaslik;
    QLineEdit* TEdit;
    QPushButton* BtnOnayla;
    QPushButton* BtnVazgec;
};
