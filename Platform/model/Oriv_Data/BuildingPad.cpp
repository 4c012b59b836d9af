#include <Oriv_Data/BuildingPad.h>

#include <Oriv_Data/Database.h>

namespace kvon {

bool BuildingPad::IsBuildingPadDesignEnabled(const Database* db)
{
    return db && !db->GetClassIDs(ClassTypeNumber).empty();
}

const std::wstring& BuildingPad::_Grading()
{
    static const std::wstring name = L"Grading";
    return name;
}

} // namespace kvon
