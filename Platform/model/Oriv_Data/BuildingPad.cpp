#include <Oriv_Data/BuildingPad.h>

#include <Oriv_Data/Database.h>

namespace kvon {

bool BuildingPad::IsBuildingPadDesignEnabled(const Database* db)
{
    return db && !db->GetClassIDs(ClassTypeNumber).empty();
}

} // namespace kvon
