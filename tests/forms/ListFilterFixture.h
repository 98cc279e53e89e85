/*
 * Supplies the list window and the table that list filter tests work on: a form class over
 * MUSTERI, and a fixture that fills the table and opens the form through the router. OpenForm
 * finds the class by its registered name, so SetUp registers it before a test calls open(). The
 * helpers then read the opened form back as names in list order, as the SELECT text for SQL
 * Server, or as a tab position.
 */
#pragma once

#include "RouterFixture.h"

#include "core/data/DDSetSelect.h"
#include "core/desktop/FormRouter.h"
#include "core/settings/ConfigCache.h"
#include "core/state/ProgramGlobals.h"
#include "forms/base/FormFactory.h"
#include "forms/list/StdDev.h"
#include "platform/db/sql/SqlDialect.h"

#include <QTabBar>

// A list of MUSTERI with the date bar on TARIH and name tabs.
class TFMusteriListe : public TFStdDev
{
public:
    explicit TFMusteriListe(QWidget* owner = nullptr) : TFStdDev(owner)
    {
        setObjectName(QStringLiteral("FMusteriListe"));
        setWindowTitle(QStringLiteral("Müşteriler"));
        tDBG->eTableName = QStringLiteral("MUSTERI");
        tDBG->eOrder = QStringLiteral("ID");
    }
};

// Table MUSTERI (ID, ADI, TARIH with times, TUTAR, KOD) of five rows and
// its list window, opened with an optional FORMLAR row.
class ListFilterFixture : public RouterFixture
{
protected:
    void SetUp() override
    {
        RouterFixture::SetUp();
        CacheConfigValue("Sistem", "Standart Ekran Boyutu %70 den kucukse buyut", "0");
        FSDM->DB->execute("CREATE TABLE MUSTERI (ID INT PRIMARY KEY, ADI NVARCHAR(20), TARIH DATETIME, "
                          "TUTAR FLOAT, KOD INT)");
        // The dates sit on day boundaries: midnight and 23:59:59 of 2 March belong to one day,
        // midnight of 3 March to the next. Three names begin with "Al", one holds an apostrophe
        // and two amounts are equal, so a filter that mixes up such values changes the result.
        const struct
        {
            const char* name;
            const char* date;
            double amount;
        } rows[] = {{"Ali", "2024-03-01 10:30:00.000", 12.5},
                    {"Alper", "2024-03-02 00:00:00.000", 20},
                    {"O'Neil", "2024-03-02 23:59:59.000", 7},
                    {"Zeynep", "2024-02-28 08:00:00.000", 12.5},
                    {"Ali Can", "2024-03-03 00:00:00.000", 3}};
        int id = 0;
        for (const auto& row : rows) {
            ++id;
            FSDM->DB->execute("INSERT INTO MUSTERI VALUES (?, ?, ?, ?, ?)",
                              {id, QString::fromUtf8(row.name), QLatin1String(row.date), row.amount, id});
        }
        RegisterWindowClass<TFMusteriListe>(QStringLiteral("TFMusteriListe"));
    }

    TFMusteriListe* open(const QString& columns = {}, const QString& values = {})
    {
        // Both strings are spliced into the statement, so values must hold finished SQL literals
        // in the order of columns. With empty columns no FORMLAR row is added.
        if (!columns.isEmpty())
            FSDM->DB->execute("INSERT INTO FORMLAR (FORMADI, LBASLIK, MAXKAYIT, " + columns +
                              ") VALUES ('FMUSTERILISTE', 'Müşteriler', 1000, " + values + ")");
        QWidget* form = nullptr;
        OpenForm("TFMusteriListe", form, 0, nullptr, false, {});
        return static_cast<TFMusteriListe*>(form);
    }
    static QStringList names(TFStdDev* form)
    {
        QStringList out;
        // Walks the form's own dataset, which leaves its cursor past the last row.
        TDDSet* list = form->ListDataSet();
        for (list->first(); !list->eof(); list->next())
            out << list->fieldByName("ADI").asString();
        return out;
    }
    static QString sqlServerSelect(TFStdDev* form)
    {
        return DDSetSelectText(*form->ListDataSet(), db::SqlDialect::sqlServer());
    }
    static int tabIndex(QTabBar* tabs, const QString& caption)
    {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == caption) return i;
        return -1;
    }
};
