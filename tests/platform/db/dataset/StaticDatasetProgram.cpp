// A program that keeps an open dataset in a static and ends through exit:
// the dataset's rows are released after every other static of the program
// was destroyed. It prints "done" and must end normally.
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/dataset/Dataset.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

namespace {

db::Dataset keptDataset{"kept"};

// Two datasets open at once and closed again: their memory is kept for later
// stores, which the kept dataset's memory then joins at exit.
void openAndReleaseTwoDatasets(db::Connection& connection)
{
    db::Dataset first{"first"};
    db::Dataset second{"second"};
    for (db::Dataset* d : {&first, &second}) {
        d->setConnection(&connection);
        d->setSql("SELECT * FROM T WHERE ID <= 3");
        d->open();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid()) return 2;
    {
        db::Connection connection{"DB"};
        connection.setConnectionString(db::ConnectionString::jetFile(QDir(folder.path()).filePath("K.db")));
        connection.execute("CREATE TABLE T (ID INTEGER PRIMARY KEY, N NVARCHAR(20))");
        for (int i = 1; i <= 300; ++i)
            connection.execute("INSERT INTO T (ID, N) VALUES (?, ?)", {i, QString("satır %1").arg(i)});
        keptDataset.setConnection(&connection);
        keptDataset.setSql("SELECT * FROM T ORDER BY ID");
        keptDataset.open();
        openAndReleaseTwoDatasets(connection);
    }
    std::puts(keptDataset.recordCount() == 300 ? "done" : "wrong count");
    return 0;
}
