#pragma once

// sqlite3.h with the API of SQLite's session extension (changesets), which
// the journal, the proposals and ChangesetReader use. The target defines both
// macros too, so a unity batch that included sqlite3.h earlier still sees
// the session API. Internal to Oriv_Data.

#ifndef SQLITE_ENABLE_SESSION
#define SQLITE_ENABLE_SESSION
#endif
#ifndef SQLITE_ENABLE_PREUPDATE_HOOK
#define SQLITE_ENABLE_PREUPDATE_HOOK
#endif
#include <sqlite3.h>
