#pragma once

// A source of the home screen's model list. A provider rebuilds its records
// as a named background task when it is reset and reports records added,
// updated and removed through signals that always arrive on the main thread,
// with deep copies that no provider thread touches afterwards.

#include <Framework/ModelData/ModelData.h>

#include <signals.h>

#include <QMetaObject>

#include <atomic>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kvon {

class AModelProvider {
public:
    using Records = std::vector<std::shared_ptr<ModelData>>;

    AModelProvider();
    // Disconnects what the provider connected; does not wait for a running
    // reset (the owner cancels first).
    virtual ~AModelProvider();
    AModelProvider(const AModelProvider&) = delete;
    AModelProvider& operator=(const AModelProvider&) = delete;

    signals::signal<void(const Records&)> dataAdded;
    signals::signal<void(const Records&)> dataUpdated;
    signals::signal<void(const Records&)> dataRemoved;
    signals::signal<void(const AModelProvider&)> resetCompleted;

    // Starts a background rebuild and returns at once. Main thread.
    virtual void reset();
    // A fixed identifier of the provider's kind.
    virtual std::string id() const = 0;
    // Once, on the main thread, before the first reset.
    virtual void initialize() = 0;

    // Asks the running reset to stop and waits until it has ended.
    void cancel();
    bool isCanceled() const;
    // True once the last reset's completion has reached the main thread
    // (after the records it sent).
    bool resetFinished() const;

protected:
    // Fills the set of recently used models that exist; reset calls it on
    // the caller's thread.
    virtual void initMruList();
    // The rebuild, on a task-pool thread; looks at isCanceled between steps.
    virtual void resetImpl() = 0;

    // One record per recently used path, with the recently-used bit.
    void getMRUModels(Records& records) const;
    bool isInMRUList(const std::wstring& path) const;
    // Deep copies, each of the record's own dynamic type.
    static Records cloneData(const Records& records);

    void signalDataAdded(const Records& records);
    void signalDataUpdated(const Records& records);
    void signalDataRemoved(const Records& records);
    void signalResetCompleted();

    std::vector<signals::connection> m_connections;
    std::vector<QMetaObject::Connection> m_qtConnections;

private:
    using DataSignal = signals::signal<void(const Records&)>;
    void emitOnMainThread(DataSignal AModelProvider::*signal, const Records& records);

    std::future<void> m_resetFuture;
    std::set<std::wstring> m_mruModels;
    std::atomic<bool> m_canceled{false};
    std::atomic<bool> m_resetFinished{false};
    // Guards posted emissions against a provider destroyed before they run.
    std::shared_ptr<std::atomic<bool>> m_alive = std::make_shared<std::atomic<bool>>(true);
};

} // namespace kvon
