#include "platform/db/dataset/RowStore.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

using db::RowStore;

// A text of its own, shared only with the values it is put into.
QString ownText(int n)
{
    return QString::number(n).repeated(3);
}

// A store that reuses the chunks of a closed one, of another width, gets rows
// of null values only, and what the closed store held is freed row by row as
// the rows are filled again, or at the latest when the spare values go.
TEST(RowStoreTest, AReusedChunkGivesNullRowsAndFreesTheValuesItHeld)
{
    struct Case
    {
        const char* name;
        int oldWidth;
        int oldRows;
        int newWidth;
        int newRows;
        int textAt;          // value index of the kept text in the old chunk
        bool freedByNewRows; // the new rows cover it, or the new store moves past the chunk
    };
    const Case cases[] = {
        {"narrower rows over the text", 4, 10, 3, 12, 20, true},
        {"wider rows short of the text", 2, 50, 7, 3, 60, false},
        {"a partly filled chunk left past its rows", 10, 1, 3, 2, 8, false},
        {"the tail of a chunk left when the next begins", 1, 2048, 3, 683, 2047, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowStore::releaseSpareValues();
        const QString text = ownText(c.textAt);
        {
            RowStore old(c.oldWidth);
            for (int r = 0; r < c.oldRows; ++r) {
                QVariant* row = old.append();
                for (int v = 0; v < c.oldWidth; ++v)
                    row[v] = r * c.oldWidth + v == c.textAt ? QVariant(text) : QVariant(ownText(v));
            }
        }
        EXPECT_FALSE(text.isDetached()) << "the closed store's chunk keeps the value until reused";
        RowStore reused(c.newWidth);
        for (int r = 0; r < c.newRows; ++r) {
            const QVariant* row = reused.append();
            for (int v = 0; v < c.newWidth; ++v)
                ASSERT_TRUE(row[v].isNull()) << "row " << r << " value " << v;
        }
        EXPECT_EQ(text.isDetached(), c.freedByNewRows);
        reused.clear();
        RowStore::releaseSpareValues();
        EXPECT_TRUE(text.isDetached());
    }
}

} // namespace
