#pragma once

namespace db {

class Dataset;

// What a bound control does with input it has not written into the record yet.
enum class PendingInput
{
    Write,  // into the current record, which is the control's own
    Discard // the record's edit is being dropped, or the record goes
};

// One change of a dataset as a view (a grid model) sees it. row is the
// 0-based index of the record in the visible list, -1 where none applies.
struct DatasetChange
{
    enum Kind
    {
        Opened,
        Closed,
        Reset, // layout, filter or the end of disabled controls: read everything again
        CurrentChanged,
        RecordChanged,
        RecordInserted,
        RecordRemoved,
        StateChanged,
        RecordsAppended, // count records from row on came at the end (a chunked open)
    };
    Kind kind;
    int row = -1;
    int count = 1;
};

// Follows a dataset without keeping any state of its own: every value is read
// back from the dataset. Nothing is sent while the dataset's controls are
// disabled; enabling them again sends one Reset.
class DatasetObserver
{
public:
    virtual ~DatasetObserver() = default;
    virtual void datasetChanged(Dataset& dataset, const DatasetChange& change) = 0;
    // Sent before a record enters or leaves the visible list (RecordInserted,
    // RecordRemoved with its row), on the same terms as datasetChanged, which
    // follows once the list has changed; other changes (the state) may come
    // in between.
    virtual void datasetAboutToChange(Dataset&, const DatasetChange&) {}
    // Sent before the dataset moves, posts, inserts, appends, cancels, deletes
    // or closes, also while its controls are disabled: a control holding
    // typed input writes it into the current record or drops it, and ends its
    // editing, so that nothing is written into the record that comes next.
    virtual void datasetFinishInput(Dataset&, PendingInput) {}
    // The dataset is being destroyed; it forgets the observer afterwards.
    virtual void datasetDestroyed(Dataset&) {}
};

} // namespace db
