/*
 * Keeps one installed lookup function for the whole program and passes texts through it.
 * Formatting tries the translated text first and turns to the source text when the placeholders do
 * not fit.
 */
#include "core/messages/Translate.h"

#include "platform/text/DelphiFormat.h"

namespace {

TTranslateTextFunction translateTextFunction = nullptr;

} // namespace

void SetTranslateTextFunction(TTranslateTextFunction Function)
{
    translateTextFunction = Function;
}

QString Translate(const QString& Text, int Kind)
{
    if (!translateTextFunction) return Text;
    // Only tkMessage gives true; any other kind is looked up as screen text.
    const QString translated = translateTextFunction(Text, Kind == tkMessage);
    if (translated.trimmed().isEmpty()) return Text;
    return translated;
}

QString FormatText(const QString& Fmt, const QVariantList& Args)
{
    return text::format(Fmt, Args, text::FormatSettings::turkish());
}

QString FormatTranslated(const QString& Translated, const QString& Source, const QVariantList& Args)
{
    // Equal texts skip the try, since a second attempt at the same format would fail the same way.
    if (Translated != Source) {
        try {
            return FormatText(Translated, Args);
        } catch (const text::FormatError&) {
            // A translation with other placeholders than its source: show the source.
        }
    }
    return FormatText(Source, Args);
}

QString TranslateFmt(const QString& Fmt, const QVariantList& Args, int Kind)
{
    return FormatTranslated(Translate(Fmt, Kind), Fmt, Args);
}
