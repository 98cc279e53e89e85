#pragma once

// Routines of units that are not built yet, under their final names, with the
// least body that is right for the program as it stands. Each goes when its
// unit lands.

#include "forms/translation/LangDict.h"

#include <QString>

class QObject;
class QWidget;

namespace seams {

// The translation service.
inline void TranslateForm(QObject* Component)
{
    ::TranslateForm(Component);
}

inline QString FindOriginalText(const QString& Text)
{
    return ::FindOriginalText(Text);
}

inline void SetTranslation(const QString& Text, int Kind, const QString& Translation)
{
    ::SetTranslation(Text, Kind, Translation);
}

} // namespace seams
