#pragma once

// The bridge extension service: keeps data about bridges beyond the model
// (their volumes and dimensions, in the bridge library's extension
// database). The bridge library registers it under this interface's type;
// without it callers find it absent and skip the step. Main thread; only a
// background generation of dimensions works on a worker thread inside it.

#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/BridgeAnalysisSettings.h>
#include <Oriv_ModelCore/FeatureIdentifier.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Services/IDynamicServiceObject.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon::BridgeAnalysis {
class IBridgeGirderLineAnalysisManager;
}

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
    // Whether the structure's dimensions can be generated at all (a bridge
    // that keeps a record, outside Tessaly mode); the default says no.
    virtual bool canGenerateDimensions(int64_t modelContext, const FeatureIdentifier& structure) const;
    // Starts generating the structure's dimensions without blocking the
    // caller: their values are made on a worker thread and stored back on
    // this thread, after which the dimensions listeners hear the structure's
    // id. `options` is for later use (null). False when nothing was started;
    // the default starts nothing.
    virtual bool generateDimensionsInBackground(int64_t modelContext, const FeatureIdentifier& structure,
                                                const void* options);

    // Told, on this thread, the structure whose new dimensions are stored.
    using DimensionsListener = std::function<void(const ClassFeatureID& structure)>;
    // A handle for removeDimensionsListener.
    int addDimensionsListener(DimensionsListener listener);
    void removeDimensionsListener(int handle);
    // Lays the bridge's parts anew on its road, its piers where they stand;
    // the default does nothing and answers false.
    virtual bool updateGeometry(int64_t modelContext, const FeatureIdentifier& bridge);

    // The vertical clearance shown for a bridge that keeps none (metres).
    virtual double clearanceValue() const;
    // The form in which render materials hold a texture: its file name
    // without folder, in lower case, so "Maps/Concrete.PNG" and
    // "concrete.png" name one texture.
    virtual std::wstring textureMapping(const std::wstring& texture) const;
    // The parameters a catalogue part is made with (a girder's section
    // values); false when the part keeps none.
    virtual bool partParameters(int64_t modelContext, const ClassFeatureID& part,
                                std::map<std::wstring, Dom>& parameters) const;
    // The values of `current` that differ from `stored` (or that it lacks),
    // with the keys of `stored` that `current` lacks as null; false when
    // either is empty, so there is nothing to compare. The default finds none.
    virtual bool compareParameters(const std::map<std::wstring, Dom>& stored,
                                   const std::map<std::wstring, Dom>& current,
                                   std::map<std::wstring, Dom>& differences) const;

    // Writes each line part's length (a bridge's deck, girder groups and
    // girders; a tunnel's segments) from its geometry; false when the
    // structure is not there or a part refused. The default writes none.
    virtual bool generateComponentLengths(int64_t modelContext, const ClassFeatureID& structure);

    // The results of the bridges' girder-line analyses; null without them.
    virtual std::shared_ptr<BridgeAnalysis::IBridgeGirderLineAnalysisManager> girderLineAnalysisManager();
    // The user's analysis defaults, which a new analysis starts from; the
    // default service keeps none and stores nothing.
    virtual BridgeAnalysisUserDefaults analysisUserDefaults() const;
    virtual bool setAnalysisUserDefaults(const BridgeAnalysisUserDefaults& defaults);

protected:
    void notifyDimensionsAvailable(const ClassFeatureID& structure);

private:
    std::map<int, DimensionsListener> m_dimensionsListeners;
    int m_nextListener = 0;
};

} // namespace kvon::ModelCore
