/*
 * Turns each UI request into a UiInteraction and passes its description to the failure handler. If
 * the handler returns, the caller gets the answer of a user who declined.
 */
#include "support/UnscriptedUiServices.h"

namespace testsupport {

void UnscriptedUiServices::fail(const UiInteraction& interaction) const
{
    // The handler must not be empty: calling an empty std::function throws std::bad_function_call.
    m_fail("unscripted " + interaction.describe());
}

void UnscriptedUiServices::message(ui::MessageKind kind, const QString& text, const QString& caption)
{
    fail({kindOf(kind), text, caption, {}});
}

ui::Answer UnscriptedUiServices::ask(const QString& text, bool withCancel, const QString& caption)
{
    fail({withCancel ? UiInteraction::Kind::AskWithCancel : UiInteraction::Kind::Ask, text, caption, {}});
    // Cancel is returned only where the question offered it; a plain yes/no question gets No.
    return withCancel ? ui::Answer::Cancel : ui::Answer::No;
}

std::optional<QString> UnscriptedUiServices::inputText(const QString& caption, const QString& prompt,
                                                       const QString& initial, bool password)
{
    fail({password ? UiInteraction::Kind::InputPassword : UiInteraction::Kind::InputText, prompt, caption,
          initial});
    return std::nullopt;
}

std::optional<QString> UnscriptedUiServices::chooseOpenFile(const QString& caption, const QString& folder,
                                                            const QString& filter)
{
    // There is no separate prompt, so the caption also serves as the text. Folder "/tmp" and
    // filter "*.xml" give the detail "/tmp|*.xml".
    fail({UiInteraction::Kind::OpenFile, caption, caption, folder + QLatin1Char('|') + filter});
    return std::nullopt;
}

std::optional<QString> UnscriptedUiServices::chooseSaveFile(const QString& caption, const QString& folder,
                                                            const QString& filter)
{
    fail({UiInteraction::Kind::SaveFile, caption, caption, folder + QLatin1Char('|') + filter});
    return std::nullopt;
}

} // namespace testsupport
