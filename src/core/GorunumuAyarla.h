#pragma once

#include "core/state/ProgramGlobals.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The skins the program offers, in menu order.
QStringList AvailableSkinNames();
// CurrentSkinName: rows of core/state/ProgramGlobals.def.
// The skin of a day when no theme is configured: the whole day number modulo 5.
QString SkinOfDay(const QDate& Day);
