#pragma once

#include "core/ConfigStoreFixture.h"

#include "core/logs/SQLMonitor.h"
#include "core/schema/FrameworkTables.h"
#include "core/state/ProgramGlobals.h"
#include "core/windows/FormClasses.h"
#include "forms/translation/LangDict.h"

#include <QPlainTextEdit>

// The configuration store's SQLite database with the setup database beside it
// holding LANGDICT; the dictionaries start empty, the module is the front
// office (APPNAME "DEVORIDI4") and the user interface is Turkish until a test
// switches to English. A main window with a showing SQL monitor memo collects
// the monitor's lines.
class LangDictFixture : public ConfigStoreFixture
{
protected:
    void SetUp() override
    {
        ConfigStoreFixture::SetUp();
        createTable(useSetupDatabase(), TFrameworkTableSet::Setup, "LANGDICT");
        ScreenDictionary().Clear();
        MessageDictionary().Clear();
        setLanguage(QStringLiteral("tr"));
        RegisterTranslationService();

        mainWindow = std::make_unique<QWidget>();
        monitor = new QPlainTextEdit(mainWindow.get());
        monitor->setObjectName(QStringLiteral("mmoSQL"));
        mainWindow->show();
        SetApplicationMainForm(mainWindow.get());
        SQLMonitorActive = true;
    }

    void TearDown() override
    {
        SQLMonitorActive = false;
        SetApplicationMainForm(nullptr);
        mainWindow.reset();
        setLanguage(QStringLiteral("tr"));
        ScreenDictionary().Clear();
        MessageDictionary().Clear();
        ConfigStoreFixture::TearDown();
    }

    static void createTable(db::Connection& connection, TFrameworkTableSet set, const char* table)
    {
        createFrameworkTable(connection, set, QLatin1String(table));
    }

    static void setLanguage(const QString& code)
    {
        LanguageCode = code;
        MultiLanguage = !IsTurkishLanguage(code);
    }

    // English with the given screen translations in LANGDICT, loaded.
    void useEnglish(const QList<QPair<QString, QString>>& screenTexts = {})
    {
        for (const auto& [key, translation] : screenTexts)
            FSDM->DBSetup->execute(
                QStringLiteral("INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN) VALUES ('DEVORIDI4',0,?,?)"),
                {key, translation});
        setLanguage(QStringLiteral("EN"));
        LoadLanguageDictionary();
    }

    // LANGDICT rows as "APPNAME|TYPE|TR|EN" (NULL as "-"), by ID.
    QStringList langDictRows() const
    {
        QStringList rows;
        const db::ResultSet result =
            FSDM->DBSetup->query(QStringLiteral("SELECT APPNAME,TYPE,TR,EN FROM LANGDICT ORDER BY ID"));
        for (const QVariantList& row : result.rows) {
            QStringList values;
            for (const QVariant& value : row)
                values << (value.isNull() ? QStringLiteral("-") : value.toString());
            rows << values.join(u'|');
        }
        return rows;
    }

    // Monitor lines that contain Text.
    int monitorLines(const QString& text) const
    {
        return int(monitor->toPlainText().split(u'\n').filter(text).size());
    }

    std::unique_ptr<QWidget> mainWindow;
    QPlainTextEdit* monitor = nullptr;
};
