#include "EditCommitQueue.h"

#include <Framework/KvonDocument.h>
#include <Oriv_Platform/Tasks.h>

#include <algorithm>
#include <future>
#include <list>
#include <map>
#include <memory>
#include <mutex>

namespace kvon {

namespace {

using DeferredStep = std::shared_ptr<std::function<void()>>;

struct EditCommitChains {
    std::mutex mutex;
    // The last commit started per document; each waits for the one before.
    std::map<const KvonDocument*, std::shared_future<void>> last;
    // Main-thread steps not yet run, in the order they were deferred.
    std::map<const KvonDocument*, std::list<DeferredStep>> deferred;
};

EditCommitChains& editCommitChains()
{
    static EditCommitChains chains;
    return chains;
}

// Takes the step out of the document's list; false when it was run or dropped.
bool editCommitTake(const KvonDocument* document, const DeferredStep& step)
{
    EditCommitChains& chains = editCommitChains();
    std::lock_guard<std::mutex> lock(chains.mutex);
    const auto it = chains.deferred.find(document);
    if (it == chains.deferred.end())
        return false;
    const auto found = std::find(it->second.begin(), it->second.end(), step);
    if (found == it->second.end())
        return false;
    it->second.erase(found);
    if (it->second.empty())
        chains.deferred.erase(it);
    return true;
}

void editCommitWaitForPool(const KvonDocument* document)
{
    EditCommitChains& chains = editCommitChains();
    std::shared_future<void> last;
    {
        std::lock_guard<std::mutex> lock(chains.mutex);
        const auto it = chains.last.find(document);
        if (it == chains.last.end())
            return;
        last = it->second;
    }
    if (last.valid())
        last.wait();
    std::lock_guard<std::mutex> lock(chains.mutex);
    const auto it = chains.last.find(document);
    // A commit started meanwhile stays listed.
    if (it != chains.last.end()
        && (!it->second.valid() || it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready))
        chains.last.erase(it);
}

} // namespace

void EditCommitQueue::Run(KvonDocument* document, const std::wstring& name, std::function<void()> body)
{
    EditCommitChains& chains = editCommitChains();
    std::lock_guard<std::mutex> lock(chains.mutex);
    std::shared_future<void> previous = chains.last[document];
    chains.last[document] = Tasks::Run(name, [previous, body = std::move(body)] {
        if (previous.valid())
            previous.wait();
        body();
    }).share();
}

void EditCommitQueue::WaitFor(const KvonDocument* document)
{
    editCommitWaitForPool(document);
    // Then the steps whose rows are written but not closed yet, in order
    // (one deferred meanwhile waits for its own pass).
    std::list<DeferredStep> steps;
    {
        EditCommitChains& chains = editCommitChains();
        std::lock_guard<std::mutex> lock(chains.mutex);
        const auto it = chains.deferred.find(document);
        if (it == chains.deferred.end())
            return;
        steps.swap(it->second);
        chains.deferred.erase(it);
    }
    for (const DeferredStep& step : steps)
        (*step)();
}

bool EditCommitQueue::Pending(const KvonDocument* document)
{
    EditCommitChains& chains = editCommitChains();
    std::lock_guard<std::mutex> lock(chains.mutex);
    const auto it = chains.last.find(document);
    return it != chains.last.end() && it->second.valid()
        && it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

void EditCommitQueue::Defer(KvonDocument* document, std::function<void()> step)
{
    if (!document || !step)
        return;
    auto shared = std::make_shared<std::function<void()>>(std::move(step));
    {
        EditCommitChains& chains = editCommitChains();
        std::lock_guard<std::mutex> lock(chains.mutex);
        chains.deferred[document].push_back(shared);
    }
    // The document is the context: the call goes with it.
    QMetaObject::invokeMethod(
        document,
        [document, shared] {
            if (editCommitTake(document, shared))
                (*shared)();
        },
        Qt::QueuedConnection);
}

void EditCommitQueue::Forget(const KvonDocument* document)
{
    EditCommitChains& chains = editCommitChains();
    std::lock_guard<std::mutex> lock(chains.mutex);
    chains.deferred.erase(document);
}

} // namespace kvon
