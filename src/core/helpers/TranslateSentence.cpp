/*
 * Looks up a whole sentence in the setup database and falls back to the sentence itself, so a
 * caller can show the result without checking it.
 */
#include "core/helpers/TranslateSentence.h"

#include "core/data/Connections.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "platform/db/dataset/Dataset.h"

#include <memory>

QString TranslateSentence(const QString& Sentence, const QString& LangCode)
{
    // Without a sentence or a language no query is run.
    if (Sentence.isEmpty() || LangCode.isEmpty()) return Sentence;
    const QString sql = QStringLiteral("SELECT TOP 1 T.LANGSENT, D.TRANSLATION FROM LANGSENT T\n"
                                       "INNER JOIN LANGSENTD D ON T.LANGSENTID = D.LANGSENTID\n"
                                       "WHERE D.LANGCODE = ") +
                        QuotedSQL(LangCode) + QStringLiteral(" AND T.LANGSENT = ") + QuotedSQL(Sentence);
    const std::unique_ptr<db::Dataset> query = OpenQuery(sql, SetupConnection());
    // The match is on the full text; a sentence with no row for this language ends here.
    if (query->isEmpty()) return Sentence;
    // Field 1 is TRANSLATION, the second selected column; field 0 is the sentence.
    const QString translation = query->field(1).asString();
    // A blank translation never blanks the sentence.
    return translation.trimmed().isEmpty() ? Sentence : translation;
}
