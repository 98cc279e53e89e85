#pragma once

#include "platform/ui/UiServices.h"

#include <QString>
#include <QVariantList>
#include <optional>

// Kinds of the message dialog.
enum class TMessageDialogKind
{
    Information,
    Warning,
    Error,      // error picture and the red frame
    ErrorPlain, // error picture without the red frame (the formatted error)
    Question
};

// One call of the message dialog: the message as passed (the dictionary key),
// the values of its format placeholders when it has them, the third button of
// a question, and whether a question is brought to the front first.
struct TMessageRequest
{
    TMessageRequest(TMessageDialogKind AKind, QString AMsg, std::optional<QVariantList> AArgs = std::nullopt,
                    bool ACanCancel = false, bool ABringToFront = false)
        : Kind(AKind), Msg(std::move(AMsg)), Args(std::move(AArgs)), CanCancel(ACanCancel),
          BringToFront(ABringToFront)
    {
    }

    TMessageDialogKind Kind = TMessageDialogKind::Information;
    QString Msg;
    std::optional<QVariantList> Args;
    bool CanCancel = false;
    bool BringToFront = false;
};

// A UI-services implementation that also implements this interface gets the
// whole request (the message dialog translates the unformatted message);
// others get the formatted text through message() and ask().
class TMessageDialogPresenter
{
public:
    virtual ~TMessageDialogPresenter() = default;
    // Shows the dialog; Yes/No/Cancel for questions, Yes when a message was closed.
    virtual ui::Answer PresentMessage(const TMessageRequest& Request) = 0;
};

// Shows Request through the installed UI services, without aborting.
ui::Answer PresentMessage(const TMessageRequest& Request);

void ShowMsg(const QString& Msg);
void ShowMsgFmt(const QString& Fmt, const QVariantList& Args);
void ShowWarning(const QString& Msg);
// Shows the error and stops the current action: throws stop::SilentAbort after
// the dialog has closed, so it never returns to its caller.
[[noreturn]] void ShowError(const QString& Msg);
// True on Yes.
bool Confirm(const QString& Msg);
bool ConfirmFmt(const QString& Fmt, const QVariantList& Args);
// Yes, No and Cancel; true only on Yes. The text is not translated.
bool AskYesNo(const QString& Text);
