#pragma once

#include "DataModuleFixture.h"

#include "core/data/DDSet.h"

#include <gtest/gtest.h>

// The embedded database with the framework's LOG and SAYACLAR and a table T
// whose first field TID takes its ids from the counter:
//   TID (12), ADI (Ali), ADET (1), DEPOID (4), FIYAT (2.5), TARIH, ADD_/EDIT_ stamps, SUBEID, SIFRESI,
//   EFATURA_PAROLA, NOTLAR (memo); the name ADI is unique.
class DDSetFixture : public DataModuleFixture, public ::testing::Test
{
protected:
    DDSetFixture();

    // The connection's logged-in user: audit rows and stamps are written.
    void logIn(const QString& UserCode = QStringLiteral("S (PC1)"), int UserId = 7,
               const QString& BranchId = QStringLiteral("3"));
    // A TDDSet on T, open.
    std::unique_ptr<TDDSet> openT(const QString& Filter = {});
    // The LOG rows as "ISLEM|TABLE|KAYITNO|DEGISIKLIK|ICERIK1", oldest first.
    QStringList logRows();
    // Values of one column of T, ordered by TID.
    QStringList column(const QString& Name, const QString& Where = QStringLiteral("1=1"));
    QVariant scalar(const QString& Sql);
    void exec(const QString& Sql) { sdm->DB->execute(Sql); }
};
