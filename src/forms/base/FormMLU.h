#pragma once

#include "forms/base/FormsGlobals.h"

#include "core/windows/RoutedForm.h"
#include "platform/db/dataset/DatasetObserver.h"

#include <QAbstractButton>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>

class QDateEdit;
class QFrame;
class QKeyEvent;
class QMouseEvent;
class QWidgetAction;
class TDDSet;

namespace ui {
class SolarDatePicker;
}

// Results of a window shown modally.
enum TModalResult : int
{
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

// What closing a window does with it.
enum class TCloseAction
{
    caNone,
    caHide,
    caFree,
    caMinimize
};

// A record dataset reference that becomes null when the dataset is destroyed.
class TDDSetRef : private db::DatasetObserver
{
public:
    TDDSetRef() = default;
    ~TDDSetRef() override;
    TDDSetRef(const TDDSetRef&) = delete;
    TDDSetRef& operator=(const TDDSetRef&) = delete;
    TDDSetRef& operator=(TDDSet* DataSet);

    TDDSet* get() const { return FDataSet; }
    TDDSet* operator->() const { return FDataSet; }
    operator TDDSet*() const { return FDataSet; }

private:
    void datasetChanged(db::Dataset&, const db::DatasetChange&) override {}
    void datasetDestroyed(db::Dataset&) override { FDataSet = nullptr; }

    TDDSet* FDataSet = nullptr;
};

class TFormML;
using TStdFormOnShow = std::function<void(TFormML* AForm)>;
using TStdFormOnDestroy = std::function<void(TFormML* AForm)>;

// SolarCalendarMode: rows of forms/base/FormsGlobals.def.

// Windows of later layers that the maintenance hot keys open. The layers that
// own them fill this at start-up; an empty entry makes its hot key do nothing.
struct TFormHotKeyWindows
{
    // Ctrl+Alt+L: the language dictionary, for the window.
    std::function<void(TFormML* Form)> LangDict;
    // Ctrl+Alt+Y: the rights editor on the window's untranslated caption
    // (the form name rights rows are kept under), with the list filter.
    std::function<void(TFormML* Form, const QString& FormCaption, const QString& Filter)> RightsEditor;
    // The help window for the window's component name (the dialog base's help button).
    std::function<void(TFormML* Form)> Help;
};
TFormHotKeyWindows& FormHotKeyWindows();

// The rights editor's list filter for a window caption.
QString RightsEditorFilter(const QString& Caption);

// The multi-language base of every window. Construction builds the window's
// components; FormCreate runs afterwards (CreateForm does both), FormShow at
// every show, FormClose at every close and FormDestroy before the window is
// freed (DestroyForm). The window sees every key first (key preview).
class TFormML : public QDialog, public TRoutedForm
{
    Q_OBJECT

public:
    explicit TFormML(QWidget* Owner = nullptr);
    ~TFormML() override;

    // What the form router sets and reads.
    TRoutedFormKind RoutedFormKind() const override { return TRoutedFormKind::Plain; }
    void SetFCSRSender(QWidget* Sender) override { FCSRSender = Sender; }
    bool IsBeingDestroyed() const override { return FDestroyed; }

    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormClose(TCloseAction& Action);
    virtual void FormDestroy();
    // Key preview: called before the focused control gets the key; setting
    // Key to 0 keeps the key from the control.
    virtual void FormKeyDown(QKeyEvent* Event, int& Key);
    virtual void FormKeyUp(QKeyEvent* Event, int& Key);
    // The caption editor for Sender.
    virtual void EtiketOku(QObject* Sender);
    // For descendants' labels: opens the caption editor.
    void Label20DblClick(QObject* Sender) { EtiketOku(Sender); }
    // A data-bound solar picker was left: its date goes into its field of
    // TRecDDSET as Gregorian text.
    void SolarPickerExit(QObject* Sender);
    // A date edit or a solar picker changed: the other one follows.
    void SolarDateChange(QObject* Sender);

    void SetStdFormOnShow(TStdFormOnShow Handler) { FStdFormOnShow = std::move(Handler); }
    void SetStdFormOnDestroy(TStdFormOnDestroy Handler) { FStdFormOnDestroy = std::move(Handler); }
    const TStdFormOnShow& StdFormOnShow() const { return FStdFormOnShow; }
    const TStdFormOnDestroy& StdFormOnDestroy() const { return FStdFormOnDestroy; }

    // Shows the window modally; the modal result. A window that frees itself
    // on close is released after this returns, when control goes back to the
    // caller's event loop.
    int ShowModal();
    int exec() override;
    // Closes a modal window with Result (a TModalResult or a window's own code).
    void SetModalResult(int Result) { done(Result); }

    // The button that Escape presses (none: Escape does nothing).
    void SetCancelButton(QAbstractButton* Button) { FCancelButton = Button; }

    // The record the data-bound solar pickers show and write (not owned;
    // null once the dataset is gone).
    TDDSetRef TRecDDSET;
    // The opener; set by the form router.
    QPointer<QWidget> FCSRSender;
    // The untranslated source text of a message window.
    QString OrgMsg;
    // Keeps the window off the main window's tab bar and skips the caption step of FormShow.
    bool NoShowInWindowList = false;
    // Tab follows the focus chain the window set up instead of the reading order.
    bool KeepsTabOrder = false;

    // The marker panels placed around a clicked control while the caption editor is open.
    const QList<QFrame*>& Nodes() const { return FNodes; }
    QWidget* CurrentNodeControl() const { return FCurrentNodeControl; }
    // The solar date pickers this window placed over its date editors.
    const QList<QPointer<ui::SolarDatePicker>>& SolarPickers() const { return SemsiTakvim; }

    // Runs FormDestroy once; DestroyForm calls it before the window is freed.
    void RunFormDestroy();

protected:
    bool event(QEvent* Event) override;
    void done(int Result) override;
    void closeEvent(QCloseEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    // Tab and Shift+Tab walk the controls in reading order.
    bool focusNextPrevChild(bool Next) override;

    // The caption click of multi-language mode (Ctrl+Shift held).
    void LabelMouseDown(QObject* Sender, QMouseEvent* Event);
    void PlaceNodes(QWidget* Control);
    void HideNodes();
    // True for windows whose date editors solar pickers cover (dialogs and list forms).
    virtual bool UsesSolarPickers() const { return false; }

private:
    // The free of free-on-close: destroy handler and hiding now, the free
    // itself when control returns to the event loop this was called from.
    void Release();
    // Runs the close handler: how the window closes (caNone: it stays open).
    TCloseAction AskCloseAction();
    // Frees a window whose close handler said caFree.
    void FinishClose(TCloseAction Action);
    void CreateNodes();
    void CreateSolarPickers();
    ui::SolarDatePicker* NewSolarPicker(const QString& TextHint);
    void CoverDateEdit(QDateEdit* Edit);
    void CoverBarDateEdit(QWidgetAction* Item, QDateEdit* Edit);
    void FillSolarPickers();
    void SolarPickerFocusChanged(QWidget* Old, QWidget* Now);
    void InstallCaptionHooks();
    void NotifyOpener(bool Destroying);
    bool IsMessageWindow() const;
    friend class TFormMLEventPreview;
    // Key preview and the caption click, for every widget of the window.
    bool PreviewEvent(QWidget* Watched, QEvent* Event);
    bool PreviewKey(QWidget* Watched, QKeyEvent* Event);

    bool inReposition = false;
    QList<QFrame*> FNodes;
    QPointer<QWidget> FCurrentNodeControl;
    TStdFormOnShow FStdFormOnShow;
    TStdFormOnDestroy FStdFormOnDestroy;
    QList<QPointer<ui::SolarDatePicker>> SemsiTakvim;
    QList<QPointer<QObject>> FCaptionHooked;
    QPointer<QAbstractButton> FCancelButton;
    bool FDestroyed = false;
    bool FInModalLoop = false;
    bool FReleasePending = false;
    const QEvent* FPreviewedKey = nullptr;
    quint64 FPreviewedTimestamp = 0;
    QPointer<QWidget> FPreviewedReceiver;
};
