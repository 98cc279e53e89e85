#pragma once

#include "core/state/ProgramGlobals.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QGroupBox;
class QLabel;
class QTimer;

// The borderless please-wait window. Shown and closed through its class
// routines, which count nested callers: ShowWait with AInc adds a caller,
// CloseWait removes one and closes the window when none is left.
class TFLoadingForm : public QWidget
{
    Q_OBJECT

public:
    explicit TFLoadingForm(QWidget* Owner = nullptr);

    void FormCreate();
    void cxGroupBox1DblClick();
    void Timer1Timer();

    static void ShowWait(const QString& S, bool AInc);
    static void CloseWait();
    static bool isShowing();
    static void SetOnTop(bool AValue);
    // Arms the close timer: a window its callers forgot goes away 2 s later.
    static void IdleApp();

    QGroupBox* cxGroupBox1;
    QWidget* Image1; // busy indicator
    QLabel* lblMessage;
    QTimer* Timer1;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};

// Holds the please-wait window; it has no thread of its own, its work
// routine runs on the calling (main) thread.
class TLoadingFormTh
{
public:
    TLoadingFormTh() = default;
    // Closes and frees the window.
    ~TLoadingFormTh();
    TLoadingFormTh(const TLoadingFormTh&) = delete;
    TLoadingFormTh& operator=(const TLoadingFormTh&) = delete;

    // Creates the window when missing, shows the caption and the window.
    void Execute();
    void SetOnTop(bool AValue);
    void SetCaption(const QString& Caption);

    int FSay = 0; // callers that asked for the window
    QPointer<TFLoadingForm> FLoadingForm;
    QString FCaption;
};

// WaitHolder: rows of core/state/ProgramGlobals.def.
