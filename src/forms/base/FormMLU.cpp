#include "forms/base/FormMLU.h"

#include "core/data/Config.h"
#include "core/data/ConfigFlag.h"
#include "core/data/DDSet.h"
#include "core/data/SQLLiterals.h"
#include "core/desktop/FormRouter.h"
#include "core/messages/Translate.h"
#include "core/security/Passwords.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/TextUtils.h"
#include "core/windows/FormTabs.h"
#include "forms/base/AccessibleNames.h"
#include "forms/base/CaptionFit.h"
#include "forms/base/DesignFonts.h"
#include "forms/base/FormFactory.h"
#include "forms/base/FormSeams_p.h"
#include "forms/components/ComponentWalk.h"
#include "forms/translation/LangDict.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/ReadingOrder.h"
#include "platform/ui/ScreenPlacement.h"
#include "platform/ui/SolarDatePicker.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WholeToolBars.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFrame>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSet>
#include <QShowEvent>
#include <QTextEdit>
#include <QWidgetAction>

TFormHotKeyWindows& FormHotKeyWindows()
{
    static TFormHotKeyWindows windows;
    return windows;
}

QString RightsEditorFilter(const QString& Caption)
{
    return QStringLiteral("(FORM LIKE ") + QuotedSQL(Caption + QLatin1Char('%')) +
           QStringLiteral(" OR FORM=") + QuotedSQL(Caption + QStringLiteral(" Menu")) + QLatin1Char(')');
}

namespace {

constexpr int NodeCount = 8;
constexpr int NodeSize = 5;

const Qt::CursorShape nodeCursors[NodeCount] = {
    Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
    Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
};

// The marker position of node Index around a control, in its parent's coordinates.
QPoint nodePosition(int index, const QRect& r)
{
    const int l = r.left(), t = r.top(), w = r.width(), h = r.height();
    switch (index) {
    case 0:
        return {l - 2, t - 2};
    case 1:
        return {l + w / 2 - 2, t - 2};
    case 2:
        return {l + w - 2, t - 2};
    case 3:
        return {l + w - 2, t + h / 2 - 2};
    case 4:
        return {l + w - 2, t + h - 2};
    case 5:
        return {l + w / 2 - 2, t + h - 2};
    case 6:
        return {l - 2, t + h - 2};
    default:
        return {l - 2, t + h / 2 - 2};
    }
}

bool isCtrlAlt(Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers relevant =
        modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
    return relevant == (Qt::ControlModifier | Qt::AltModifier) &&
           QApplication::mouseButtons() == Qt::NoButton;
}

const QString SolarPickerPrefix = QStringLiteral("PERS_");

// Puts Cover where Editor was (same parent, place and layout slot) and hides Editor.
void coverEditor(QWidget* Editor, QWidget* Cover)
{
    QWidget* parent = Editor->parentWidget();
    Cover->setParent(parent);
    Cover->setGeometry(Editor->geometry());
    if (parent && parent->layout()) delete parent->layout()->replaceWidget(Editor, Cover);
    Editor->hide();
    Cover->show();
}

bool isOrInside(const QWidget* Container, const QWidget* Widget)
{
    return Widget == Container || Container->isAncestorOf(Widget);
}

} // namespace

TDDSetRef::~TDDSetRef()
{
    if (FDataSet) FDataSet->removeObserver(this);
}

TDDSetRef& TDDSetRef::operator=(TDDSet* DataSet)
{
    if (DataSet == FDataSet) return *this;
    if (FDataSet) FDataSet->removeObserver(this);
    FDataSet = DataSet;
    if (FDataSet) FDataSet->addObserver(this);
    return *this;
}

// One filter on the application serves every window. A filter per window
// would be installed while another window handles a key (a window opened by
// a hot key): the application's filter list shifts and the handling window
// would get the same key a second time.
class TFormMLEventPreview : public QObject
{
public:
    static void Install()
    {
        static QPointer<TFormMLEventPreview> preview;
        if (preview) return;
        preview = new TFormMLEventPreview(qApp);
        qApp->installEventFilter(preview);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        const QEvent::Type type = Event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::MouseButtonPress)
            return false;
        auto* widget = qobject_cast<QWidget*>(Watched);
        auto* form = widget ? qobject_cast<TFormML*>(widget->window()) : nullptr;
        if (!form) return false;
        bool consumed = true; // a handler that stopped ends the event
        ui::runGuarded([&] { consumed = form->PreviewEvent(widget, Event); });
        return consumed;
    }

private:
    using QObject::QObject;
};

TFormML::TFormML(QWidget* Owner) : QDialog(Owner)
{
    setFont(FormMLDesignFont());
    TFormMLEventPreview::Install();
}

TFormML::~TFormML()
{
    // A window freed with its owner still tells its opener and leaves the tab bar.
    if (!FDestroyed) {
        FDestroyed = true;
        TFormML::FormDestroy();
    }
}

void TFormML::RunFormDestroy()
{
    if (FDestroyed) return;
    FDestroyed = true;
    FormDestroy();
}

void TFormML::FormCreate()
{
    CreateNodes();
    if (SolarCalendarMode && UsesSolarPickers()) CreateSolarPickers();
    if (MultiLanguage) InstallCaptionHooks();
}

void TFormML::CreateNodes()
{
    for (int i = 0; i < NodeCount; ++i) {
        auto* node = new QFrame(this);
        node->setObjectName(QStringLiteral("Node%1").arg(i));
        node->setFixedSize(NodeSize, NodeSize);
        node->setFrameShape(QFrame::NoFrame);
        node->setAutoFillBackground(true);
        QPalette black = node->palette();
        black.setColor(QPalette::Window, Qt::black);
        node->setPalette(black);
        node->setCursor(nodeCursors[i]);
        node->hide();
        FNodes << node;
    }
}

// Covers the shown date editors of the window with solar pickers: a
// data-bound one by a picker that writes its field, a plain one by a picker
// that follows it; a plain one in a bar item by a picker in the same bar.
void TFormML::CreateSolarPickers()
{
    const QList<QObject*> components = FormComponents(this);
    QSet<const QObject*> barControls;
    for (const QObject* component : components) {
        if (const QWidget* control = ContainerControl(component)) barControls << control;
    }
    for (QObject* component : components) {
        if (HasComponentRole(component, crControlContainer)) {
            QWidget* control = ContainerControl(component);
            if (control && HasComponentRole(control, crDateEdit) && !IsDataBound(control))
                CoverBarDateEdit(static_cast<QWidgetAction*>(component), static_cast<QDateEdit*>(control));
        } else if (HasComponentRole(component, crDateEdit) && !barControls.contains(component)) {
            auto* edit = static_cast<QDateEdit*>(component);
            if (!edit->isHidden()) CoverDateEdit(edit);
        }
    }
    connect(qApp, &QApplication::focusChanged, this,
            ui::guarded([this](QWidget* Old, QWidget* Now) { SolarPickerFocusChanged(Old, Now); }));
}

ui::SolarDatePicker* TFormML::NewSolarPicker(const QString& TextHint)
{
    auto* picker = new ui::SolarDatePicker(this);
    picker->setDateKind(ui::SolarDatePicker::DateKind::Solar);
    picker->setDivider(u'.');
    picker->setTextHint(TextHint);
    SemsiTakvim << picker;
    return picker;
}

void TFormML::CoverDateEdit(QDateEdit* Edit)
{
    ui::SolarDatePicker* picker;
    if (IsDataBound(Edit)) {
        picker = NewSolarPicker(DataFieldOf(Edit));
        picker->setObjectName(SolarPickerPrefix + Edit->objectName());
        picker->setProperty(DataFieldProperty, DataFieldOf(Edit));
    } else {
        picker = NewSolarPicker(Edit->objectName());
        connect(picker, &QDateEdit::dateChanged, this,
                ui::guarded([this, picker] { SolarDateChange(picker); }));
    }
    coverEditor(Edit, picker);
}

void TFormML::CoverBarDateEdit(QWidgetAction* Item, QDateEdit* Edit)
{
    connect(Edit, &QDateEdit::dateChanged, this, ui::guarded([this, Edit] { SolarDateChange(Edit); }));
    ui::SolarDatePicker* picker = NewSolarPicker(Edit->objectName());
    picker->setObjectName(SolarPickerPrefix + Edit->objectName());
    connect(picker, &QDateEdit::dateChanged, this, ui::guarded([this, picker] { SolarDateChange(picker); }));
    picker->setParent(Edit->parentWidget());
    // A bar item keeps the control it was given: the picker's item takes its place.
    auto* pickerItem = new QWidgetAction(Item->parent());
    pickerItem->setDefaultWidget(picker);
    const QList<QObject*> bars = Item->associatedObjects();
    for (QObject* bar : bars) {
        if (auto* widget = qobject_cast<QWidget*>(bar)) widget->insertAction(Item, pickerItem);
    }
    Item->setVisible(false);
}

// The data-bound pickers show their fields of the record; a null field or
// an empty record leaves its picker empty.
void TFormML::FillSolarPickers()
{
    if (!TRecDDSET || !TRecDDSET->isActive()) return;
    const bool noRecord = TRecDDSET->isEmpty();
    for (const QPointer<ui::SolarDatePicker>& picker : std::as_const(SemsiTakvim)) {
        if (!picker) continue;
        const db::Field* field = TRecDDSET->findField(picker->textHint());
        if (field) picker->setPickedDate(noRecord || field->isNull() ? QDate() : field->asDate());
    }
}

// A data-bound picker is left when focus moves from it to another control of
// this window; not when the window hides or loses activation, when the
// picker's popup opens, nor when the cancel button takes the click.
void TFormML::SolarPickerFocusChanged(QWidget* Old, QWidget* Now)
{
    if (!Old || !Now || Now->window() != this || Now == FCancelButton) return;
    for (const QPointer<ui::SolarDatePicker>& picker : std::as_const(SemsiTakvim)) {
        if (picker && IsDataBound(picker) && isOrInside(picker, Old) && !isOrInside(picker, Now))
            SolarPickerExit(picker);
    }
}

void TFormML::SolarPickerExit(QObject* Sender)
{
    auto* picker = qobject_cast<ui::SolarDatePicker*>(Sender);
    if (!picker || picker->isEmpty() || !TRecDDSET || !TRecDDSET->isActive()) return;
    db::Field& field = TRecDDSET->fieldByName(picker->textHint());
    if (TRecDDSET->state() == db::DatasetState::Browse) TRecDDSET->edit();
    // The Gregorian date as year-month-day text, the date form fields take.
    field.setAsString(picker->gregorianText(u'-'));
}

void TFormML::SolarDateChange(QObject* Sender)
{
    if (auto* picker = qobject_cast<ui::SolarDatePicker*>(Sender)) {
        if (picker->isEmpty() || picker->textHint().isEmpty()) return;
        auto* edit = findChild<QDateEdit*>(picker->textHint());
        if (edit && !qobject_cast<ui::SolarDatePicker*>(edit)) edit->setDate(picker->pickedDate());
        return;
    }
    auto* edit = qobject_cast<QDateEdit*>(Sender);
    if (!edit || edit->objectName().isEmpty()) return;
    if (auto* picker = findChild<ui::SolarDatePicker*>(SolarPickerPrefix + edit->objectName()))
        picker->setPickedDate(edit->date());
}

void TFormML::InstallCaptionHooks()
{
    ForEachComponent(this, [this](QObject* component, const TComponentAdapter& adapter) {
        if ((adapter.Roles & crCaptionClick) && !FNodes.contains(component)) FCaptionHooked << component;
        if (adapter.FilterRowText)
            SetComponentFilterRowText(component, Translate(adapter.FilterRowText(component), tkScreenText));
    });
}

void TFormML::NotifyOpener(bool Destroying)
{
    if (!FCSRSender) return;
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
    if (owner && handlerOf(owner)) handlerOf(owner)(this);
}

void TFormML::FormShow()
{
    NotifyOpener(false);
    if (!NoShowInWindowList) {
        if (auto* caption = findChild<QAction*>(QStringLiteral("mnuFormCaption")))
            setWindowTitle(caption->text());
    }
    FillSolarPickers();
    seams::TranslateForm(this);
}

void TFormML::FormClose(TCloseAction& Action)
{
    if (ReadConfig(QStringLiteral("StdForm"), QStringLiteral("Form Boyutu Max Olsun"), QStringLiteral("0")) ==
            QLatin1String("0") &&
        ReadConfigFlag(QStringLiteral("StdForm"), QStringLiteral("Form Boyutlarını Otomatik Kaydet"), false))
        ::FormBoyutlariniKaydet(this);
    // List forms decide themselves whether they stay in memory.
    if (!inherits("TFStdDev")) Action = TCloseAction::caFree;
}

void TFormML::FormDestroy()
{
    NotifyOpener(true);
    if (!NoShowInWindowList) RemoveFormTab(this);
    // The pickers themselves go with their parents.
    SemsiTakvim.clear();
}

bool TFormML::event(QEvent* Event)
{
    if (Event->type() == FormDestroyEventType()) {
        ui::runGuarded([this] { RunFormDestroy(); });
        return true;
    }
    return QDialog::event(Event);
}

int TFormML::ShowModal()
{
    return exec();
}

// A window freed on close while shown modally is released only once its
// caller has it back: the caller may still read it, and frees it at most once
// (its own DestroyForm and the release free the same live window).
int TFormML::exec()
{
    const bool outerModal = FInModalLoop;
    FInModalLoop = true;
    const int result = QDialog::exec();
    FInModalLoop = outerModal;
    if (FReleasePending && !FInModalLoop) {
        FReleasePending = false;
        Release();
    }
    return result;
}

void TFormML::Release()
{
    DestroyForm(this);
}

TCloseAction TFormML::AskCloseAction()
{
    TCloseAction action = TCloseAction::caHide;
    FormClose(action);
    return action;
}

void TFormML::FinishClose(TCloseAction Action)
{
    if (Action != TCloseAction::caFree) return;
    if (FInModalLoop)
        FReleasePending = true;
    else
        Release();
}

void TFormML::done(int Result)
{
    const TCloseAction action = AskCloseAction();
    if (action == TCloseAction::caNone) return;
    QDialog::done(Result);
    FinishClose(action);
}

// QDialog asks nothing when a hidden window closes; it closes as a shown one
// does: the close handler decides, and a window freed on close is freed.
void TFormML::closeEvent(QCloseEvent* Event)
{
    if (isVisible()) {
        QDialog::closeEvent(Event); // rejects: done() asks the close handler
        return;
    }
    TCloseAction action = TCloseAction::caNone;
    ui::runGuarded([&] { action = AskCloseAction(); });
    Event->setAccepted(action != TCloseAction::caNone);
    FinishClose(action);
}

void TFormML::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    if (Event->spontaneous()) return;
    ui::runGuarded([this] { FormShow(); });
    // Also after a show step that failed: the window is on screen all the same.
    ui::runGuarded([this] {
        ui::letToolBarButtonsTakeTab(this);
        FitControlsToText(this);
        NameControlsForScreenReaders(this);
        ui::keepOnScreen(this);
    });
}

void TFormML::keyPressEvent(QKeyEvent* Event)
{
    // Escape presses the cancel button only; without one it does nothing.
    if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier) {
        if (FCancelButton && FCancelButton->isVisible() && FCancelButton->isEnabled()) FCancelButton->click();
        return;
    }
    QDialog::keyPressEvent(Event);
}

bool TFormML::focusNextPrevChild(bool Next)
{
    if (KeepsTabOrder) return QDialog::focusNextPrevChild(Next);
    return ui::focusNextInReadingOrder(this, Next) || QDialog::focusNextPrevChild(Next);
}

namespace {

// A control that uses Tab itself instead of passing it on.
bool KeepsTab(const QWidget* Control)
{
    return qobject_cast<const QAbstractSpinBox*>(Control) || qobject_cast<const QPlainTextEdit*>(Control) ||
           qobject_cast<const QTextEdit*>(Control);
}

} // namespace

bool TFormML::PreviewKey(QWidget* Watched, QKeyEvent* Event)
{
    // A key the control ignores travels on to its parents: preview it once.
    const bool travelling = Event == FPreviewedKey && Event->timestamp() == FPreviewedTimestamp &&
                            FPreviewedReceiver && Watched != FPreviewedReceiver &&
                            Watched->isAncestorOf(FPreviewedReceiver);
    FPreviewedKey = Event;
    FPreviewedTimestamp = Event->timestamp();
    FPreviewedReceiver = Watched;
    if (travelling) return false;
    int key = Event->key();
    if (Event->type() == QEvent::KeyPress)
        FormKeyDown(Event, key);
    else
        FormKeyUp(Event, key);
    if (key == 0) return true;
    // Tab leaves the controls that would keep it (a memo, the parts of a date
    // or a number): the window walks on in reading order.
    const bool tab = (key == Qt::Key_Tab || key == Qt::Key_Backtab) &&
                     !(Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!tab || KeepsTabOrder || Event->type() != QEvent::KeyPress || Watched->window() != this ||
        !KeepsTab(QApplication::focusWidget()))
        return false;
    return focusNextPrevChild(key == Qt::Key_Tab && !(Event->modifiers() & Qt::ShiftModifier));
}

bool TFormML::PreviewEvent(QWidget* Watched, QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return PreviewKey(Watched, static_cast<QKeyEvent*>(Event));
    case QEvent::MouseButtonPress: {
        // A press on a part of a composite (a check group's item) is a press on the composite.
        QObject* component = OwningComponent(Watched);
        if (FCaptionHooked.contains(component)) {
            auto* mouse = static_cast<QMouseEvent*>(Event);
            if ((mouse->modifiers() & Qt::ControlModifier) && (mouse->modifiers() & Qt::ShiftModifier)) {
                LabelMouseDown(component, mouse);
                return true;
            }
        }
        return false;
    }
    default:
        return false;
    }
}

void TFormML::FormKeyDown(QKeyEvent*, int&) {}

void TFormML::FormKeyUp(QKeyEvent* Event, int& Key)
{
    if (!isCtrlAlt(Event->modifiers())) return;
    const TFormHotKeyWindows& windows = FormHotKeyWindows();
    if (Key == Qt::Key_L) {
        if (windows.LangDict) windows.LangDict(this);
    } else if (Key == Qt::Key_Y) {
        if (!windows.RightsEditor || !AskMainSystemPassword()) return;
        const QString caption = TranslationSourceCaption(this);
        windows.RightsEditor(this, caption, RightsEditorFilter(caption));
    }
}

void TFormML::LabelMouseDown(QObject* Sender, QMouseEvent*)
{
    if (auto* control = qobject_cast<QWidget*>(Sender)) {
        inReposition = true;
        PlaceNodes(control);
        inReposition = false;
    }
    const auto hideAtEnd = qScopeGuard([this] { HideNodes(); });
    EtiketOku(Sender);
}

void TFormML::PlaceNodes(QWidget* Control)
{
    FCurrentNodeControl = nullptr;
    QWidget* parent = Control->parentWidget();
    for (int i = 0; i < FNodes.size(); ++i) {
        QPoint at = nodePosition(i, Control->geometry());
        if (parent) at = parent->mapToGlobal(at);
        FNodes[i]->move(mapFromGlobal(at));
    }
    FCurrentNodeControl = Control;
    for (QFrame* node : std::as_const(FNodes)) {
        node->show();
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
    return inherits("TFConfirmMsgForm") || qstrcmp(metaObject()->className(), "TFMesajForm") == 0;
}

void TFormML::EtiketOku(QObject* Sender)
{
    if (ReadConfig(QStringLiteral("Language"), QStringLiteral("Etikete DblClick Ile Translation Gir"),
                   QStringLiteral("1")) != QLatin1String("1"))
        return;
    const bool messageWindow = IsMessageWindow();
    const QString current = ComponentCaption(Sender);
    const QString source = messageWindow ? OrgMsg : seams::FindOriginalText(current);
    const std::optional<QString> answer =
        ui::uiServices().inputText(Translate(QStringLiteral("Yeni Etiket"), tkScreenText), source, current);
    if (!answer || answer->isEmpty() || *answer == source) return;
    if (messageWindow)
        seams::SetTranslation(FoldTurkishChars(OrgMsg).toUpper(), tkMessage, *answer);
    else
        seams::SetTranslation(FoldTurkishChars(source), tkScreenText, *answer);
    SetComponentCaption(Sender, *answer);
    FitControlsToText(this);
}
