#pragma once

#include <QString>
#include <QVariantList>

// Kinds of translated texts.
enum TTranslateKind : int
{
    tkScreenText = 0,
    tkMessage = 1
};

// The translation service's lookup; the forms layer installs it at start-up.
// Until then every text stays as it is (the Turkish user interface needs no
// translation).
using TTranslateTextFunction = QString (*)(const QString& Text, bool IsMessage);
void SetTranslateTextFunction(TTranslateTextFunction Function);

// The translation of Text; Text itself when the translation is blank, so an
// untranslated or blank entry never blanks a caption.
QString Translate(const QString& Text, int Kind = tkScreenText);
// Translate(Fmt, Kind) formatted with Args. A translation whose placeholders
// do not fit Args falls back to Fmt; a mismatch of Fmt itself throws
// text::FormatError.
QString TranslateFmt(const QString& Fmt, const QVariantList& Args, int Kind = tkScreenText);

// Formats Fmt with Args in the program's locale (text::FormatError on a mismatch).
QString FormatText(const QString& Fmt, const QVariantList& Args);
// Formats Translated with Args; when its placeholders do not fit, Source
// (the untranslated text) is formatted instead.
QString FormatTranslated(const QString& Translated, const QString& Source, const QVariantList& Args);
