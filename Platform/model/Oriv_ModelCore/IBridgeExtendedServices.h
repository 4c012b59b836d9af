#pragma once

// The bridge extension service: keeps data about bridges beyond the model
// (their volumes and dimensions, in the bridge library's extension
// database). The bridge library registers it under this interface's type;
// without it callers find it absent and skip the step. Main thread.

#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/FeatureIdentifier.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Services/IDynamicServiceObject.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kvon::ModelCore {

class IBridgeExtendedServices : public IDynamicServiceObject {
public:
    ~IBridgeExtendedServices() override;

    // The volume update after a road edit: each listed bridge's part volumes
    // are stored under the bridge's record GUID and older records cleaned
    // away. Ids that name no bridge are passed over.
    virtual void updateBridgeExtensionData(const FeatureIdentifier& road, int64_t modelContext,
                                           const std::vector<ClassFeatureID>& bridges) = 0;
    // The same for one bridge; false when it is not there or the store
    // refused. The default stores nothing.
    virtual bool regenerateVolumes(int64_t modelContext, const ClassFeatureID& bridge);

    // Whether the bridge's part dimensions are not stored for its current
    // record GUID yet, and storing them; the defaults say no and store none.
    virtual bool dimensionsUpdatePending(int64_t modelContext, const FeatureIdentifier& bridge) const;
    virtual bool updateDimensions(int64_t modelContext, const FeatureIdentifier& bridge);
    // Lays the bridge's parts anew on its road, its piers where they stand;
    // the default does nothing and answers false.
    virtual bool updateGeometry(int64_t modelContext, const FeatureIdentifier& bridge);

    // The vertical clearance shown for a bridge that keeps none (metres).
    virtual double clearanceValue() const;
    // The parameters a catalogue part is made with (a girder's section
    // values); false when the part keeps none.
    virtual bool partParameters(int64_t modelContext, const ClassFeatureID& part,
                                std::map<std::wstring, Dom>& parameters) const;
};

} // namespace kvon::ModelCore
