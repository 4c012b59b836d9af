#pragma once

// The owner of the documents alive in this process. A document enters the
// list when it is constructed, and DeleteSelf ends it through Destroy, so it
// is gone when DeleteSelf returns. A document that another owner deletes (a
// failed open, a std::unique_ptr) leaves the list from its destructor and is
// not destroyed twice. Documents still listed when the process ends are let
// go, not destroyed: nothing of theirs may run after the application.

#include <Framework/Signals/signals.h>

namespace kvon {

class KvonDocument;

class KvonDocumentList {
public:
    KvonDocumentList() = delete;

    static void Add(KvonDocument* doc);
    // Lets go of `doc` without destroying it: its own destructor is running.
    static void Remove(KvonDocument* doc);
    // Destroys `doc` when the list holds it; false when it does not.
    static bool Destroy(KvonDocument* doc);
    static bool Contains(const KvonDocument* doc);

    // Raised, on the thread that made it, when a document entered the list:
    // the window hears of every new document this way.
    static signals::signal<void(KvonDocument*)>& Added();
};

} // namespace kvon
