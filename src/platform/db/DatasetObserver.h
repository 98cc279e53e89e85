#pragma once

namespace db {

class Dataset;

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
    };
    Kind kind;
    int row = -1;
};

// Follows a dataset without keeping any state of its own: every value is read
// back from the dataset. Nothing is sent while the dataset's controls are
// disabled; enabling them again sends one Reset.
class DatasetObserver
{
public:
    virtual ~DatasetObserver() = default;
    virtual void datasetChanged(Dataset& dataset, const DatasetChange& change) = 0;
    // The dataset is being destroyed; it forgets the observer afterwards.
    virtual void datasetDestroyed(Dataset&) {}
};

} // namespace db
