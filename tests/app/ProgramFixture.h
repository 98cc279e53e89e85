#pragma once

#include "app/Pardune.h"
#include "support/ScriptedUiServices.h"
#include "support/TempFolder.h"

#include <QString>
#include <QStringList>
#include <memory>

// A fresh program folder and the program's real start-up on it, with the
// scripted UI services answering messages.
class ProgramFixture
{
public:
    ProgramFixture();
    // On an existing program folder (a child process working on its parent's folder).
    explicit ProgramFixture(const QString& programFolder);
    ~ProgramFixture();

    // Runs the program block's start-up; the main window, found by its name.
    TFPardune& start();
    // Closes the main window and ends the run as the message loop's end does.
    void stop();

    // Rows of a query on the running program's main connection, one text per
    // row with the columns joined by "|".
    QStringList rows(const QString& sql) const;
    void execute(const QString& sql) const;

    testsupport::TempFolder folder;
    // The program folder: folder's, or the one given.
    QString programFolder;
    std::unique_ptr<testsupport::ScriptedUiServices> ui;
    TFPardune* window = nullptr;
};
