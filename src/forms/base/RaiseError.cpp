/*
 * Turns a message into a translated stop::UserError that unwinds the calling handler.
 */
#include "forms/base/RaiseError.h"

#include "core/messages/Translate.h"
#include "platform/stop/UserError.h"

#include <stdexcept>

void RaiseError(const QString& Message)
{
    throw stop::UserError(Translate(Message, tkMessage));
}
