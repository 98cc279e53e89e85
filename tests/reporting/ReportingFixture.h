#pragma once

#include "platform/db/dataset/Dataset.h"
#include "reporting/textreport/TextReportContext.h"
#include "support/DataModuleFolder.h"
#include "support/ScriptedUiServices.h"

#include <gtest/gtest.h>
#include <memory>

// A temporary program folder with the data module on a SQLite database
// that holds an empty CONFIG table, the Tsr folder and scripted UI services.
class ReportingFixture : public testing::Test, public testsupport::DataModuleFolder
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs statements on the database (tables and rows of a test).
    void exec(const QStringList& Statements);
    // An open data set of the statement; owned by the fixture.
    db::Dataset* open(const QString& SQL);
    void writeLayout(const QString& Name, const QStringList& Lines);
    // A context with fixed values and no translation.
    TTextReportContext context(const QString& LayoutName = QStringLiteral("TEST.LST"));
    void setComputerConfig(const QString& Section, const QString& Key, const QString& Value);

    testsupport::ScriptedUiServices ui;
    std::vector<std::unique_ptr<db::Dataset>> datasets;
};
