#pragma once

#include "platform/scheduler/SchedulerStorage.h"

#include <QHash>

namespace db {
class Dataset;
class Field;
} // namespace db

namespace scheduler {

// Which column of the dataset holds which value of an event; an empty name
// leaves the value out. Several resource ids share one column, ";"-joined.
struct EventFieldMap
{
    QString id;
    QString start;
    QString finish;
    QString allDay;
    QString subject;
    QString location;
    QString message;
    QString label;
    QString resourceIds;
    QString taskComplete;
    QString taskStatus;
    QString reminder;
    QString reminderMinutes;
    QString reminderDate;
    // Custom field name -> column.
    QHash<QString, QString> customFields;
};

// A storage whose events are the records of a dataset (not owned): load()
// reads them, posting writes the record of the event (appending one for a
// new event, whose id the dataset gives) and deleting removes it.
class DatasetStorage : public SchedulerStorage
{
    Q_OBJECT

public:
    DatasetStorage(db::Dataset& dataset, EventFieldMap map, QObject* parent = nullptr);
    ~DatasetStorage() override;

    db::Dataset& dataset() const { return m_dataset; }
    const EventFieldMap& fieldMap() const { return m_map; }
    // Opens the dataset when closed and reads every record as an event.
    void load();

protected:
    QVariant writeEvent(const Event& event) override;
    void removeEvent(const Event& event) override;

private:
    struct Columns;
    Columns columns() const;
    // Moves the dataset to the event's record; a DbError when it is gone.
    void gotoRecordOf(const Event& event);
    void writeFields(const Event& event);

    db::Dataset& m_dataset;
    EventFieldMap m_map;
};

} // namespace scheduler
