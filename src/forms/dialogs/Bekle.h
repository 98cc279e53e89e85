#pragma once

#include "forms/base/FormMLU.h"

class QLabel;

// The second please-wait window: the application's one window "FBekle",
// opened and closed by the wait-window routines of core.
class TFBekle : public TFormML
{
    Q_OBJECT

public:
    explicit TFBekle(QWidget* Owner = nullptr);

    QLabel* Image1;
    QLabel* Lmsg;
};
