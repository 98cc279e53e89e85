/*
 * Builds a small modal dialog for choosing a printer. The constructor creates the widgets and
 * loads the printer list; the two buttons merely end the dialog with mrOk or mrCancel, and the
 * choice stays in PCB. Nothing is printed here.
 */
#include "reporting/textreport/DosCikti.h"

#include "core/helpers/ExternalPrograms.h"
#include "core/state/ProgramGlobals.h"
#include "forms/controls/TPrnCom.h"
#include "platform/ui/GuardedHandler.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// The widgets are children of the dialog, which deletes them with itself.
TFDosCikti::TFDosCikti(QWidget* Owner) : TFormML(Owner)
{
    setObjectName(QStringLiteral("FDosCikti"));
    setWindowTitle(QStringLiteral("Yazici Seçimi"));
    resize(360, 150);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Lütfen &Yaziciyi Seçiniz :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    PCB = new TPrnComboBox(this);
    PCB->setObjectName(QStringLiteral("PCB"));
    Label1->setBuddy(PCB);
    PCB->Loaded(); // the list is there before the window shows, for preselection
    layout->addWidget(Label1);
    layout->addWidget(PCB);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    // Idle, the bar would look like an empty edit box: it shows only while it moves.
    ProgressBar1->hide();
    // With a minimum of 0, a value of 1 shows the bar and a return to 0 hides it again.
    connect(ProgressBar1, &QProgressBar::valueChanged, ProgressBar1,
            [bar = ProgressBar1](int Value) { bar->setVisible(Value > bar->minimum()); });
    layout->addWidget(ProgressBar1);
    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("Ya&zdir"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BtnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), this);
    BtnVazgec->setObjectName(QStringLiteral("BtnVazgec"));
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BtnVazgec);
    layout->addLayout(buttons);
    SetCancelButton(BtnVazgec);
    // Focus given to the dialog itself goes on to the printer list.
    setFocusProxy(PCB);
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { SetModalResult(mrOk); }));
    connect(BtnVazgec, &QPushButton::clicked, this, ui::guarded([this] { SetModalResult(mrCancel); }));
}

// Opens the form's text file in the editor. The name is cut to eight characters, so FDosCikti
// leads to Lng/FDosCikt.Lng; changing the object name changes the file.
void TFDosCikti::FormDblClick()
{
    RunNotepad(ProgramFolder() + QStringLiteral("Lng/") + objectName().left(8) + QStringLiteral(".Lng"));
}

void TFDosCikti::mouseDoubleClickEvent(QMouseEvent* Event)
{
    FormDblClick();
    TFormML::mouseDoubleClickEvent(Event);
}
