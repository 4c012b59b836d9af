/*
 * Decides from the model's class list alone, so a basin class without rows still counts.
 */
#include "DrainageBasin.h"

#include "Database.h"

namespace kvon {

bool DrainageBasin::IsDrainageBasinDesignEnabled(const Database* db)
{
    return db && !db->GetClassIDs(ClassTypeNumber).empty();
}

} // namespace kvon
