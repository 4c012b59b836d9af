#pragma once

// The slices of a sliced bridge part (its deck or a girder): cross-sections
// at an offset along it, each with its own part values. They are kept in
// the part's definition under "slices", in order along the part.

#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/FeatureType.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kvon::ModelCore {

class IBridgeModelComponent;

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
// A slice with a fresh GUID and the next free number among `slices`.
BridgeSlice NewBridgeSlice(const std::vector<BridgeSlice>& slices, int kind, double offset,
                           const std::map<std::string, double>& values);

} // namespace kvon::ModelCore
