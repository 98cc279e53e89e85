#pragma once

#include "core/state/ProgramGlobals.h"

#include <QString>
#include <array>
#include <optional>

// The rights of a user or group code in a window, from its USERD row, as a
// string of digit codes (LISTE "1", EKLE "2", YENILE "3", SIL "4", SEC "5",
// COGALT "6", YAZDIR "7", RAPOR "8", DETAY "9", GORUNTULE "10"), cached for
// the run (RightsCache, emptied by ClearRightsCache). A right is tested by
// searching its code in the string, so "10" also grants "1".
//
// Rows are read under the window's caption as written, without translation
// (TranslationSourceCaption of the forms layer gives it for a translated
// window); the dialog base and the older list form read theirs under the
// caption's key form (RightsFormKey).

// RightsActive, RightsFormColumn, NoRightMessage: rows of core/state/ProgramGlobals.def.

// The rights columns of one USERD row, in the order of their codes.
inline constexpr int RightsColumnCount = 10;
using TRightsRow = std::array<bool, RightsColumnCount>;
inline constexpr int rcEKLE = 1;

// "LISTE,EKLE,...,GORUNTULE".
QString RightsColumnList();
// The codes of the granted rights, in column order.
QString RightsStringOfRow(const TRightsRow& Row);
// The rights without a row: "1" above level 0, "256789" above 1, "3" above 2, "4" above 3.
QString RightsStringOfLevel(int Level);
// The rights of a " MENU" caption without a row: every menu item above level 0.
QString MenuRightsStringOfLevel(int Level);

// The key form of a caption in the rows the dialog base and the older list
// form read: Turkish letters folded to ASCII, "&" removed, upper case.
QString RightsFormKey(const QString& Caption);

// The USERD row of the code and caption; nullopt when there is none (or the
// query failed after reporting its error).
std::optional<TRightsRow> ReadUserRightsRow(const QString& UserCode, const QString& FormCaption);

// Fills the cache entry of UserCode + "-" + FormCaption, and for Digit "1"
// also the entry of the caption's " MENU" row.
void BuildRightsEntry(const QString& UserCode, const QString& FormCaption, const QString& Digit);
bool HasRight(const QString& UserCode, const QString& FormCaption, const QString& Digit);
bool HasListRight(const QString& UserCode, const QString& FormCaption);
bool HasEditRight(const QString& UserCode, const QString& FormCaption);
bool HasSelectRight(const QString& UserCode, const QString& FormCaption);

// How a window is about to be opened, for the form-open rule.
enum class TFormOpenPurpose
{
    ListFormToList,   // a list form opened to list
    ListFormToChange, // a list form opened to edit or add
    ForSelection,     // a form opened to select a record
    OtherForm,        // any other window
    CompanyLogin,     // the company login: never checked
};

// Whether the logged-in user (UserG) may open a window of that caption so;
// true while RightsActive is off.
bool MayOpenForm(TFormOpenPurpose Purpose, const QString& Caption);
// The refusal text (NoRightMessage when set); OlderOpener spells it as the
// older openers do.
QString FormOpenRefusalMessage(const QString& Caption, bool OlderOpener = false);
// MayOpenForm; a refusal is shown with ShowMsg.
bool CheckFormOpenRight(TFormOpenPurpose Purpose, const QString& Caption, bool OlderOpener = false);
