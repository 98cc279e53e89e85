// SQL texts: the tokenizer, named parameters, the T-SQL rewriter for SQLite
// and the base-table finder of the dataset writer.
#include "FuzzInput.h"
#include "platform/db/DbError.h"
#include "platform/db/dataset/DatasetWriter.h"
#include "platform/db/sql/NamedParameters.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/db/sql/SqlTokenRewriter.h"
#include "platform/db/sql/SqlTokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString sql = fuzz::text(data, size);
    qsizetype length = 0;
    for (const db::SqlToken& token : db::tokenizeSql(sql))
        length += token.text.size();
    if (length != sql.size()) __builtin_trap(); // tokens cover the text exactly
    try {
        db::NamedParameters::parse(sql);
    } catch (const db::DbError&) {
    }
    try {
        db::rewriteTSqlForSqlite(sql);
        db::SqlDialect::sqlite().splitBatch(sql);
        db::SqlDialect::sqlServer().splitBatch(sql);
        db::baseTableOf(sql);
    } catch (const db::DbError&) {
    }
    return 0;
}
