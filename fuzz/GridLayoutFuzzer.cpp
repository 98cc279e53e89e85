// Stored layouts of grid views (the Tnm files), restored into a view over a
// small table. A layout that is refused or names no view leaves the view as
// it was; a layout that is taken saves as a text that, restored into a fresh
// view and saved again, gives the same text.
#include "FuzzInput.h"
#include "platform/db/Connection.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/grid/layout/GridLayout.h"
#include "platform/grid/view/GridTableView.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr grid::GridLayoutOptions kEverything{true, true};

// Made once and never freed: the driver's statics are gone when exit handlers run.
db::DataSource& source()
{
    static QTemporaryDir& folder = *new QTemporaryDir;
    static db::Connection& connection = *new db::Connection(QStringLiteral("DB"));
    static db::Dataset& dataset = *new db::Dataset(QStringLiteral("qODA"));
    static db::DataSource& source = *new db::DataSource;
    if (!dataset.isActive()) {
        connection.setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                                       folder.filePath(QStringLiteral("K.db")));
        connection.execute(QStringLiteral("CREATE TABLE ODA (ID INTEGER PRIMARY KEY, KODU NVARCHAR(10), "
                                          "ADI NVARCHAR(30), FIYAT MONEY, KAT INT, GIRIS DATETIME)"));
        connection.execute(QStringLiteral("INSERT INTO ODA VALUES (1,'A101','Çift',100.10,1,'2024-01-05 "
                                          "10:30:00'), (2,'B201','Deniz',0.10,2,NULL)"));
        dataset.setConnection(&connection);
        dataset.setSql(QStringLiteral("SELECT * FROM ODA ORDER BY ID"));
        dataset.open();
        source.setDataset(&dataset);
    }
    return source;
}

std::unique_ptr<grid::GridTableView> freshView()
{
    auto view = std::make_unique<grid::GridTableView>();
    view->setObjectName(QStringLiteral("DBG"));
    view->setDataSource(&source());
    view->createColumnsForFields();
    return view;
}

[[noreturn]] void fail(const char* what, const QByteArray& expected, const QByteArray& got)
{
    std::fprintf(stderr, "%s\nexpected:\n%s\ngot:\n%s\n", what, expected.constData(), got.constData());
    __builtin_trap();
}

} // namespace

// The font library keeps its caches to the end of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never freed, as the connection it would outlive.
    new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto view = freshView();
    const QByteArray before = grid::GridLayout::saveToBytes(*view, kEverything);
    bool restored = false;
    try {
        restored = grid::GridLayout::restoreFromBytes(*view, fuzz::bytes(data, size), kEverything);
    } catch (const grid::GridLayoutError&) {
    }
    const QByteArray after = grid::GridLayout::saveToBytes(*view, kEverything);
    if (!restored) {
        if (after != before) fail("a refused layout changed the view", before, after);
        return 0;
    }
    const auto again = freshView();
    try {
        grid::GridLayout::restoreFromBytes(*again, after, kEverything);
    } catch (const grid::GridLayoutError& e) {
        fail("a saved layout is refused", after, e.what());
    }
    const QByteArray second = grid::GridLayout::saveToBytes(*again, kEverything);
    if (second != after) fail("save, restore, save gives another text", after, second);
    return 0;
}
