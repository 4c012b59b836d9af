#pragma once

// Notifications outside Qt's object model.
//
// A signal keeps a copy-on-write list of targets. Emission calls the targets of
// a snapshot of the list, so targets may connect or disconnect (without
// waiting) while they run, and the mutex is never held while a target runs.
// Disconnecting with wait == true returns only when no call through that
// connection is running, so the receiver may be destroyed right after it, from
// any thread but the one inside the call.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace signals {

struct connection {
    struct data {
        std::atomic<bool> connected{true};
        std::atomic<int32_t> running{0};
    };

    connection() = default;
    explicit connection(std::shared_ptr<data> d) : record(std::move(d)) {}

    // True when this call found the connection still connected.
    bool disconnect(bool wait = true) const
    {
        if (!record)
            return false;
        const bool was = record->connected.exchange(false);
        if (wait)
            wait_idle();
        return was;
    }

    bool connected() const { return record && record->connected.load(); }

    void wait_idle() const
    {
        if (!record)
            return;
        while (record->running.load() > 0)
            std::this_thread::yield();
    }

    std::shared_ptr<data> record;
};

struct connections {
    connections() = default;
    connections(const connections&) = delete;
    connections& operator=(const connections&) = delete;
    ~connections();

    // Keeps the handle when it still names a live connection.
    void add(const connection& c)
    {
        if (c.record && c.record->connected.load())
            list.push_back(c);
    }

    connections& operator+=(const connection& c)
    {
        add(c);
        return *this;
    }

    bool empty() const { return list.empty(); }
    size_t size() const { return list.size(); }

    std::vector<connection> list;
};

inline void disconnect_all(connections& c, bool wait = true)
{
    // First stop every target from starting a new call, then wait for the
    // calls already running, so one slow target does not let others start.
    for (const connection& h : c.list)
        if (h.record)
            h.record->connected.store(false);
    if (wait) {
        for (const connection& h : c.list) {
            if (!h.record)
                continue;
            h.record->connected.store(false);
            h.wait_idle();
        }
    }
    c.list.clear();
}

inline connections::~connections()
{
    disconnect_all(*this, true);
}

template <typename Sig>
struct signal;

template <typename... Args>
struct signal<void(Args...)> {
    using function_type = std::function<void(Args...)>;

    struct connection_target {
        std::shared_ptr<connection::data> record;
        function_type target;
    };
    using target_list = std::vector<connection_target>;

    signal() = default;
    signal(const signal&) = delete;
    signal& operator=(const signal&) = delete;
    ~signal() { disconnect_all(true); }

    connection connect(function_type target)
    {
        auto record = std::make_shared<connection::data>();
        auto list = std::make_shared<target_list>();
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (targets) {
                list->reserve(targets->size() + 1);
                for (const connection_target& t : *targets)
                    if (t.record && t.record->connected.load())
                        list->push_back(t);
            }
            list->push_back(connection_target{record, std::move(target)});
            targets = std::move(list);
        }
        return connection(std::move(record));
    }

    template <typename... CallArgs>
    void emit(bool enabled, CallArgs&&... args) const
    {
        if (!enabled)
            return;
        std::shared_ptr<const target_list> snapshot;
        {
            std::lock_guard<std::mutex> lock(mutex);
            snapshot = targets;
        }
        if (!snapshot)
            return;
        for (const connection_target& t : *snapshot) {
            connection::data* d = t.record.get();
            if (!d || !d->connected.load())
                continue;
            d->running.fetch_add(1);
            struct running_guard {
                connection::data* d;
                ~running_guard() { d->running.fetch_sub(1); }
            } guard{d};
            if (d->connected.load())
                t.target(args...);
        }
    }

    void disconnect_all(bool wait = true)
    {
        std::shared_ptr<target_list> list;
        {
            std::lock_guard<std::mutex> lock(mutex);
            list = std::move(targets);
            targets.reset();
        }
        if (!list)
            return;
        for (const connection_target& t : *list)
            connection(t.record).disconnect(wait);
    }

    // Number of live targets; for diagnostics and tests.
    size_t size() const
    {
        std::shared_ptr<const target_list> snapshot;
        {
            std::lock_guard<std::mutex> lock(mutex);
            snapshot = targets;
        }
        size_t n = 0;
        if (snapshot)
            for (const connection_target& t : *snapshot)
                if (t.record && t.record->connected.load())
                    ++n;
        return n;
    }

    mutable std::mutex mutex;
    std::shared_ptr<target_list> targets;
};

} // namespace signals
