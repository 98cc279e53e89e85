#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The skins the program offers, in menu order.
QStringList AvailableSkinNames();
// The skin in use ("Native" for the platform style; empty before the first choice).
extern QString CurrentSkinName;
// The skin of a day when no theme is configured: the whole day number modulo 5.
QString SkinOfDay(const QDate& Day);
