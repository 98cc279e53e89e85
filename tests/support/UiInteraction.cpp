/*
 * Puts recorded interactions into words for failure reports and translates the message kinds of
 * the UI services into those of the record.
 */
#include "support/UiInteraction.h"

namespace testsupport {

std::string UiInteraction::describe() const
{
    return std::string(kindName(kind)) + ": \"" + text.toStdString() + "\" (caption \"" +
           caption.toStdString() + "\")";
}

const char* kindName(UiInteraction::Kind kind)
{
    switch (kind) {
    case UiInteraction::Kind::Information:
        return "information";
    case UiInteraction::Kind::Warning:
        return "warning";
    case UiInteraction::Kind::Error:
        return "error";
    case UiInteraction::Kind::Ask:
        return "yes/no question";
    case UiInteraction::Kind::AskWithCancel:
        return "yes/no/cancel question";
    case UiInteraction::Kind::InputText:
        return "text input";
    case UiInteraction::Kind::InputPassword:
        return "password input";
    case UiInteraction::Kind::OpenFile:
        return "open-file choice";
    case UiInteraction::Kind::SaveFile:
        return "save-file choice";
    }
    // Reached only by a value no case names; without a default label the compiler can warn about a
    // kind left out.
    return "?";
}

UiInteraction::Kind kindOf(ui::MessageKind kind)
{
    switch (kind) {
    case ui::MessageKind::Warning:
        return UiInteraction::Kind::Warning;
    case ui::MessageKind::Error:
        return UiInteraction::Kind::Error;
    case ui::MessageKind::Information:
        // Leaves the switch for the shared return, so a value outside the cases counts as
        // information too.
        break;
    }
    return UiInteraction::Kind::Information;
}

} // namespace testsupport
