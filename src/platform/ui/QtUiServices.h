/*
 * Declares the dialog-backed implementation of the UiServices calls. It adds no state of its own,
 * so one object can serve any number of prompts in turn.
 */
#pragma once

#include "platform/ui/UiServices.h"

namespace ui {

// UiServices on Qt's standard dialogs, parented to the active window.
class QtUiServices : public UiServices
{
public:
    void message(MessageKind kind, const QString& text, const QString& caption = {}) override;
    // Without withCancel the answer is either Yes or No.
    Answer ask(const QString& text, bool withCancel = false, const QString& caption = {}) override;
    // An empty text that was confirmed comes back as an empty string, not as nullopt.
    std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& initial,
                                     bool password = false) override;
    std::optional<QString> chooseOpenFile(const QString& caption, const QString& folder,
                                          const QString& filter) override;
    std::optional<QString> chooseSaveFile(const QString& caption, const QString& folder,
                                          const QString& filter) override;
};

} // namespace ui
