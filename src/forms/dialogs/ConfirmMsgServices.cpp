/*
 * Sends messages and questions to TFConfirmMsgForm and hands text input and file choices unchanged
 * to the services given at construction. Those are held by reference, so they must outlive this
 * object. PresentMessage passes a complete request on, while message and ask build one without
 * arguments, so their text is not formatted.
 */
#include "forms/dialogs/ConfirmMsgServices.h"

#include "forms/dialogs/ConfirmMsgForm.h"

namespace {

TMessageDialogKind dialogKind(ui::MessageKind kind)
{
    switch (kind) {
    case ui::MessageKind::Warning:
        return TMessageDialogKind::Warning;
    case ui::MessageKind::Error:
        return TMessageDialogKind::Error;
    default:
        // ErrorPlain is never chosen, so an error sent through message has the red edges.
        return TMessageDialogKind::Information;
    }
}

} // namespace

ui::Answer TConfirmMsgServices::PresentMessage(const TMessageRequest& Request)
{
    return TFConfirmMsgForm::Execute(Request);
}

void TConfirmMsgServices::message(ui::MessageKind kind, const QString& text, const QString&)
{
    // Nothing is thrown after an error, unlike ShowError; the caller carries on.
    TFConfirmMsgForm::Execute({dialogKind(kind), text});
}

// Every question of the program is the suite's message dialog, with its Turkish buttons.
ui::Answer TConfirmMsgServices::ask(const QString& text, bool withCancel, const QString&)
{
    // Cancel comes back as an answer, without the abort that Confirm makes of it.
    return TFConfirmMsgForm::Execute({TMessageDialogKind::Question, text, std::nullopt, withCancel});
}

std::optional<QString> TConfirmMsgServices::inputText(const QString& caption, const QString& prompt,
                                                      const QString& initial, bool password)
{
    return FFallback.inputText(caption, prompt, initial, password);
}

std::optional<QString> TConfirmMsgServices::chooseOpenFile(const QString& caption, const QString& folder,
                                                           const QString& filter)
{
    return FFallback.chooseOpenFile(caption, folder, filter);
}

std::optional<QString> TConfirmMsgServices::chooseSaveFile(const QString& caption, const QString& folder,
                                                           const QString& filter)
{
    return FFallback.chooseSaveFile(caption, folder, filter);
}
