#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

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

// The handlers of one dataset event, called in the order they were added.
// Assigning a handler replaces every handler (an empty one clears them);
// += adds one after the others. An exception thrown by a handler ends the
// call there: a before-event's handler vetoes the action that way. A handler
// may add, replace or clear handlers while it runs: the call goes on with
// the handlers it started with, the change counts from the next call.
template <typename... Args> class DatasetEvent
{
public:
    using Handler = std::function<void(Args...)>;

    DatasetEvent() = default;
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, DatasetEvent> &&
                                                      std::is_constructible_v<Handler, F>>>
    DatasetEvent(F&& handler) // NOLINT(google-explicit-constructor): event = handler
    {
        add(std::forward<F>(handler));
    }

    DatasetEvent& operator+=(Handler handler)
    {
        add(std::move(handler));
        return *this;
    }
    void add(Handler handler)
    {
        if (!handler) return;
        auto handlers = m_handlers ? std::make_shared<Handlers>(*m_handlers) : std::make_shared<Handlers>();
        handlers->push_back(std::move(handler));
        m_handlers = std::move(handlers);
    }

    explicit operator bool() const { return m_handlers != nullptr; }
    int count() const { return m_handlers ? int(m_handlers->size()) : 0; }

    void operator()(Args... args) const
    {
        if (!m_handlers) return;
        // The running handlers stay alive whatever a handler does to the event.
        const std::shared_ptr<const Handlers> running = m_handlers;
        for (const Handler& handler : *running)
            handler(args...);
    }

private:
    using Handlers = std::vector<Handler>;
    // Never changed once shared: add() builds a new list.
    std::shared_ptr<const Handlers> m_handlers;
};

// The handlers forms and data modules hang on a dataset. The dataset calls
// them from its virtual steps (Dataset::doBeforeOpen() and the rest); an
// exception thrown from a before-handler cancels the action and propagates,
// leaving the dataset as it was.
struct DatasetEvents
{
    using Handler = std::function<void(Dataset&)>;
    using Event = DatasetEvent<Dataset&>;

    Event beforeOpen;
    Event afterOpen;
    Event beforeClose;
    Event afterClose;
    Event beforeInsert;
    Event afterInsert;
    Event beforeEdit;
    Event afterEdit;
    Event beforePost;
    Event afterPost;
    Event beforeCancel;
    Event afterCancel;
    Event beforeDelete;
    Event afterDelete;
    Event beforeScroll;
    Event afterScroll;
    // A new record was set up by insert() or append(); its fields may be filled here.
    Event onNewRecord;
    // A write of post() or deleteRecord() failed; without a handler the error
    // is raised. One handler: its answer decides.
    std::function<PostErrorAction(Dataset&, const DbError&)> onPostError;
    Event onStateChange;
    // A chunked open: the rows fetched so far, after every chunk (the first
    // one before the open returns).
    DatasetEvent<Dataset&, int> fetchProgress;
    // Once, when the fetch of a chunked open ends (not when close() ends it).
    DatasetEvent<Dataset&, FetchEnd> fetchComplete;
};

} // namespace db
