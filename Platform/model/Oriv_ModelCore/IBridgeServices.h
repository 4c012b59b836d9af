#pragma once

#include <Oriv_Platform/Services/IDynamicServiceObject.h>

#include <string>

namespace kvon::ModelCore {

// What the model core and the bridge library ask of the running application
// about bridges and tunnels. Registered under this interface's type.
class IBridgeServices : public IDynamicServiceObject {
public:
    ~IBridgeServices() override;

    // The display name of the girder-line analysis.
    virtual std::wstring girderLineAnalysisName() const = 0;
};

} // namespace kvon::ModelCore
