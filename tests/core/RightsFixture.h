#pragma once

#include "ConfigStoreFixture.h"

#include "core/schema/FrameworkTables.h"
#include "core/security/Rights.h"
#include "core/settings/ConfigCache.h"
#include "platform/db/Connection.h"

// The configuration store's SQLite database with the framework tables USER
// and USERD; the rights cache starts empty, the checks are on and nobody is
// logged in.
class RightsFixture : public ConfigStoreFixture
{
protected:
    void SetUp() override
    {
        ConfigStoreFixture::SetUp();
        for (const char* table : {"USER", "USERD"})
            createFrameworkTable(*FSDM->DB, TFrameworkTableSet::Std, QLatin1String(table));
        ClearRightsCache();
        RightsActive = true;
        RightsFormColumn = QStringLiteral(" FORM ");
        NoRightMessage.clear();
    }

    void TearDown() override
    {
        ClearRightsCache();
        RightsActive = false;
        ConfigStoreFixture::TearDown();
    }

    // A USERD row of Code and Form granting the rights named in Columns ("LISTE,EKLE").
    void grant(const QString& code, const QString& form, const QString& columns)
    {
        QString names = QStringLiteral("KODU,FORM");
        QString values = QStringLiteral("?,?");
        for (const QString& column : columns.split(u',', Qt::SkipEmptyParts)) {
            names += u',' + column;
            values += QStringLiteral(",1");
        }
        FSDM->DB->execute(QStringLiteral("INSERT INTO USERD (") + names + QStringLiteral(") VALUES (") +
                              values + u')',
                          {code, form});
    }

    QString cached(const QString& key)
    {
        QString value;
        return RightsCache().Find(key, value) ? value : QStringLiteral("<missing>");
    }
};
