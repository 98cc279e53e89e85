#pragma once

#include "forms/base/FormMLU.h"

class QLineEdit;
class QPushButton;

// The number pad: the keys append to the amount edtTutar, which the caller
// reads when the dialog closes with OK.
class TFRakamGir : public TFormML
{
    Q_OBJECT

public:
    explicit TFRakamGir(QWidget* Owner = nullptr);

    void FormShow() override;
    // The number keys, the comma, Backspace (CE) and Enter (Devam) press the pad's keys.
    void FormKeyDown(QKeyEvent* Event, int& Key) override;
    // Appends the key's caption; a second decimal comma is not appended.
    void KeyClick(const QString& Caption);
    void BtnCEClick();

    QLineEdit* edtTutar;
    QList<QPushButton*> Keys; // "1" to "9", "0" and ","
    QPushButton* BtnCE;
    QPushButton* BtnCik;
    QPushButton* BtnDevam;

private:
    QPushButton* PadKeyFor(const QKeyEvent& Event) const;
};
