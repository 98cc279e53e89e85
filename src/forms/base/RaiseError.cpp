#include "forms/base/RaiseError.h"

#include "core/messages/Translate.h"

#include <stdexcept>

void RaiseError(const QString& Message)
{
    throw std::runtime_error(Translate(Message, tkMessage).toStdString());
}
