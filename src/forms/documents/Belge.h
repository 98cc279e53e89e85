#pragma once

#include "forms/base/SIMPLE.h"

class QPushButton;
class TShellListView;
namespace ui {
class RadioGroup;
}

// The older documents window: copies chosen files into HedefDizin and
// deletes from there the file last added. No audit rows.
class TFBelge : public TFSimple
{
    Q_OBJECT

public:
    explicit TFBelge(QWidget* Owner = nullptr);

    void FormShow() override;
    void BBEkleClick();
    // Deletes the copy of the file last added, only inside the folder.
    void BBSilClick();
    void rgtipClick();

    QString HedefDizin;

    TShellListView* SLV;
    ui::RadioGroup* rgtip;
    QPushButton* BBEkle;
    QPushButton* BBSil;

private:
    QString Folder() const;
    // The name of the file last chosen with "Ekle".
    QString FLastAdded;
};
