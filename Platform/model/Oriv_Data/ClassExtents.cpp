#include "ClassExtents.h"

#include <Oriv_Data/ChangeJournal.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/SqliteSession.h>

#include <map>
#include <mutex>

namespace kvon {

namespace {

// Where the file stood when a box was read.
struct ClassExtentsState {
    int64_t changes = -1;
    int64_t dataVersion = -1;
    int tables = -1;
    bool operator==(const ClassExtentsState& o) const
    {
        return changes == o.changes && dataVersion == o.dataVersion && tables == o.tables;
    }
};

struct ClassExtentsKept {
    ClassExtentsState state;
    std::map<ClassID, BBox2d> boxes; // read at `state`
    int scans = 0;
};

std::mutex& classExtentsMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<int64_t, ClassExtentsKept>& classExtentsKept()
{
    static std::map<int64_t, ClassExtentsKept> kept; // by Database::Id()
    return kept;
}

// False inside an open transaction of the writer, or when the state cannot be read.
bool classExtentsState(const Database* db, ClassExtentsState& state)
{
    std::lock_guard<std::recursive_mutex> store(db->StoreLock());
    const fdo::Database& writer = db->WriterConnection();
    if (sqlite3_get_autocommit(writer.Handle()) == 0
        || !ChangeJournal::FileState(writer, state.changes, state.dataVersion))
        return false;
    state.tables = db->TableCount();
    return true;
}

} // namespace

BBox2d ClassExtents::Of(const Database* db, const std::vector<ClassID>& classes)
{
    BBox2d extent;
    if (!db)
        return extent;
    // Read before the scans: a change while they run leaves an older state
    // kept, so the next call reads again.
    ClassExtentsState state;
    const bool keep = classExtentsState(db, state);
    for (ClassID cls : classes) {
        {
            std::lock_guard<std::mutex> lock(classExtentsMutex());
            ClassExtentsKept& kept = classExtentsKept()[db->Id()];
            if (!(kept.state == state)) {
                kept.boxes.clear();
                kept.state = keep ? state : ClassExtentsState();
            }
            const auto it = kept.boxes.find(cls);
            if (keep && it != kept.boxes.end()) {
                extent.extend(it->second);
                continue;
            }
        }
        DatabaseTable table(db, cls);
        const BBox2d box = table.isValid() ? table.queryExtent() : BBox2d();
        extent.extend(box);
        std::lock_guard<std::mutex> lock(classExtentsMutex());
        ClassExtentsKept& kept = classExtentsKept()[db->Id()];
        ++kept.scans;
        if (keep && kept.state == state)
            kept.boxes[cls] = box;
    }
    return extent;
}

int ClassExtents::ScanCount(const Database* db)
{
    if (!db)
        return 0;
    std::lock_guard<std::mutex> lock(classExtentsMutex());
    const auto it = classExtentsKept().find(db->Id());
    return it == classExtentsKept().end() ? 0 : it->second.scans;
}

void ClassExtents::Forget(int64_t databaseId)
{
    std::lock_guard<std::mutex> lock(classExtentsMutex());
    classExtentsKept().erase(databaseId);
}

} // namespace kvon
