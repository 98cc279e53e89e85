#pragma once

#include "support/UiInteraction.h"

#include <functional>
#include <string>

namespace testsupport {

// The UI services test and benchmark programs start with: nothing is
// scripted, so every message and question is handed to the program's
// failure handler with its text (a test fails, a benchmark ends) instead of
// opening a dialog that would wait for a click. What the handler returns to,
// if it returns, gets No, Cancel or no input.
class UnscriptedUiServices : public ui::UiServices
{
public:
    using FailureHandler = std::function<void(const std::string& report)>;

    explicit UnscriptedUiServices(FailureHandler fail) : m_fail(std::move(fail)) {}

    void message(ui::MessageKind kind, const QString& text, const QString& caption = {}) override;
    ui::Answer ask(const QString& text, bool withCancel = false, const QString& caption = {}) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& initial,
                                     bool password = false) override;
    std::optional<QString> chooseOpenFile(const QString& caption, const QString& folder,
                                          const QString& filter) override;
    std::optional<QString> chooseSaveFile(const QString& caption, const QString& folder,
                                          const QString& filter) override;

private:
    void fail(const UiInteraction& interaction) const;

    FailureHandler m_fail;
};

} // namespace testsupport
