/*
 * Gives each grid test a fresh database, an open dataset ordered by ID and a data source over it.
 * Row positions follow from that order: room n is record n and row n - 1. The sample rows hold
 * special cases that tests lean on, such as null FIYAT, GIRIS and AKTIF, equal prices, midnight
 * and other times, and Turkish letters in ADI.
 */
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/grid/view/GridTableView.h"
#include "support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace gridtest {

// A SQLite file with table ODA (ten rooms) and a dataset over it.
class GridFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SQLite creates a missing file but not a missing folder, so the folder comes first.
        QDir(folder.path()).mkpath("DB");
        connection.setConnectionString(db::ConnectionString::jetFile(folder.filePath("DB/K.db")));
        connection.execute("CREATE TABLE ODA (ID INTEGER PRIMARY KEY, KODU NVARCHAR(10), ADI NVARCHAR(30), "
                           "FIYAT MONEY, KAT INT, GIRIS DATETIME, AKTIF INT)");
        connection.execute(
            "INSERT INTO ODA VALUES "
            "(1,'A101','Çift',100.10,1,'2024-01-05 10:30:00',1), (2,'A102','cadde',0.10,1,'2024-01-05 "
            "00:00:00',0), "
            "(3,'B201','Deniz',0.10,2,'2024-02-01 09:00:00',1), (4,'B202','ılık',0.10,2,NULL,NULL), "
            "(5,'C301','İpek',250.00,3,'2024-03-10 12:00:00',1), (6,'C302','dağ',NULL,3,'2024-03-11 "
            "08:00:00',0), "
            "(7,'D401','Gül',75.50,4,'2024-04-01 00:00:00',1), (8,'D402','gece',75.50,4,'2024-04-02 "
            "00:00:00',1), "
            "(9,'E501','Şato',10.00,5,'2024-05-05 05:05:00',0), (10,'E502','su',20.00,5,'2024-05-06 "
            "06:06:00',1)");
        dataset.setConnection(&connection);
        dataset.setSql("SELECT * FROM ODA ORDER BY ID");
        dataset.open();
        source.setDataset(&dataset);
    }

    // The view "DBG" over qODA with a column for every field.
    void bindView(grid::GridTableView& view, int height)
    {
        view.setObjectName("DBG");
        view.resize(700, height);
        view.setDataSource(&source);
        // Columns are made from the fields, so the source must be set before.
        view.createColumnsForFields();
    }

    QVariantList queryColumn(const QString& sql)
    {
        QVariantList out;
        // Takes the first value of each row, so the query must select at least one column.
        for (const auto& row : connection.query(sql).rows)
            out << row[0];
        return out;
    }

    // Members are destroyed in reverse order: source, dataset, connection, and the folder with the
    // database file last. Keep this order when adding members.
    testsupport::TempFolder folder;
    db::Connection connection{"DB"};
    db::Dataset dataset{"qODA"};
    db::DataSource source;
};

} // namespace gridtest
