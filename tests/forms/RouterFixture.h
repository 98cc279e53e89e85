/*
 * Prepares the desktop that window routing needs: framework tables, a shown main window with a
 * monitor memo, and rights checks switched off. Derived fixtures call this SetUp first and add
 * their own tables and form classes. The main window, the monitor switch and the rights state are
 * reached through program globals, so TearDown puts them back before the store goes.
 */
#pragma once

#include "core/ConfigStoreFixture.h"

#include "core/DataModuleCreate.h"
#include "core/logs/SQLMonitor.h"
#include "core/schema/DMSetupTablo.h"
#include "core/schema/FrameworkTables.h"
#include "core/security/Rights.h"
#include "core/state/ProgramGlobals.h"
#include "core/windows/FormClasses.h"
#include "support/ModalDriver.h"

#include <QPlainTextEdit>
#include <QTabBar>

// The configuration store's SQLite database with FORMLAR, USER and USERD, a
// main window with a showing SQL monitor memo, MDI mode on and the rights
// checks off until a test turns them on.
class RouterFixture : public ConfigStoreFixture
{
protected:
    void SetUp() override
    {
        ConfigStoreFixture::SetUp();
        for (const char* table : {"FORMLAR", "USER", "USERD", "SAYACLAR"})
            CreateTableIfMissing(*FindFrameworkTable(TFrameworkTableSet::Std, QLatin1String(table)),
                                 FSDM->DB);
        mainWindow = std::make_unique<QWidget>();
        mainWindow->resize(900, 600);
        monitor = new QPlainTextEdit(mainWindow.get());
        monitor->setObjectName(QStringLiteral("mmoSQL"));
        mainWindow->show();
        SetApplicationMainForm(mainWindow.get());
        SQLMonitorActive = true;
        RightsActive = false;
        ClearRightsCache();
    }

    void TearDown() override
    {
        // Windows go first, while the main window and the database still exist. The main window is
        // left for later, and top-level widgets without an object name are not treated as forms.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != mainWindow.get() && !window->objectName().isEmpty()) DestroyForm(window);
        // Deletions that were only scheduled are carried out here, before the objects the forms
        // may refer to are taken away.
        testsupport::flushDeferredDeletes();
        SQLMonitorActive = false;
        RightsActive = false;
        ClearRightsCache();
        // The global pointer is cleared before the widget is deleted, so it never points to a dead
        // window.
        SetApplicationMainForm(nullptr);
        mainWindow.reset();
        ConfigStoreFixture::TearDown();
    }

    QTabBar* tabs() const { return mainWindow->findChild<QTabBar*>(QStringLiteral("PCForms")); }
    QStringList tabTexts() const
    {
        QStringList texts;
        // Without a tab bar in the main window tabs() is null and the list stays empty.
        if (QTabBar* bar = tabs())
            for (int i = 0; i < bar->count(); ++i)
                texts << bar->tabText(i);
        return texts;
    }
    int monitorLines(const QString& text) const
    {
        return int(monitor->toPlainText().split(u'\n').filter(text).size());
    }
    // A user whose group code is Code, rights rows of Form with the columns ("LISTE,EKLE").
    void logInWithRights(const QString& code, const QString& form, const QString& columns)
    {
        FSDM->UserG = code;
        QString names = QStringLiteral("KODU,FORM");
        QString values = QStringLiteral("?,?");
        // Columns become part of the SQL text while code and form are bound. "LISTE,EKLE" gives
        // the names "KODU,FORM,LISTE,EKLE" and the values "?,?,1,1", which grants both rights.
        for (const QString& column : columns.split(u',', Qt::SkipEmptyParts)) {
            names += u',' + column;
            values += QStringLiteral(",1");
        }
        FSDM->DB->execute(QStringLiteral("INSERT INTO USERD (") + names + QStringLiteral(") VALUES (") +
                              values + u')',
                          {code, form});
        RightsActive = true;
        RightsFormColumn = QStringLiteral(" FORM ");
        NoRightMessage.clear();
        UserLevel = 0;
    }

    std::unique_ptr<QWidget> mainWindow;
    QPlainTextEdit* monitor = nullptr;
};
