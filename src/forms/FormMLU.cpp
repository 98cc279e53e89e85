/*
 * Base behaviour of the program's windows: opening, closing and destruction, key preview, and
 * editing a caption's translation on the spot. FormCreate prepares the markers and the list of
 * clickable captions; showing the window then tells its opener and translates it. Closing runs
 * through done(), where FormClose decides whether the window stays, hides or is freed, and
 * FDestroyed lets the destroy step run just once. An application-wide event filter offers keys to
 * the form before the control sees them and turns Ctrl+Shift clicks on captions into a translation
 * prompt.
 */
#include "forms/FormMLU.h"

#include "core/Config.h"
#include "core/Passwords.h"
#include "core/SDM.h"
#include "core/TextUtils.h"
#include "core/Translate.h"
#include "forms/ComponentWalk.h"
#include "forms/FormFactory.h"
#include "forms/FormSeams_p.h"
#include "platform/ui/UiServices.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShowEvent>

bool SolarCalendarMode = false;

TFormHotKeyWindows& FormHotKeyWindows()
{
    // Built on the first call, so handlers can be set from start-up code whatever the order of
    // static initialisation.
    static TFormHotKeyWindows windows;
    return windows;
}

QString RightsEditorFilter(const QString& Caption)
{
    return QStringLiteral("(FORM LIKE ") + QuotedSQL(Caption + QLatin1Char('%')) + QStringLiteral(" OR FORM=")
           + QuotedSQL(Caption + QStringLiteral(" Menu")) + QLatin1Char(')');
}

namespace {

constexpr int NodeCount = 8;
// An odd size gives the marker a centre pixel; the offset of 2 in nodePosition puts that pixel on
// the control's edge.
constexpr int NodeSize = 5;

// Indexed by node number, clockwise from the top left corner as in nodePosition; opposite markers
// share a cursor.
const Qt::CursorShape nodeCursors[NodeCount] = {
    Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
    Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
};

// The marker position of node Index around a control, in its parent's coordinates.
QPoint nodePosition(int index, const QRect& r)
{
    // For a control at 10,20 sized 100 by 30, node 0 goes to 8,18 and node 3, halfway down the
    // right edge, to 108,33.
    const int l = r.left(), t = r.top(), w = r.width(), h = r.height();
    switch (index) {
    case 0: return {l - 2, t - 2};
    case 1: return {l + w / 2 - 2, t - 2};
    case 2: return {l + w - 2, t - 2};
    case 3: return {l + w - 2, t + h / 2 - 2};
    case 4: return {l + w - 2, t + h - 2};
    case 5: return {l + w / 2 - 2, t + h - 2};
    case 6: return {l - 2, t + h - 2};
    default: return {l - 2, t + h / 2 - 2};
    }
}

bool isCtrlAlt(Qt::KeyboardModifiers modifiers)
{
    // Masking drops flags such as the keypad one. Shift or Meta held in addition makes the
    // comparison fail, and so does a pressed mouse button.
    const Qt::KeyboardModifiers relevant = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier
                                                        | Qt::MetaModifier);
    return relevant == (Qt::ControlModifier | Qt::AltModifier) && QApplication::mouseButtons() == Qt::NoButton;
}

} // namespace

TFormML::TFormML(QWidget* Owner) : QDialog(Owner)
{
    QFont designFont(QStringLiteral("MS Sans Serif"));
    designFont.setPixelSize(14);
    setFont(designFont);
    // Installed on the application, the filter sees events of every window, so the handlers must
    // check that the receiver belongs to this form.
    qApp->installEventFilter(this);
}

TFormML::~TFormML()
{
    // A window freed with its owner still tells its opener and leaves the tab bar.
    if (!FDestroyed) {
        FDestroyed = true;
        // Derived parts are already gone at this point, so the base version is named outright.
        TFormML::FormDestroy();
    }
}

void TFormML::RunFormDestroy()
{
    if (FDestroyed)
        return;
    // Set before the call, so that neither a nested request nor the destructor runs the step a
    // second time.
    FDestroyed = true;
    FormDestroy();
}

void TFormML::FormCreate()
{
    // The markers must exist first, because InstallCaptionHooks uses FNodes to leave them out.
    CreateNodes();
    // Solar pickers are placed by the forms that use them (UsesSolarPickers).
    if (MultiLanguage)
        InstallCaptionHooks();
}

void TFormML::CreateNodes()
{
    for (int i = 0; i < NodeCount; ++i) {
        auto* node = new QFrame(this);
        node->setObjectName(QStringLiteral("Node%1").arg(i));
        node->setFixedSize(NodeSize, NodeSize);
        node->setFrameShape(QFrame::NoFrame);
        node->setAutoFillBackground(true);
        node->setStyleSheet(QStringLiteral("background-color: black;"));
        node->setCursor(nodeCursors[i]);
        node->hide();
        FNodes << node;
    }
}

void TFormML::InstallCaptionHooks()
{
    // The set is taken once, so a caption created later is not clickable for translation.
    ForEachComponent(this, [this](QObject* component, const TComponentAdapter& adapter) {
        if ((adapter.Roles & crCaptionClick) && !FNodes.contains(component))
            FCaptionHooked << component;
    });
}

// Looks for a handler on the sender itself when that is a form, then on the window containing the
// sender's parent. A button that opened this form thus leads to the form it sits on. With no
// sender or no handler, nobody is told.
void TFormML::NotifyOpener(bool Destroying)
{
    if (!FCSRSender)
        return;
    auto* opener = qobject_cast<TFormML*>(FCSRSender.data());
    auto handlerOf = [Destroying](TFormML* form) -> std::function<void(TFormML*)> {
        return Destroying ? form->FStdFormOnDestroy : form->FStdFormOnShow;
    };
    if (opener && handlerOf(opener)) {
        handlerOf(opener)(this);
        return;
    }
    QWidget* parent = FCSRSender->parentWidget();
    auto* owner = parent ? qobject_cast<TFormML*>(parent->window()) : nullptr;
    if (owner && handlerOf(owner))
        handlerOf(owner)(this);
}

void TFormML::FormShow()
{
    NotifyOpener(false);
    if (!NoShowInWindowList) {
        if (auto* caption = findChild<QAction*>(QStringLiteral("mnuFormCaption")))
            setWindowTitle(caption->text());
    }
    seams::TranslateForm(this);
}

void TFormML::FormClose(TCloseAction& Action)
{
    // Both settings default to 0, so sizes are saved only when automatic saving is switched on and
    // opening maximised is not.
    if (ReadConfig(QStringLiteral("StdForm"), QStringLiteral("Form Boyutu Max Olsun"), QStringLiteral("0"))
            == QLatin1String("0")
        && ReadConfig(QStringLiteral("StdForm"), QStringLiteral("Form Boyutlarını Otomatik Kaydet"),
                      QStringLiteral("0"))
               == QLatin1String("1"))
        seams::FormBoyutlariniKaydet(this);
    // List forms decide themselves whether they stay in memory.
    if (!inherits("TFStdDev"))
        Action = TCloseAction::caFree;
}

void TFormML::FormDestroy()
{
    NotifyOpener(true);
    if (!NoShowInWindowList)
        seams::RemoveFormTab(this);
}

bool TFormML::event(QEvent* Event)
{
    if (Event->type() == FormDestroyEventType()) {
        RunFormDestroy();
        return true;
    }
    return QDialog::event(Event);
}

int TFormML::ShowModal()
{
    return exec();
}

void TFormML::done(int Result)
{
    // The starting value matters for a form whose FormClose leaves Action alone: it is hidden and
    // stays in memory.
    TCloseAction action = TCloseAction::caHide;
    FormClose(action);
    // Returning before QDialog::done keeps the dialog open, and a modal loop keeps running.
    if (action == TCloseAction::caNone)
        return;
    // The result is set and the modal loop told to end before the form is given up; DestroyForm
    // comes last so that no member is used after it.
    QDialog::done(Result);
    if (action == TCloseAction::caFree)
        DestroyForm(this);
}

void TFormML::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; they must not notify the opener or translate again.
    if (!Event->spontaneous())
        FormShow();
}

void TFormML::keyPressEvent(QKeyEvent* Event)
{
    // Escape presses the cancel button only; without one it does nothing.
    if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier) {
        if (FCancelButton && FCancelButton->isVisible() && FCancelButton->isEnabled())
            FCancelButton->click();
        // Returning here keeps the key from QDialog, which would reject the dialog on Escape.
        return;
    }
    QDialog::keyPressEvent(Event);
}

// Gives FormKeyDown or FormKeyUp a copy of the key code that they may change; setting it to 0
// means the key is used up, and the control never receives it.
bool TFormML::PreviewKey(QObject* Watched, QKeyEvent* Event)
{
    auto* widget = qobject_cast<QWidget*>(Watched);
    if (!widget || widget->window() != this)
        return false;
    // A key the control ignores travels on to its parents: preview it once.
    const bool travelling = Event == FPreviewedKey && Event->timestamp() == FPreviewedTimestamp
                            && FPreviewedReceiver && widget != FPreviewedReceiver
                            && widget->isAncestorOf(FPreviewedReceiver);
    // Updated even for a travelling key, so the next parent up is compared with this widget. The
    // event's address alone proves nothing, since a later event may reuse it; hence the timestamp
    // and ancestor tests.
    FPreviewedKey = Event;
    FPreviewedTimestamp = Event->timestamp();
    FPreviewedReceiver = widget;
    if (travelling)
        return false;
    int key = Event->key();
    if (Event->type() == QEvent::KeyPress)
        FormKeyDown(Event, key);
    else
        FormKeyUp(Event, key);
    return key == 0;
}

bool TFormML::eventFilter(QObject* Watched, QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return PreviewKey(Watched, static_cast<QKeyEvent*>(Event));
    case QEvent::MouseButtonPress:
        if (FCaptionHooked.contains(Watched)) {
            auto* mouse = static_cast<QMouseEvent*>(Event);
            if ((mouse->modifiers() & Qt::ControlModifier) && (mouse->modifiers() & Qt::ShiftModifier)) {
                LabelMouseDown(Watched, mouse);
                // Swallows the press, so a button whose caption is being translated is not also
                // clicked.
                return true;
            }
        }
        return false;
    default:
        return false;
    }
}

void TFormML::FormKeyDown(QKeyEvent*, int&) {}

void TFormML::FormKeyUp(QKeyEvent* Event, int& Key)
{
    // Read when the letter is released, so Ctrl and Alt must still be held then. Key is left
    // unchanged, and the control gets the release as well.
    if (!isCtrlAlt(Event->modifiers()))
        return;
    const TFormHotKeyWindows& windows = FormHotKeyWindows();
    if (Key == Qt::Key_L) {
        if (windows.LangDict)
            windows.LangDict(this);
    } else if (Key == Qt::Key_Y) {
        // The handler is tested first, so no password is asked for when there is no editor to
        // open.
        if (!windows.RightsEditor || !AskMainSystemPassword())
            return;
        windows.RightsEditor(this, RightsEditorFilter(windowTitle()));
    }
}

void TFormML::LabelMouseDown(QObject* Sender, QMouseEvent*)
{
    if (auto* control = qobject_cast<QWidget*>(Sender)) {
        inReposition = true;
        PlaceNodes(control);
        inReposition = false;
    }
    // Hides the markers when the function is left, even by an exception; until then they frame the
    // control while the prompt is open.
    struct HideAtEnd
    {
        TFormML* form;
        ~HideAtEnd() { form->HideNodes(); }
    } hideAtEnd{this};
    EtiketOku(Sender);
}

void TFormML::PlaceNodes(QWidget* Control)
{
    FCurrentNodeControl = nullptr;
    QWidget* parent = Control->parentWidget();
    for (int i = 0; i < FNodes.size(); ++i) {
        QPoint at = nodePosition(i, Control->geometry());
        // The markers are children of the form, while the control may sit in a nested panel, so
        // positions are converted through screen coordinates.
        if (parent)
            at = parent->mapToGlobal(at);
        FNodes[i]->move(mapFromGlobal(at));
    }
    FCurrentNodeControl = Control;
    for (QFrame* node : std::as_const(FNodes)) {
        node->show();
        // Raised above their siblings, which could otherwise cover them.
        node->raise();
    }
}

void TFormML::HideNodes()
{
    for (QFrame* node : std::as_const(FNodes))
        node->hide();
}

bool TFormML::IsMessageWindow() const
{
    // The first test includes derived classes; the second accepts only the exact class name.
    return inherits("TFConfirmMsgForm") || qstrcmp(metaObject()->className(), "TFMesajForm") == 0;
}

void TFormML::EtiketOku(QObject* Sender)
{
    if (ReadConfig(QStringLiteral("Language"), QStringLiteral("Etikete DblClick Ile Translation Gir"),
                   QStringLiteral("1"))
        != QLatin1String("1"))
        return;
    const bool messageWindow = IsMessageWindow();
    const QString current = ComponentCaption(Sender);
    // A message window keeps its untranslated text in OrgMsg; for other windows it is looked up
    // from the caption now shown.
    const QString source = messageWindow ? OrgMsg : seams::FindOriginalText(current);
    const std::optional<QString> answer
        = ui::uiServices().inputText(Translate(QStringLiteral("Yeni Etiket"), tkScreenText), source, current);
    // Cancelling, an empty text or the original text itself stores nothing and leaves the caption
    // as it was.
    if (!answer || answer->isEmpty() || *answer == source)
        return;
    if (messageWindow)
        seams::SetTranslation(FoldTurkishChars(OrgMsg).toUpper(), tkMessage, *answer);
    else
        seams::SetTranslation(FoldTurkishChars(source), tkScreenText, *answer);
    // Shows the new text at once, without reopening the window.
    SetComponentCaption(Sender, *answer);
}
