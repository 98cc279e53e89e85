#pragma once

#include "platform/ui/UiServices.h"

#include <QString>
#include <string>

namespace testsupport {

// One question or message that reached the UI services.
struct UiInteraction
{
    enum class Kind
    {
        Information,
        Warning,
        Error,
        Ask,
        AskWithCancel,
        InputText,
        InputPassword,
        OpenFile,
        SaveFile
    };

    Kind kind;
    QString text; // message, question or prompt
    QString caption;
    QString detail; // input: the initial text; files: folder and filter joined by '|'

    // "error: "<text>" (caption "<caption>")", for failure reports.
    std::string describe() const;
};

// "information", "yes/no question", ...
const char* kindName(UiInteraction::Kind kind);
UiInteraction::Kind kindOf(ui::MessageKind kind);

} // namespace testsupport
