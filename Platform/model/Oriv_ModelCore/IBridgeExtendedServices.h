#pragma once

// The bridge extension service: keeps data about bridges beyond the model
// (their volumes and dimensions). Another program registers it under this
// interface's type; this application registers none, so callers find it
// absent and skip it.

#include <Oriv_ModelCore/FeatureIdentifier.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Services/IDynamicServiceObject.h>

#include <cstdint>
#include <vector>

namespace kvon::ModelCore {

class IBridgeExtendedServices : public IDynamicServiceObject {
public:
    ~IBridgeExtendedServices() override;

    // Brings the extension data of bridges of a road up to date.
    virtual void updateBridgeExtensionData(const FeatureIdentifier& road, int64_t modelContext,
                                           const std::vector<ClassFeatureID>& bridges) = 0;
};

} // namespace kvon::ModelCore
