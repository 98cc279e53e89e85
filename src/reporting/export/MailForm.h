#pragma once

#include "forms/base/SIMPLE.h"

class QLineEdit;
class QPlainTextEdit;

// The mail details a report mail asks for when it has no recipient.
class TFMailForm : public TFSimple
{
    Q_OBJECT

public:
    explicit TFMailForm(QWidget* Owner = nullptr);

    QLineEdit* eKime;
    QLineEdit* eCC;
    QLineEdit* eKonu;
    QPlainTextEdit* eIcerik;
};
