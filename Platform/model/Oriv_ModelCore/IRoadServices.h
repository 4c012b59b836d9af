#pragma once

#include <Oriv_Platform/Services/IDynamicServiceObject.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <string>

namespace kvon::ModelCore {

// What the model core and the road libraries ask of the running application
// about roads. Registered under this interface's type; callers that need the
// component-road operations cast what they get to IComponentRoadServices.
class IRoadServices : public IDynamicServiceObject {
public:
    ~IRoadServices() override;

    virtual UnitCulture unitCulture() const = 0;
    virtual std::wstring resourceDataPath() const = 0;
};

} // namespace kvon::ModelCore
