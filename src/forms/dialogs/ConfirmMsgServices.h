#pragma once

#include "core/messages/MessageDialogs.h"
#include "platform/ui/UiServices.h"

// The UI services of the running program: messages go to the message dialog
// (with the whole request for the message wrappers); yes/no/cancel questions
// of the plain interface, inputs and file choices go to the services that
// were installed before (the application's standard dialogs).
class TConfirmMsgServices : public ui::UiServices, public TMessageDialogPresenter
{
public:
    explicit TConfirmMsgServices(ui::UiServices& Fallback) : FFallback(Fallback) {}

    ui::Answer PresentMessage(const TMessageRequest& Request) override;

    void message(ui::MessageKind kind, const QString& text, const QString& caption = {}) override;
    ui::Answer ask(const QString& text, bool withCancel = false, const QString& caption = {}) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& initial,
                                     bool password = false) override;
    std::optional<QString> chooseOpenFile(const QString& caption, const QString& folder,
                                          const QString& filter) override;
    std::optional<QString> chooseSaveFile(const QString& caption, const QString& folder,
                                          const QString& filter) override;

private:
    ui::UiServices& FFallback;
};
