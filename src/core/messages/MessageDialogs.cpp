/*
 * Wraps each kind of message in a TMessageRequest and passes it to PresentMessage, which gives it
 * whole to a presenter or else formats it for the plain UI services. AskYesNo goes straight to the
 * services instead, so its text meets neither formatting nor a presenter here.
 */
#include "core/messages/MessageDialogs.h"

#include "core/messages/Translate.h"
#include "platform/stop/SilentAbort.h"

#include <QApplication>

namespace {

ui::MessageKind messageKind(TMessageDialogKind kind)
{
    switch (kind) {
    case TMessageDialogKind::Warning:
        return ui::MessageKind::Warning;
    case TMessageDialogKind::Error:
    case TMessageDialogKind::ErrorPlain:
        return ui::MessageKind::Error;
    // PresentMessage answers questions before it gets here, so in practice this is Information.
    default:
        return ui::MessageKind::Information;
    }
}

} // namespace

ui::Answer PresentMessage(const TMessageRequest& Request)
{
    ui::UiServices& services = ui::uiServices();
    if (auto* presenter = dynamic_cast<TMessageDialogPresenter*>(&services))
        return presenter->PresentMessage(Request);

    // Formatted only when values were given, so a percent sign in a plain message is not read as a
    // placeholder.
    const QString text = Request.Args ? FormatText(Request.Msg, *Request.Args) : Request.Msg;
    if (Request.Kind == TMessageDialogKind::Question) return services.ask(text, Request.CanCancel);
    services.message(messageKind(Request.Kind), text);
    return ui::Answer::Yes;
}

void ShowMsg(const QString& Msg)
{
    PresentMessage({TMessageDialogKind::Information, Msg});
}

void ShowMsgFmt(const QString& Fmt, const QVariantList& Args)
{
    PresentMessage({TMessageDialogKind::Information, Fmt, Args});
}

void ShowWarning(const QString& Msg)
{
    PresentMessage({TMessageDialogKind::Warning, Msg});
}

void ShowError(const QString& Msg)
{
    PresentMessage({TMessageDialogKind::Error, Msg});
    throw stop::SilentAbort();
}

bool Confirm(const QString& Msg)
{
    // The last flag, bringing the question to the front, has an effect only with a presenter; the
    // fallback does not pass it on.
    return PresentMessage({TMessageDialogKind::Question, Msg, std::nullopt, false, true}) == ui::Answer::Yes;
}

bool ConfirmFmt(const QString& Fmt, const QVariantList& Args)
{
    return PresentMessage({TMessageDialogKind::Question, Fmt, Args, false, true}) == ui::Answer::Yes;
}

bool AskYesNo(const QString& Text)
{
    return ui::uiServices().ask(Text, true, QApplication::applicationDisplayName()) == ui::Answer::Yes;
}
