// Translation of windows: the component walk with the source texts kept per
// component, the list rule, and the collection of a window's screen texts.

#include "forms/translation/LangDict.h"

#include "core/logs/SQLMonitor.h"
#include "core/messages/Translate.h"
#include "core/state/ProgramGlobals.h"
#include "core/windows/FormClasses.h"
#include "core/windows/WaitForms.h"
#include "forms/components/ComponentWalk.h"
#include "forms/components/DelimitedText.h"
#include "platform/stop/UserError.h"

#include <QAction>
#include <QWidget>
#include <algorithm>
#include <stdexcept>

namespace {

// Where a component keeps the untranslated text of one aspect and the text
// the service wrote last.
struct TTextAspect
{
    const char* Source;
    const char* Shown;
};

constexpr TTextAspect CaptionAspect{"korvanaSourceCaption", "korvanaShownCaption"};
constexpr TTextAspect ItemsAspect{"korvanaSourceItems", "korvanaShownItems"};
constexpr TTextAspect TitleAspect{"korvanaSourceTitle", "korvanaShownTitle"};
constexpr TTextAspect ButtonsAspect{"korvanaSourceButtons", "korvanaShownButtons"};

// An editor's buttons as one text: index, ":" and caption of each, joined with ",".
QString buttonListText(const QStringList& Captions)
{
    QStringList entries;
    for (qsizetype i = 0; i < Captions.size(); ++i)
        entries << QString::number(i) + QLatin1Char(':') + Captions.at(i);
    return entries.join(u',');
}

// One button without a caption: nothing to translate or collect.
bool isBlankButtonList(const QString& Text)
{
    return Text.isEmpty() || Text == QLatin1String("0:");
}

// Element Index of a translated button list without its "Index:" prefix.
QString withoutButtonIndex(const QString& Element, qsizetype Index)
{
    const QString prefix = QString::number(Index) + QLatin1Char(':');
    return Element.startsWith(prefix) ? Element.mid(prefix.size()) : Element;
}

// The text the service wrote for the aspect, when the component still shows it.
std::optional<QString> rememberedSource(const QObject* Component, TTextAspect Aspect, const QString& Current)
{
    const QVariant shown = Component->property(Aspect.Shown);
    if (shown.isValid() && shown.toString() == Current) return Component->property(Aspect.Source).toString();
    return std::nullopt;
}

// The source to translate: the remembered one while the component shows what
// the service wrote; otherwise the current text, or, when that is a known
// translation (copied from a translated text or typed in the caption
// editor), its key.
QString translationSource(const QObject* Component, TTextAspect Aspect, const QString& Current)
{
    if (const std::optional<QString> source = rememberedSource(Component, Aspect, Current)) return *source;
    return FindOriginalText(Current);
}

void remember(QObject* Component, TTextAspect Aspect, const QString& Source, const QString& Shown)
{
    Component->setProperty(Aspect.Source, Source);
    Component->setProperty(Aspect.Shown, Shown);
}

// The untranslated text of an aspect: remembered, or the current text.
QString untranslated(const QObject* Component, TTextAspect Aspect, const QString& Current)
{
    return rememberedSource(Component, Aspect, Current).value_or(Current);
}

bool isMessageWindow(const QObject* Form)
{
    return Form->inherits("TFConfirmMsgForm") || qstrcmp(Form->metaObject()->className(), "TFMesajForm") == 0;
}

// Components the service leaves alone: actions, and the message of a message
// window (it is a message, translated by the window itself).
bool isSkipped(const QObject* Form, const QObject* Component)
{
    if (qobject_cast<const QAction*>(Component)) return true;
    return isMessageWindow(Form) && Component->objectName() == QLatin1String("lblmsg");
}

QList<QObject*> componentsOf(const QObject* Owner)
{
    if (const auto* widget = qobject_cast<const QWidget*>(Owner)) return FormComponents(widget);
    return Owner->findChildren<QObject*>();
}

void translateCaption(QObject* Component)
{
    const QString current = ComponentCaption(Component);
    if (current.trimmed().isEmpty()) return;
    const QString source = translationSource(Component, CaptionAspect, current);
    const QString translation = TranslateText(source, false);
    const QString shown = translation.trimmed().isEmpty() ? current : translation;
    if (shown != current) SetComponentCaption(Component, shown);
    remember(Component, CaptionAspect, source, shown);
}

// The list rule: the list text Current is translated as one screen text and
// split at ","; the elements are to be written back element by element when
// some hold text and they differ from the source (empty otherwise). Source
// receives the text that was translated.
QStringList translatedElements(const QObject* Component, TTextAspect Aspect, const QString& Current,
                               QString& Source)
{
    Source = translationSource(Component, Aspect, Current);
    const QStringList elements = SplitDelimitedText(TranslateText(Source, false));
    const bool someText = std::any_of(elements.cbegin(), elements.cend(),
                                      [](const QString& element) { return !element.trimmed().isEmpty(); });
    if (!someText || DelimitedText(elements, u',', true) == Source) return {};
    return elements;
}

void translateItems(QObject* Component)
{
    const QString current = ComponentItemsText(Component);
    if (current.trimmed().isEmpty()) return;
    QString source;
    const QStringList elements = translatedElements(Component, ItemsAspect, current, source);
    if (!elements.isEmpty()) SetComponentItems(Component, elements);
    remember(Component, ItemsAspect, source, ComponentItemsText(Component));
}

void translateButtons(QObject* Component)
{
    QStringList captions = ComponentButtons(Component);
    const QString current = buttonListText(captions);
    if (isBlankButtonList(current)) return;
    QString source;
    const QStringList elements = translatedElements(Component, ButtonsAspect, current, source);
    for (qsizetype i = 0; i < captions.size() && i < elements.size(); ++i)
        captions[i] = withoutButtonIndex(elements.at(i), i);
    if (!elements.isEmpty()) SetComponentButtons(Component, captions);
    remember(Component, ButtonsAspect, source, buttonListText(ComponentButtons(Component)));
}

void translateComponent(QObject* Component)
{
    const TComponentAdapter& adapter = ComponentAdapterFor(Component);
    if (adapter.Buttons) translateButtons(Component);
    if (adapter.Caption) translateCaption(Component);
    if (qobject_cast<QWidget*>(Component)) ClearComponentHints(Component);
    if (adapter.Items) translateItems(Component);
}

void translateTitle(QWidget* Form)
{
    const QString current = Form->windowTitle();
    const QString source = translationSource(Form, TitleAspect, current);
    const QString shown = Translate(source, tkScreenText);
    if (shown != current) Form->setWindowTitle(shown);
    remember(Form, TitleAspect, source, shown);
}

void collectComponent(QObject* Component)
{
    const TComponentAdapter& adapter = ComponentAdapterFor(Component);
    if (adapter.Caption)
        AddTranslation(untranslated(Component, CaptionAspect, ComponentCaption(Component)), tkScreenText);
    if (adapter.Items)
        AddTranslation(untranslated(Component, ItemsAspect, ComponentItemsText(Component)), tkScreenText);
    if (adapter.Buttons) {
        const QString buttons =
            untranslated(Component, ButtonsAspect, buttonListText(ComponentButtons(Component)));
        if (!isBlankButtonList(buttons)) AddTranslation(buttons, tkScreenText);
    }
}

// A new instance of a window class for CollectFormWords, freed with the guard.
struct TFreshInstance
{
    QWidget* Form = nullptr;
    ~TFreshInstance() { DestroyForm(Form); }
};

// Only windows of a registered class are built again; the main window and
// the data module are never built twice.
QWidget* newInstanceOf(QObject* Component)
{
    auto* widget = qobject_cast<QWidget*>(Component);
    if (!widget || !widget->isWindow() || widget == ApplicationMainForm()) return nullptr;
    const QString className = QString::fromLatin1(Component->metaObject()->className());
    return IsFormClassRegistered(className) ? CreateFormOfClass(className) : nullptr;
}

} // namespace

void TranslateForm(QObject* Component)
{
    if (!MultiLanguage || !Component) return;
    SQLMonitorAdd(QStringLiteral("Translate Start  "), false);
    for (QObject* component : componentsOf(Component))
        if (!isSkipped(Component, component)) translateComponent(component);
    SQLMonitorAdd(QStringLiteral("Translate End  "), false);
    if (Component->inherits("TFSimple")) translateTitle(static_cast<QWidget*>(Component));
}

void CollectFormWords(QObject* Component)
{
    if (IsTurkishLanguage(LanguageCode))
        throw stop::UserError(Translate(QStringLiteral("Lütfen Önce Bir Dil Seçiniz."), tkMessage));
    // The wait text is set untranslated, so that it is not recorded itself.
    ShowWaitForm(QString());
    UpdateWaitForm(Component->objectName() + QStringLiteral(" is translated now..."));
    TFreshInstance fresh{newInstanceOf(Component)};
    QObject* owner = fresh.Form ? fresh.Form : Component;
    for (QObject* component : componentsOf(owner))
        if (!isSkipped(owner, component)) collectComponent(component);
}

QString TranslationSourceCaption(const QObject* Component)
{
    if (const auto* widget = qobject_cast<const QWidget*>(Component); widget && widget->isWindow())
        return untranslated(Component, TitleAspect, widget->windowTitle());
    return untranslated(Component, CaptionAspect, ComponentCaption(Component));
}
