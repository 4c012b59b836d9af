#pragma once

// Internal to the Geo folder: PROJ contexts for the calling thread. Include
// only from .cpp files (PROJ is a private dependency of Oriv_Platform).
//
// A PJ_CONTEXT must not be used by two threads at once, and a PJ object
// uses the context it was last assigned. So every thread works in its own
// context, and an object that outlives one call (a transformation) is
// reassigned to the calling thread's context, under the object's own lock,
// before each use.
//
// PROJ itself is reached through Proj(), loaded with the first context: code
// calls Proj() only with a context or an object that one made.

#include "ProjFunctions.h"

#include <memory>
#include <string>

namespace kvon {

class ProjContext {
public:
    // PROJ's functions, loaded on the first call (later calls wait for it);
    // null, with the reason logged, when the library cannot be loaded.
    static const ProjFunctions* functions();

    // The calling thread's context; null when PROJ cannot be loaded or
    // cannot make one.
    // A thread's context is kept for reuse by later threads when it ends.
    static PJ_CONTEXT* current();

    // Forgets the calling thread's last PROJ message; call before an
    // operation whose failure lastError is to explain.
    static void resetError();
    // PROJ's last message on this thread since resetError, else the text of
    // the context's error number; for log lines.
    static std::string lastError(PJ_CONTEXT* ctx);

    // The path of PROJ's database (proj.db); empty when PROJ cannot find it.
    static std::string databasePath();
};

// PROJ's functions once a context was made (ProjContext::current not null).
inline const ProjFunctions& Proj()
{
    return *ProjContext::functions();
}

struct ProjObjectDeleter {
    void operator()(PJ* object) const { Proj().destroy(object); }
};
using ProjObject = std::unique_ptr<PJ, ProjObjectDeleter>;

} // namespace kvon
