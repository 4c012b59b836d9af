#pragma once

#include <Oriv_ModelCore/IComponentRoadServices.h>

namespace kvon {

// The framework's road service. Stateless: each request is forwarded to the
// application or the units manager. Registered under IRoadServices.
class RoadServicesImpl : public ModelCore::IComponentRoadServices {
public:
    UnitCulture unitCulture() const override;
    std::wstring resourceDataPath() const override;
};

} // namespace kvon
