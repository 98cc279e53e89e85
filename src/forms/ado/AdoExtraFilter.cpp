#include "forms/ado/AdoExtraFilter.h"

#include "platform/db/DatasetFilter.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlTokenizer.h"

void CheckExtraFilter(const QString& Condition, const db::Dataset& List)
{
    qsizetype position = 1;
    for (const db::SqlToken& token : db::tokenizeSql(Condition)) {
        if (token.kind == db::SqlToken::Comment || token.kind == db::SqlToken::Variable)
            throw db::DbError(db::DbErrorKind::Other,
                              QStringLiteral("Filter expression \"%1\": unexpected '%2' at position %3")
                                  .arg(Condition, token.text.left(2))
                                  .arg(position));
        position += token.text.size();
    }
    const db::DatasetFilter check(Condition, List);
}
