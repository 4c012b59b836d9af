#include "RoadServicesImpl.h"

#include <Framework/KvonApplication.h>

#include <Oriv_Platform/Units/UnitsManager.h>

namespace kvon {

UnitCulture RoadServicesImpl::unitCulture() const
{
    return UnitsManager::getUnitCulture();
}

std::wstring RoadServicesImpl::resourceDataPath() const
{
    const KvonApplication* app = KvonApplication::Instance();
    return app ? app->GetResourceDataPath().toStdWString() : std::wstring();
}

} // namespace kvon
