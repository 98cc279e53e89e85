#include "core/messages/Translate.h"

#include "core/data/Connections.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "platform/db/dataset/Dataset.h"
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

QString TranslateSentence(const QString& Sentence, const QString& LangCode)
{
    if (Sentence.isEmpty() || LangCode.isEmpty()) return Sentence;
    const QString sql = QStringLiteral("SELECT TOP 1 T.LANGSENT, D.TRANSLATION FROM LANGSENT T\n"
                                       "INNER JOIN LANGSENTD D ON T.LANGSENTID = D.LANGSENTID\n"
                                       "WHERE D.LANGCODE = ") +
                        QuotedSQL(LangCode) + QStringLiteral(" AND T.LANGSENT = ") + QuotedSQL(Sentence);
    const std::unique_ptr<db::Dataset> query = OpenQuery(sql, SetupConnection());
    if (query->isEmpty()) return Sentence;
    const QString translation = query->field(1).asString();
    // A blank translation never blanks the sentence.
    return translation.trimmed().isEmpty() ? Sentence : translation;
}
