#pragma once

#include "core/data/Config.h"
#include "platform/db/backends/RecordingBackend.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/sql/SqlDialect.h"
#include "support/DataModuleFolder.h"
#include "support/ScriptedUiServices.h"

#include <gtest/gtest.h>
#include <memory>

// A temporary program folder with the data module on a SQLite database that
// holds an empty CONFIG table; the caches start empty and the UI is scripted.
class ConfigStoreFixture : public testing::Test, public testsupport::DataModuleFolder
{
protected:
    void SetUp() override {}
    void TearDown() override { release(); }

    // The CONFIG rows as "PROGNAME|SECTIONSTR|KEYNAME|VALUESTR", in insertion order.
    QStringList configRows() const
    {
        QStringList rows;
        db::Dataset table(QStringLiteral("tCheck"));
        table.setConnection(FSDM->DB);
        table.setSql(
            QStringLiteral("SELECT PROGNAME,SECTIONSTR,KEYNAME,VALUESTR FROM CONFIG ORDER BY CONFIGID"));
        table.open();
        for (table.first(); !table.eof(); table.next()) {
            QStringList values;
            for (int i = 0; i < table.fieldCount(); ++i)
                values << table.value(i).toString();
            rows << values.join(u'|');
        }
        return rows;
    }

    void storeRow(const QString& progName, const QString& section, const QString& key, const QString& value)
    {
        FSDM->DB->execute(
            QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES (?,?,?,?)"),
            {progName, section, key, value});
    }

    // Puts the recording connection of the SQL Server texts under the data module.
    db::RecordingBackend& recordSqlServer()
    {
        FSDM->DB->close();
        auto recording = std::make_unique<db::RecordingBackend>(db::SqlDialect::sqlServer());
        db::RecordingBackend& backend = *recording;
        FSDM->DB->setBackend(std::move(recording));
        return backend;
    }

    testsupport::ScriptedUiServices uiDouble;
};
