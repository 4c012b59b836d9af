#pragma once

#include <Oriv_ModelCore/IRoadServices.h>

namespace kvon::ModelCore {

// The road services with the component-road operations; found by casting the
// service registered under IRoadServices.
class IComponentRoadServices : public IRoadServices {
public:
    ~IComponentRoadServices() override;
};

} // namespace kvon::ModelCore
