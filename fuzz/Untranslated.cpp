// Texts stay as they are: the program's translation service is not part of
// these targets (it is what Translate does before the forms layer installs it).
#include "core/messages/Translate.h"

QString Translate(const QString& Text, int /*Kind*/)
{
    return Text;
}
