/*
 * Shows and closes a single please-wait window that lives in a holder object behind the shared
 * pointer WaitHolder. ShowWait creates the holder, sets its caption and has Execute build the
 * form; FSay counts the callers still waiting. CloseWait lowers that count and, once it is used
 * up, deletes the holder, whose destructor destroys the form. A double click and the timer also
 * end in CloseWait, so each gives up one caller as well. It all runs on the calling thread, which
 * is why events are pumped by hand.
 */
#include "core/windows/LoadingForm.h"

#include "core/messages/Translate.h"
#include "core/windows/FormClasses.h"
#include "platform/ui/GuardedHandler.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

TFLoadingForm::TFLoadingForm(QWidget* Owner)
    : QWidget(Owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FLoadingForm"));
    QFont designFont(QStringLiteral("Tahoma"));
    setFont(designFont);
    setFixedSize(324, 53);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    cxGroupBox1 = new QGroupBox(this);
    cxGroupBox1->setObjectName(QStringLiteral("cxGroupBox1"));
    layout->addWidget(cxGroupBox1);
    auto* row = new QHBoxLayout(cxGroupBox1);
    row->setContentsMargins(2, 1, 2, 1);
    auto* busy = new QProgressBar(cxGroupBox1);
    busy->setObjectName(QStringLiteral("Image1"));
    busy->setFixedSize(50, 50);
    busy->setTextVisible(false);
    // With a range of 0 to 1 the bar stands still; FormCreate starts the animation.
    busy->setRange(0, 1);
    Image1 = busy;
    lblMessage = new QLabel(cxGroupBox1);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    row->addWidget(Image1);
    row->addWidget(lblMessage, 1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(2000);
    // The timer is only wired here and first runs when IdleApp starts it. It repeats, so with FSay
    // at 2 the first tick leaves 1 and the second closes the window.
    connect(Timer1, &QTimer::timeout, this, ui::guarded([this] { Timer1Timer(); }));
    for (QWidget* w : {static_cast<QWidget*>(cxGroupBox1), Image1, static_cast<QWidget*>(lblMessage)})
        w->installEventFilter(this);
}

void TFLoadingForm::FormCreate()
{
    // The busy indicator animates while its range is empty.
    static_cast<QProgressBar*>(Image1)->setRange(0, 0);
}

bool TFLoadingForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::MouseButtonDblClick) {
        // CloseWait may destroy this form, so nothing after it uses a member. Returning true ends
        // delivery; otherwise a double click on the label could travel on to the group box and
        // release a second caller.
        cxGroupBox1DblClick();
        return true;
    }
    return QWidget::eventFilter(Watched, Event);
}

void TFLoadingForm::cxGroupBox1DblClick()
{
    CloseWait();
}

void TFLoadingForm::Timer1Timer()
{
    CloseWait();
}

void TFLoadingForm::ShowWait(const QString& S, bool AInc)
{
    if (!WaitHolder) WaitHolder = new TLoadingFormTh;
    // The caption goes in first because Execute copies FCaption into the label.
    WaitHolder->SetCaption(Translate(S, tkScreenText));
    // FLoadingForm is a QPointer and turns null if the form is destroyed elsewhere; a new form is
    // then built and the count restarts at 0.
    if (!WaitHolder->FLoadingForm) {
        WaitHolder->Execute();
        WaitHolder->FSay = 0;
    }
    // A close timer armed earlier by IdleApp must not take the window away from this new request.
    if (WaitHolder->FLoadingForm) WaitHolder->FLoadingForm->Timer1->stop();
    if (AInc) ++WaitHolder->FSay;
}

void TFLoadingForm::CloseWait()
{
    if (!WaitHolder) return;
    // After two ShowWait calls with AInc, FSay is 2: the first CloseWait leaves 1 and returns, the
    // second reaches 0 and deletes. If AInc was never set, FSay is 0 and the first call deletes at
    // once.
    if (WaitHolder->FSay > 0) {
        --WaitHolder->FSay;
        if (WaitHolder->FSay > 0) return;
    }
    delete WaitHolder;
    WaitHolder = nullptr;
}

bool TFLoadingForm::isShowing()
{
    return WaitHolder != nullptr;
}

void TFLoadingForm::SetOnTop(bool AValue)
{
    if (WaitHolder) WaitHolder->SetOnTop(AValue);
}

void TFLoadingForm::IdleApp()
{
    // Starting a running timer restarts it, so the interval counts from the latest call.
    if (WaitHolder && WaitHolder->FLoadingForm) WaitHolder->FLoadingForm->Timer1->start();
}

TLoadingFormTh::~TLoadingFormTh()
{
    DestroyForm(FLoadingForm);
}

void TLoadingFormTh::Execute()
{
    if (!FLoadingForm) {
        FLoadingForm = new TFLoadingForm;
        FLoadingForm->FormCreate();
    }
    FLoadingForm->lblMessage->setText(FCaption);
    // On a 1920x1080 screen at the origin the centres are (959, 539) and (161, 26), so the form
    // moves to (798, 513).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        FLoadingForm->move(screen->geometry().center() - FLoadingForm->rect().center());
    FLoadingForm->show();
    // Lets the window paint before the caller's job blocks this thread. Other pending events run
    // here too.
    QCoreApplication::processEvents();
}

void TLoadingFormTh::SetOnTop(bool AValue)
{
    if (!FLoadingForm) return;
    // Top-most without moving, sizing or activating it.
    FLoadingForm->setAttribute(Qt::WA_ShowWithoutActivating, true);
    // Changing a window flag hides a visible window in Qt, so its state is read first and the
    // window is shown again afterwards.
    const bool visible = FLoadingForm->isVisible();
    FLoadingForm->setWindowFlag(Qt::WindowStaysOnTopHint, AValue);
    if (visible) FLoadingForm->show();
}

void TLoadingFormTh::SetCaption(const QString& Caption)
{
    FCaption = Caption;
    if (FLoadingForm) FLoadingForm->lblMessage->setText(Caption);
    QCoreApplication::processEvents();
}
