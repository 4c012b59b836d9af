#include "EditCommitQueue.h"

#include <Oriv_Platform/Tasks.h>

#include <future>
#include <map>
#include <mutex>

namespace kvon {

namespace {

struct EditCommitChains {
    std::mutex mutex;
    // The last commit started per document; each waits for the one before.
    std::map<const KvonDocument*, std::shared_future<void>> last;
};

EditCommitChains& editCommitChains()
{
    static EditCommitChains chains;
    return chains;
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

bool EditCommitQueue::Pending(const KvonDocument* document)
{
    EditCommitChains& chains = editCommitChains();
    std::lock_guard<std::mutex> lock(chains.mutex);
    const auto it = chains.last.find(document);
    return it != chains.last.end() && it->second.valid()
        && it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

} // namespace kvon
