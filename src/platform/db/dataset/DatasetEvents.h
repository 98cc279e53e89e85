#pragma once

#include <functional>

namespace db {

class Dataset;
class DbError;

enum class DatasetState
{
    Inactive,
    Browse,
    Edit,
    Insert
};

// What a post-error handler asks for: Fail raises the error, Abort stops
// silently (stop::SilentAbort), Retry posts again. The record stays in its
// edit or insert state in every case but a successful retry.
enum class PostErrorAction
{
    Fail,
    Abort,
    Retry
};

// How the fetch of a chunked open ended: every row came, stopFetch() ended
// it, or reading a chunk failed (the error is raised after the handler).
enum class FetchEnd
{
    Finished,
    Stopped,
    Failed
};

// The handlers forms and data modules hang on a dataset. The dataset calls
// them from its virtual steps (Dataset::doBeforeOpen() and the rest); an
// exception thrown from a before-handler cancels the action and propagates,
// leaving the dataset as it was.
struct DatasetEvents
{
    using Handler = std::function<void(Dataset&)>;

    Handler beforeOpen;
    Handler afterOpen;
    Handler beforeClose;
    Handler afterClose;
    Handler beforeInsert;
    Handler afterInsert;
    Handler beforeEdit;
    Handler afterEdit;
    Handler beforePost;
    Handler afterPost;
    Handler beforeCancel;
    Handler afterCancel;
    Handler beforeDelete;
    Handler afterDelete;
    Handler beforeScroll;
    Handler afterScroll;
    // A new record was set up by insert() or append(); its fields may be filled here.
    Handler onNewRecord;
    // A write of post() or deleteRecord() failed; without a handler the error is raised.
    std::function<PostErrorAction(Dataset&, const DbError&)> onPostError;
    Handler onStateChange;
    // A chunked open: the rows fetched so far, after every chunk (the first
    // one before the open returns).
    std::function<void(Dataset&, int fetched)> fetchProgress;
    // Once, when the fetch of a chunked open ends (not when close() ends it).
    std::function<void(Dataset&, FetchEnd)> fetchComplete;
};

} // namespace db
