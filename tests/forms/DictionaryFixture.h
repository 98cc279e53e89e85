#pragma once

#include "RouterFixture.h"

#include "core/desktop/FormRouter.h"
#include "core/state/ProgramGlobals.h"
#include "forms/base/FormFactory.h"
#include "forms/dictionary/LangDictWindow.h"
#include "forms/translation/LangDict.h"
#include "platform/grid/view/GridTableView.h"

// The router's database with the setup database beside it (LANGDICT and
// LANGCODE, the unique index that drops duplicate keys) and a second file
// standing in for the maker's central server (dbKORVANA) with its LANGDICT.
// The interface is Turkish until a test sets a language.
class DictionaryFixture : public RouterFixture
{
protected:
    void SetUp() override
    {
        RouterFixture::SetUp();
        useSetupDatabase();
        useFile(*FSDM->dbKORVANA, QStringLiteral("DB/CENTRAL.db"));
        for (const char* table : {"LANGDICT", "LANGCODE"})
            createTable(*FSDM->DBSetup, table);
        createTable(*FSDM->dbKORVANA, "LANGDICT");
        EnsureLanguageTables();
        ScreenDictionary().Clear();
        MessageDictionary().Clear();
        setLanguage(QStringLiteral("tr"));
        RegisterTranslationService();
        RegisterWindowClass<TFLangDict>(QStringLiteral("TFLangDict"));
    }

    void TearDown() override
    {
        setLanguage(QStringLiteral("tr"));
        ScreenDictionary().Clear();
        MessageDictionary().Clear();
        RouterFixture::TearDown();
    }

    static void createTable(db::Connection& connection, const char* table)
    {
        createFrameworkTable(connection, TFrameworkTableSet::Setup, QLatin1String(table));
    }

    static void setLanguage(const QString& code)
    {
        LanguageCode = code;
        MultiLanguage = !IsTurkishLanguage(code);
    }

    static void insertEntry(db::Connection& connection, const QVariant& app, const QString& tr,
                            const QVariant& en, const QVariant& fr = {}, const QVariant& de = {})
    {
        connection.execute(
            QStringLiteral("INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN,FR,DE) VALUES (?,0,?,?,?,?)"),
            {app, tr, en, fr, de});
    }

    // Rows as "APPNAME|TR|EN|FR|DE" (NULL as "-"), by TR and APPNAME.
    static QStringList rows(db::Connection& connection)
    {
        QStringList rows;
        for (const QVariantList& row :
             connection.query(QStringLiteral("SELECT APPNAME,TR,EN,FR,DE FROM LANGDICT ORDER BY TR,APPNAME"))
                 .rows) {
            QStringList values;
            for (const QVariant& value : row)
                values << (value.isNull() ? QStringLiteral("-") : value.toString());
            rows << values.join(u'|');
        }
        return rows;
    }

    TFLangDict* openDictionary()
    {
        QWidget* form = nullptr;
        OpenForm(QStringLiteral("TFLangDict"), form, 0, nullptr, false);
        return static_cast<TFLangDict*>(form);
    }

    // Selects the list rows whose TR is one of Keys.
    static void select(TFLangDict* form, const QStringList& keys)
    {
        form->DBG->clearSelection();
        for (const QString& key : keys) {
            ASSERT_TRUE(form->tDBG->locate(QStringLiteral("TR"), {key}));
            form->DBG->selectBookmark(form->tDBG->bookmark());
        }
    }
};
