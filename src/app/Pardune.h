#pragma once

#include "app/AppGlobals.h"

#include "forms/base/SIMPLE.h"

#include <QList>
#include <QPixmap>

class QButtonGroup;
class QGroupBox;
class QRadioButton;

// The main window: the operator chooses the product of the database and
// activates its e-invoice and e-archive parameters with one button.
class TFPardune : public TFSimple
{
    Q_OBJECT

public:
    explicit TFPardune(QWidget* Owner = nullptr);

    // Writes the seven activation rows under the chosen product's program word.
    void btnEArsivClick();
    // Ctrl+Alt+S: the reporting tool in server mode.
    void FormKeyDown(QKeyEvent* Event, int& Key) override;

    // The chosen item of rdProg: 0 front office, 1 commercial product.
    int rdProgItemIndex() const;
    // The image list index the button shows: 0 before activation, 1 after.
    int btnEArsivImageIndex() const { return FImageIndex; }

    QGroupBox* rdProg;
    QList<QRadioButton*> rdProgItems;
    QPushButton* btnEArsiv;
    QList<QPixmap> cxImageList1;

private:
    void ShowButtonState(bool Activated);

    QButtonGroup* FRdProgGroup;
    int FImageIndex = 0;
};

// FPardune: rows of app/AppGlobals.def.
