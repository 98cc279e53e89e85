#pragma once

// A grid view over a small table of a temporary SQLite file, and the failure
// report of the grid fuzzers.
#include "platform/db/Connection.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/grid/view/GridTableView.h"

#include <QApplication>
#include <QByteArray>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace fuzz {

// The widgets on the offscreen platform; the application is never freed, as
// the connection it would outlive.
inline void startWidgets(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
}

// Made once and never freed: the driver's statics are gone when exit handlers run.
inline db::DataSource& smallTableSource()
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

inline std::unique_ptr<grid::GridTableView> freshGridView()
{
    auto view = std::make_unique<grid::GridTableView>();
    view->setObjectName(QStringLiteral("DBG"));
    view->setDataSource(&smallTableSource());
    view->createColumnsForFields();
    return view;
}

[[noreturn]] inline void fail(const char* what, const QByteArray& expected, const QByteArray& got)
{
    // Written whole: the texts may hold NUL bytes.
    std::fprintf(stderr, "%s\nexpected:\n", what);
    std::fwrite(expected.constData(), 1, size_t(expected.size()), stderr);
    std::fprintf(stderr, "\ngot:\n");
    std::fwrite(got.constData(), 1, size_t(got.size()), stderr);
    std::fprintf(stderr, "\n");
    __builtin_trap();
}

} // namespace fuzz
