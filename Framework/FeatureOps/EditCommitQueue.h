#pragma once

// The background commits of edits, in order per document. An edit writes
// its rows on the main thread and hands the undo checkpoint to a pool
// thread; the next edit of the same document must not write before that
// checkpoint is recorded, or its rows would land in the earlier step, and
// the document must not go while a commit still works through it. So each
// commit runs after the document's earlier ones, writers wait for them
// first (WaitFor), and the document waits for them when it closes.
//
// Run and WaitFor are called on the main thread; the bodies run on pool
// threads. A step closed on the main thread after the edit's own handling
// (Defer) is pending in the same sense: WaitFor closes it at once.

#include <functional>
#include <string>

namespace kvon {

class KvonDocument;

class EditCommitQueue {
public:
    // Starts `body` as the platform task `name` once the document's earlier
    // commits have finished; returns at once.
    static void Run(KvonDocument* document, const std::wstring& name, std::function<void()> body);
    // Returns when every commit started for the document has finished and
    // its deferred steps have run.
    static void WaitFor(const KvonDocument* document);
    // Whether a commit of the document is queued or running.
    static bool Pending(const KvonDocument* document);
    // Runs `step` on the document's thread once the current event's
    // handling is done, or earlier in WaitFor, whichever comes first; once.
    // A closing document drops it unrun (Forget).
    static void Defer(KvonDocument* document, std::function<void()> step);
    // Drops the document's deferred steps unrun: it is closing, and its
    // listeners may be gone.
    static void Forget(const KvonDocument* document);
};

} // namespace kvon
