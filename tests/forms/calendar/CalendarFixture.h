/*
 * Prepares what the calendar tests share: filled front-office tables, a dataset over the events
 * table, a scheduler storage on top of it and the registered calendar dialogs. SetUp builds these
 * from the database upwards and TearDown takes them down in reverse, because the storage works on
 * the dataset by reference. Tests add events through addEvent and read the stored rows back as
 * text with eventRows, which bypasses the storage.
 */
#pragma once

#include "RouterFixture.h"

#include "core/DMON.h"
#include "core/data/DDSet.h"
#include "core/data/SDM.h"
#include "forms/calendar/UserTakvimDlg.h"
#include "forms/calendar/YerRezervasyonEdit.h"
#include "platform/scheduler/DatasetStorage.h"
#include "platform/scheduler/SchedulerClasses.h"
#include "platform/text/WallClock.h"
#include "support/FrontOfficeTables.h"

#include <memory>

// The router's database with the front-office tables (firms, projects, guests
// in house) and an events table; the lookup module FDMON on them, a storage
// over the events table with two places and the calendar units registered.
class CalendarFixture : public RouterFixture
{
protected:
    void SetUp() override
    {
        RouterFixture::SetUp();
        // Adjacent literals join into one statement and a comma ends it. The rows include cases
        // that a lookup has to tell apart: firm 20 has ARCHIVE 1 while firm 5 has NULL, firm 3 has
        // two projects, and guest 3 has the status 'C' where the other two have 'I'.
        for (const char* statement :
             {"CREATE TABLE ACENTA (ACENTAID INTEGER PRIMARY KEY, UNVANI NVARCHAR(60), ARCHIVE BIT)",
              "INSERT INTO ACENTA VALUES (3, 'Deniz Turizm', 0), (5, 'Kaya Seyahat', NULL), "
              "(12, 'Yıldız Ltd', 0), (20, 'Eski Firma', 1)",
              "CREATE TABLE STSTAKIP (STAKIPID INTEGER PRIMARY KEY, FIRMAID INT, PROJEADI NVARCHAR(50), "
              "BTARIH DATETIME)",
              "INSERT INTO STSTAKIP VALUES (7, 3, 'Otel Yazılımı', '2026-01-10 00:00:00'), "
              "(8, 3, 'Ağ Kurulumu', '2026-02-01 00:00:00'), (9, 5, 'Web Sitesi', '2026-03-01 00:00:00')",
              testsupport::StayingGuestsTable,
              "INSERT INTO QFO4_REZKISI (REZKISIID, DURUM, ODANO, ADI) VALUES (1, 'I', '305', 'Zeynep Ak'), "
              "(2, 'I', '102', 'Ali Veli'), (3, 'C', '101', 'Gitmiş Misafir')",
              "CREATE TABLE TAKVIM (ID INTEGER PRIMARY KEY AUTOINCREMENT, BASLAMA DATETIME, BITIS DATETIME, "
              "KONU NVARCHAR(100), YER NVARCHAR(50), KAYNAKLAR NVARCHAR(100), TAMAMLANDI INT, ANIMSAT BIT, "
              "ANIMSATDK INT, FIRMAID INT, PROJEID INT, FIRMA NVARCHAR(60), PROJE NVARCHAR(50))"})
            FSDM->DB->execute(QString::fromUtf8(statement));
        // The same name as resources 2 and 3 below, so matching the user to a resource by name
        // finds two candidates.
        FSDM->UserName = QStringLiteral("Veli Kaya");
        dmon = std::make_unique<TFDMON>();
        FDMON = dmon.get();
        events = std::make_unique<TDDSet>(QStringLiteral("tTakvim"));
        events->setSql(QStringLiteral("SELECT * FROM TAKVIM ORDER BY ID"));
        // Takes the dataset by reference, so events must be created before the storage and outlive
        // it.
        storage = std::make_unique<scheduler::DatasetStorage>(*events, eventFieldMap());
        storage->setResources({{1, QStringLiteral("Ali Demir")},
                               {2, QStringLiteral("Veli Kaya")},
                               {3, QStringLiteral("Veli Kaya")}});
        storage->load();
        // These globals outlast a single test; resetting them keeps a firm, project or lock chosen
        // in one test out of the next.
        FirmaIdToSet = -1;
        ProjeIdToSet = -1;
        ResourcesLocked = false;
        AssignUserResource = false;
        RegisterUserTakvimDlg();
        RegisterYerRezervasyonEdit();
    }

    void TearDown() override
    {
        // Drops the classes registered in SetUp, so later tests do not find the calendar dialogs
        // still in place.
        scheduler::resetSchedulerClasses();
        storage.reset();
        events.reset();
        dmon.reset();
        RouterFixture::TearDown();
    }

    // Ties each event property to its column in TAKVIM. A column renamed in the CREATE statement
    // has to be renamed here too.
    static scheduler::EventFieldMap eventFieldMap()
    {
        scheduler::EventFieldMap map;
        map.id = QStringLiteral("ID");
        map.start = QStringLiteral("BASLAMA");
        map.finish = QStringLiteral("BITIS");
        map.subject = QStringLiteral("KONU");
        map.location = QStringLiteral("YER");
        map.resourceIds = QStringLiteral("KAYNAKLAR");
        map.taskComplete = QStringLiteral("TAMAMLANDI");
        map.reminder = QStringLiteral("ANIMSAT");
        map.reminderMinutes = QStringLiteral("ANIMSATDK");
        // Each pair is the custom field's name on the event, then its column: FirmaId is stored in
        // FIRMAID, while FIRMA has the same name on both sides.
        map.customFields = {{QStringLiteral("FirmaId"), QStringLiteral("FIRMAID")},
                            {QStringLiteral("ProjeId"), QStringLiteral("PROJEID")},
                            {QStringLiteral("FIRMA"), QStringLiteral("FIRMA")},
                            {QStringLiteral("PROJE"), QStringLiteral("PROJE")}};
        return map;
    }

    // Expects text such as "2026-03-01 09:30", without seconds.
    static QDateTime at(const QString& text)
    {
        return text::wallClockFromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
    }

    // A stored event of the storage.
    scheduler::Event& addEvent(const QString& subject, const QString& start, const QString& finish,
                               const QVariantList& resources = {})
    {
        // A local event that is filled in first and enters the storage only with postEvent. The
        // caller gets the reference postEvent returns, not this local.
        scheduler::Event event = storage->createEvent();
        event.subject = subject;
        event.start = at(start);
        event.finish = at(finish);
        event.resourceIds = resources;
        return storage->postEvent(event);
    }

    // Gives one string per row in ID order, with the values joined by a bar: for "KONU, YER" a row
    // reads as subject|place. The columns go into the SQL as they are, so expressions work as
    // well.
    QStringList eventRows(const QString& columns)
    {
        QStringList out;
        const db::ResultSet result = FSDM->DB->query("SELECT " + columns + " FROM TAKVIM ORDER BY ID");
        for (const auto& row : result.rows) {
            QStringList values;
            for (int i = 0; i < result.columns.size(); ++i)
                values << row[i].toString();
            out << values.join(u'|');
        }
        return out;
    }

    // Members are destroyed in reverse order of declaration, so storage still goes before events
    // if TearDown has not reset them.
    std::unique_ptr<TFDMON> dmon;
    std::unique_ptr<TDDSet> events;
    std::unique_ptr<scheduler::DatasetStorage> storage;
};
