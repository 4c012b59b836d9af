#pragma once

// The slices of a sliced bridge part (its deck or a girder) or of a tunnel's
// segment: cross-sections at an offset along it, each with its own part
// values. They are kept in the part's definition under "slices", in order
// along the part.

#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/FeatureType.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <Oriv_ModelCore/IFeature.h>

#include <memory>

namespace kvon::ModelCore {

class IBridgeModelComponent;
class IStructureComponentPart;

struct BridgeSlice {
    std::string guid;
    int64_t number = -1;
    int kind = 0;
    // Percent of the parent length for a relative kind, else metres from
    // the start or the end the kind names; NaN when it keeps none.
    double offset = 0.0;
    bool fixed = false;
    std::map<std::string, double> parametricValues;
};

// The offset kinds a slice stores, per sliced part type (deck, girder, any
// other part).
int BridgeSliceKind(FeatureType partType, bool relative, bool fromEnd);
bool BridgeSliceKindIsRelative(int kind);
bool BridgeSliceKindIsFromEnd(int kind);

std::vector<BridgeSlice> ReadBridgeSlices(const Dom& definition);
Dom BridgeSlicesDom(const std::vector<BridgeSlice>& slices);
// Sets them as the part's pending "slices" (written with the part).
bool WriteBridgeSlices(IBridgeModelComponent& part, const std::vector<BridgeSlice>& slices);
// The same for a tunnel's segment.
bool WriteBridgeSlices(IStructureComponentPart& part, const std::vector<BridgeSlice>& slices);
// A slice with a fresh GUID and the next free number among `slices`, above
// `inUse` too (the model's numbers: NumbersInUseForBridgeSlices).
BridgeSlice NewBridgeSlice(const std::vector<BridgeSlice>& slices, int kind, double offset,
                           const std::map<std::string, double>& values, int64_t inUse = 0);

// Slices are features of the cache under the bearing class, a slice's number
// its feature id: the largest id a new slice must stay above (every bearing
// row's and every slice's of the model); 0 without a model.
int64_t NumbersInUseForBridgeSlices(int64_t modelContext);
// The slices of every deck and girder of the model, with their parts.
std::vector<std::pair<std::shared_ptr<IBridgeModelComponent>, BridgeSlice>> ModelBridgeSlices(int64_t modelContext);

// A slice as the cache answers it: feature type 10, its GUID the slice's,
// its owner the deck or girder that keeps it.
class BridgeSliceFeature : public IFeature {
public:
    BridgeSliceFeature(const ClassFeatureID& id, ClassType classType, int64_t context, const ClassFeatureID& owner,
                       BridgeSlice slice, const BBox2d& extent);
    ~BridgeSliceFeature() override;

    FeatureType featureType() const override;
    const ClassFeatureID& ownerId() const { return m_owner; }
    std::shared_ptr<IBridgeModelComponent> ownerComponent() const;
    const BridgeSlice& slice() const { return m_slice; }

private:
    ClassFeatureID m_owner;
    BridgeSlice m_slice;
};

// The cache's answer for (bearing class, number) without a bearing row.
std::shared_ptr<IFeature> ResolveBridgeSlice(int64_t modelContext, const ClassFeatureID& id);

} // namespace kvon::ModelCore
