#pragma once

#include "forms/translation/TranslationDictionary.h"

#include <QString>
#include <optional>

class QObject;
class QWidget;

// The translation service. Texts are written in Turkish; in another user
// interface language they are looked up by their key form (FoldTurkishChars)
// in table LANGDICT of the setup database, one column per language. Screen
// texts (kind 0) come from ScreenDictionary, loaded at login; messages
// (kind 1) are fetched one at a time into MessageDictionary. Screen texts
// without an entry are recorded once per run with an empty translation.
//
// Windows are translated from the source texts kept per component: a text
// the service wrote is never taken for a new source, so showing a window
// again never translates a translation and translated texts never become
// Turkish keys.

TTranslationDictionary& ScreenDictionary();
TTranslationDictionary& MessageDictionary();

// True for "tr" in any case and for an empty code: no translation.
bool IsTurkishLanguage(const QString& Code);
// The LANGDICT column of a language code: the code upper-cased when it is
// two letters a to z; nullopt otherwise (such a code is never put into SQL).
std::optional<QString> LanguageColumnName(const QString& Code);
// The APPNAME of the running module's screen texts ("DEVORIDI4", "POS", "QNV" or empty).
QString ModuleAppName();

// Adds the language's column when missing and fills ScreenDictionary (the
// first of equal keys in TR order wins); empties MessageDictionary. Nothing
// for Turkish. A code that is not two letters raises an error.
void LoadLanguageDictionary();
// The translation of Text; Text itself outside multi-language mode. A screen
// text without an entry gives an empty text (and is recorded).
QString TranslateText(const QString& Text, bool IsMessage);
// The message translation of Key from the table, or Key.
QString LookupMessageTranslation(const QString& Key);
// Inserts the entry of Text when missing (Kind 0 screen text, 1 message).
void AddTranslation(const QString& Text, int Kind, const QString& Translation = QString());
// Inserts or updates the entry; refuses the Turkish language and keys
// longer than the key column with an error.
void SetTranslation(const QString& Text, int Kind, const QString& Translation);
// The key whose screen translation is Text, or Text.
QString FindOriginalText(const QString& Text);

// Translates the captions, item lists and window title of a window (or the
// actions-free components of any other object). Hints are switched off.
void TranslateForm(QObject* Component);
// Records every screen text of a window's class with AddTranslation: a new
// instance of a registered window class is built for it (the main window and
// objects that are no window class are read from the given instance's source
// texts; no second data module, no start-up is run). Refuses Turkish with
// "Lütfen Önce Bir Dil Seçiniz.". Shows the wait window; the caller hides it.
void CollectFormWords(QObject* Component);

// The untranslated caption of a component (a window: its title) as the
// program set it; its current caption when the service never translated it.
QString TranslationSourceCaption(const QObject* Component);

// Makes TranslateText the lookup of Translate (start-up of the forms layer).
void RegisterTranslationService();
