/*
 * Keeps scheduler events in the records of a dataset, using the field map to pair values with
 * columns. Loading resolves the column names to indexes once, builds an event from each row and
 * hands the full list to the base class. Writing goes the other way: it appends a record or finds
 * the existing one by id, fills the mapped fields and posts. Events can be read and appended
 * without a mapped id, but changing or removing one needs it.
 */
#include "platform/scheduler/DatasetStorage.h"

#include "platform/db/DbError.h"
#include "platform/db/dataset/Dataset.h"

namespace scheduler {

namespace {

const QChar ResourceSeparator = QLatin1Char(';');

// A numeric id is kept as a number (no text to copy), any other as text.
QVariant resourceId(QStringView text)
{
    bool isNumber = false;
    const qlonglong number = text.toLongLong(&isNumber);
    return isNumber ? QVariant(number) : QVariant(text.toString());
}

// Blank parts are dropped and the rest trimmed: "3; 7;;A" gives the numbers 3 and 7 and the text
// A. A null column gives an empty list.
QVariantList resourceIdsFrom(const QVariant& value)
{
    QVariantList ids;
    if (value.isNull()) return ids;
    // Must outlive the loop, because the split parts are views into it.
    const QString text = value.toString();
    for (QStringView id : QStringView(text).split(ResourceSeparator, Qt::SkipEmptyParts))
        if (!id.trimmed().isEmpty()) ids << resourceId(id.trimmed());
    return ids;
}

// The reverse of resourceIdsFrom. No ids give a null value, so the column becomes NULL rather than
// an empty text.
QVariant resourceIdsText(const QVariantList& ids)
{
    if (ids.isEmpty()) return {};
    QStringList texts;
    for (const QVariant& id : ids)
        texts << id.toString();
    return texts.join(ResourceSeparator);
}

QVariant orNull(const QDateTime& dateTime)
{
    return dateTime.isValid() ? QVariant(dateTime) : QVariant();
}

} // namespace

// The dataset's field indexes of the mapped columns (-1: not mapped).
struct DatasetStorage::Columns
{
    // columns() fills these by position. As all are ints, the compiler would not notice two being
    // swapped, so both lists must keep the same order.
    int id, start, finish, allDay, subject, location, message, label, resourceIds, taskComplete, taskStatus,
        reminder, reminderMinutes, reminderDate;
    QList<std::pair<QString, int>> custom;
};

DatasetStorage::DatasetStorage(db::Dataset& dataset, EventFieldMap map, QObject* parent)
    : SchedulerStorage(parent), m_dataset(dataset), m_map(std::move(map))
{
}

DatasetStorage::~DatasetStorage() = default;

DatasetStorage::Columns DatasetStorage::columns() const
{
    const auto index = [this](const QString& name) {
        if (name.isEmpty()) return -1;
        return m_dataset.fieldByName(name).index();
    };
    Columns c{index(m_map.id),
              index(m_map.start),
              index(m_map.finish),
              index(m_map.allDay),
              index(m_map.subject),
              index(m_map.location),
              index(m_map.message),
              index(m_map.label),
              index(m_map.resourceIds),
              index(m_map.taskComplete),
              index(m_map.taskStatus),
              index(m_map.reminder),
              index(m_map.reminderMinutes),
              index(m_map.reminderDate),
              {}};
    // Custom names are stored in upper case, whatever their spelling in the map.
    for (auto it = m_map.customFields.cbegin(); it != m_map.customFields.cend(); ++it)
        c.custom.append({it.key().toUpper(), index(it.value())});
    return c;
}

// Reads all rows into a separate list and replaces the events only at the end, so an exception
// halfway leaves the present ones alone.
void DatasetStorage::load()
{
    if (!m_dataset.isActive()) m_dataset.open();
    const Columns c = columns();
    const int rows = m_dataset.recordCount();
    std::vector<std::unique_ptr<Event>> events;
    events.reserve(size_t(rows));
    for (int row = 0; row < rows; ++row) {
        const auto at = [&](int column) -> const QVariant& {
            // The lambda returns a reference, so the empty value for unmapped columns has to live
            // beyond the call.
            static const QVariant none;
            return column < 0 ? none : m_dataset.value(row, column);
        };
        auto event = std::make_unique<Event>();
        event->id = at(c.id);
        event->start = wallClock(at(c.start).toDateTime());
        event->finish = wallClock(at(c.finish).toDateTime());
        event->allDay = at(c.allDay).toBool();
        event->subject = at(c.subject).toString();
        event->location = at(c.location).toString();
        event->message = at(c.message).toString();
        event->label = at(c.label).toInt();
        event->resourceIds = resourceIdsFrom(at(c.resourceIds));
        // Out-of-range values are pulled to the nearest limit: 120 becomes 100 and -5 becomes 0.
        // The status below is limited likewise, so the cast yields no number past Deferred.
        event->taskComplete = qBound(0, at(c.taskComplete).toInt(), 100);
        event->taskStatus = TaskStatus(qBound(0, at(c.taskStatus).toInt(), int(TaskStatus::Deferred)));
        event->reminder = at(c.reminder).toBool();
        // An unmapped column would read as 0 and wipe out the event's default, so it is skipped.
        if (c.reminderMinutes >= 0) event->reminderMinutesBeforeStart = at(c.reminderMinutes).toInt();
        event->reminderDate = wallClock(at(c.reminderDate).toDateTime());
        event->m_customFields.reserve(c.custom.size());
        for (const auto& [name, column] : c.custom)
            event->m_customFields.append({name, at(column)});
        events.push_back(std::move(event));
    }
    replaceEvents(std::move(events));
}

void DatasetStorage::gotoRecordOf(const Event& event)
{
    // Without an id column no record can be told from another, so that case fails just as a
    // missing record does.
    if (m_map.id.isEmpty() || !m_dataset.locate(m_map.id, {event.id}))
        throw db::DbError(
            db::DbErrorKind::Other,
            QStringLiteral("The event %1 is not in %2").arg(event.id.toString(), m_dataset.name()));
}

// Expects the dataset to be in append or edit mode already. The id is not written, and unmapped
// columns are left untouched.
void DatasetStorage::writeFields(const Event& event)
{
    const auto set = [this](const QString& column, const QVariant& value) {
        if (!column.isEmpty()) m_dataset.fieldByName(column).setValue(value);
    };
    set(m_map.start, orNull(event.start));
    set(m_map.finish, orNull(event.finish));
    set(m_map.allDay, event.allDay);
    set(m_map.subject, event.subject);
    set(m_map.location, event.location);
    set(m_map.message, event.message);
    set(m_map.label, event.label);
    set(m_map.resourceIds, resourceIdsText(event.resourceIds));
    set(m_map.taskComplete, event.taskComplete);
    set(m_map.taskStatus, int(event.taskStatus));
    set(m_map.reminder, event.reminder);
    set(m_map.reminderMinutes, event.reminderMinutesBeforeStart);
    set(m_map.reminderDate, orNull(event.reminderDate));
    for (auto it = m_map.customFields.cbegin(); it != m_map.customFields.cend(); ++it) {
        // A custom value with empty text is stored as NULL.
        const QVariant value = event.customField(it.key());
        set(it.value(), value.toString().isEmpty() ? QVariant() : value);
    }
}

QVariant DatasetStorage::writeEvent(const Event& event)
{
    if (!m_dataset.isActive()) m_dataset.open();
    if (event.isNew())
        m_dataset.append();
    else {
        // Done before the try block: if the record is missing, no edit has begun and there is
        // nothing to cancel.
        gotoRecordOf(event);
        m_dataset.edit();
    }
    try {
        writeFields(event);
        m_dataset.post();
    } catch (...) {
        // Drops the half-filled record so that the dataset does not stay in edit mode. The check
        // is needed because the failure may have come when no edit was open any more.
        if (m_dataset.isEditing()) m_dataset.cancel();
        throw;
    }
    // Read after post, when the dataset has given a new record its id. Without a mapped id the
    // result is null.
    return m_map.id.isEmpty() ? QVariant() : m_dataset.fieldByName(m_map.id).value();
}

void DatasetStorage::removeEvent(const Event& event)
{
    if (!m_dataset.isActive()) m_dataset.open();
    // Throws when the record is not found, so deleteRecord cannot hit whichever record happened to
    // be current.
    gotoRecordOf(event);
    m_dataset.deleteRecord();
}

} // namespace scheduler
