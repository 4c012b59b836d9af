/*
 * Keeps one process-wide vector of unique_ptrs to the living documents behind a mutex. Add,
 * Remove, Destroy and Contains all reach it through kdlDocuments and search it with the same
 * linear find. The Added signal and the documents' destructors run with the mutex released:
 * std::mutex isn't recursive, and such code may call back into the list.
 */
#include <Framework/KvonDocumentList.h>

#include <Framework/KvonDocument.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace kvon {
namespace {

struct KdlDocuments {
    std::mutex mutex;
    std::vector<std::unique_ptr<KvonDocument>> documents;

    ~KdlDocuments()
    {
        // The process is ending: the documents' owners are gone already.
        for (std::unique_ptr<KvonDocument>& doc : documents)
            static_cast<void>(doc.release());
    }

    // The caller holds the mutex, and keeps it for as long as it uses the iterator.
    std::vector<std::unique_ptr<KvonDocument>>::iterator find(const KvonDocument* doc)
    {
        return std::find_if(documents.begin(), documents.end(),
                            [doc](const std::unique_ptr<KvonDocument>& held) { return held.get() == doc; });
    }
};

KdlDocuments& kdlDocuments()
{
    static KdlDocuments list;
    return list;
}

} // namespace

void KvonDocumentList::Add(KvonDocument* doc)
{
    if (!doc)
        return;
    KdlDocuments& list = kdlDocuments();
    {
        const std::lock_guard<std::mutex> lock(list.mutex);
        // A second Add of the same document is silent; two unique_ptrs to it would delete it
        // twice.
        if (list.find(doc) != list.documents.end())
            return;
        list.documents.emplace_back(doc);
    }
    Added().emit(true, doc);
}

signals::signal<void(KvonDocument*)>& KvonDocumentList::Added()
{
    static signals::signal<void(KvonDocument*)> added;
    return added;
}

void KvonDocumentList::Remove(KvonDocument* doc)
{
    KdlDocuments& list = kdlDocuments();
    const std::lock_guard<std::mutex> lock(list.mutex);
    const auto it = list.find(doc);
    if (it == list.documents.end())
        return;
    // Released before the erase, which would otherwise delete a document whose destructor is
    // already running.
    static_cast<void>(it->release());
    list.documents.erase(it);
}

bool KvonDocumentList::Destroy(KvonDocument* doc)
{
    std::unique_ptr<KvonDocument> owned;
    {
        KdlDocuments& list = kdlDocuments();
        const std::lock_guard<std::mutex> lock(list.mutex);
        const auto it = list.find(doc);
        if (it == list.documents.end())
            return false;
        owned = std::move(*it);
        // With the entry gone, a Remove from the destructor finds nothing and returns.
        list.documents.erase(it);
    }
    // Outside the lock: the destructor may end other documents.
    owned.reset();
    return true;
}

bool KvonDocumentList::Contains(const KvonDocument* doc)
{
    KdlDocuments& list = kdlDocuments();
    const std::lock_guard<std::mutex> lock(list.mutex);
    return list.find(doc) != list.documents.end();
}

} // namespace kvon
