#pragma once

#include <QtGlobal>
#include <functional>
#include <vector>

namespace db {

// The handlers of one event. Several parts of a window hook the same event
// (a write guard, the window's own save rules, a grid that finishes its
// edit), so each adds its handler and none can drop another's.
//
// They run in the order they were added; addFront puts a handler before all
// those added so far, for a guard that must see the event first. A handler
// that throws stops the rest and the event itself: a "before" event is
// refused that way.
template <typename... Args> class HandlerList {
public:
    using Function = std::function<void(Args...)>;
    using Id = quint64;

    Id add(Function handler) { return insert(m_entries.end(), std::move(handler)); }
    Id addFront(Function handler) { return insert(m_entries.begin(), std::move(handler)); }
    void remove(Id id)
    {
        std::erase_if(m_entries, [id](const Entry& entry) { return entry.id == id; });
    }
    void clear() { m_entries.clear(); }

    bool isEmpty() const { return m_entries.empty(); }
    int size() const { return int(m_entries.size()); }
    explicit operator bool() const { return !isEmpty(); }

    void operator()(Args... args) const
    {
        if (m_entries.empty())
            return;
        // A handler may add or remove handlers: those of this event run as
        // they stood when it started.
        const std::vector<Entry> running = m_entries;
        for (const Entry& entry : running)
            entry.handler(args...);
    }

private:
    struct Entry {
        Id id;
        Function handler;
    };
    using Iterator = typename std::vector<Entry>::iterator;

    Id insert(Iterator at, Function handler)
    {
        const Id id = ++m_lastId;
        if (handler)
            m_entries.insert(at, Entry{id, std::move(handler)});
        return id;
    }

    std::vector<Entry> m_entries;
    Id m_lastId = 0;
};

} // namespace db
