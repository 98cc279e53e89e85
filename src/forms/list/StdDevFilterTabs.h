#pragma once

#include <QString>
#include <QStringList>

class QTabBar;
namespace db {
class SqlDialect;
}

// The filter tabs under a list: one tab per value of the tab field, and the
// "all" tab first. Both list forms build and read them through these.

// The caption of the "all" tab.
QString AllFilterTabCaption();

// "&0 HEPSI" (AllCaption) followed by "&<n> <value>" for the values, n from 1.
QStringList NumberedFilterTabCaptions(const QStringList& Values,
                                      const QString& AllCaption = AllFilterTabCaption());

// The tabs of a form's settings: with Field set, the first column of TabSql's
// rows numbered, else the lines of Tabs after the "all" tab; empty when there
// is no field or nothing to show.
QStringList FilterTabCaptions(const QString& Field, const QString& TabSql, const QString& Tabs);

// Puts the captions on the strip, 24 pixels high; no captions leave it hidden.
// A tab width above 0 is the width of every tab.
void ShowFilterTabs(QTabBar& Strip, const QStringList& Captions, int TabWidth);

// The condition of the chosen tab on Field: "" for the "all" tab ("HEPS..."
// or "ALL..."), the day for the field TARIH (midnight equals the day), the
// bare key of a "<key>:: <text>" caption when the key is a number, else
// Field=<quoted text>. Throws std::runtime_error for a TARIH tab that is no date.
QString FilterTabCondition(const db::SqlDialect& Dialect, const QString& Field, const QString& Caption);
