#pragma once

// Where a slice of a bridge girder lies: the length along which its offsets
// are measured (the girder's own, or the distance between its two support
// points on their skewed cross lines) and the cross-line point both the
// slice panel and the slice editor place things with.
//
// Skews are the supports' angles from the road's normal, counterclockwise;
// lateral offsets are metres to the road's left. With a skewed far end, a
// girder left of the centreline is the shorter: one 35 m span, its far end
// turned 30°, gives a girder 3 m left 35 − 3 × tan 30° = 33.3 m long and one
// 3 m right 36.7 m.

#include <Oriv_Platform/Math/Vec.h>

namespace kvon::ModelCore {
class IBridgeGirder;
class IBridgeModelComponent;
class IRoadModel;
struct BridgeSlice;
} // namespace kvon::ModelCore

namespace kvon {
namespace BridgeViewModels {

// The point `offset` along the road's cross line at `station` turned by
// `skewRadians` about the centreline (so `offset / cos(skew)` from it).
// False, and no point, where the road has no frame or widths there, the
// cross line has no length, or the skew is not finite or stands at 90°.
bool calculateScreenPoint(const ModelCore::IRoadModel& road, double station, double offset, double skewRadians,
                          Vec3d& point);

// The skew (radians) of the support under a girder's start (`distance` 0 or
// no number) or far end: its bridge's abutment at that end, unless a pier
// stands within 0.1 m of that end of the girder's span, which gives its own.
double getSliceSkewRadians(const ModelCore::IBridgeGirder& girder, double distance);
// The same for the girder's start.
double getStartingSkewRadians(const ModelCore::IBridgeGirder& girder);

// The point `distance` beyond `through` on the line from `from`, measured
// in plan (z follows with the same factor); false, and no point, when the
// two coincide in plan.
bool getPointOnLineWithDist(const Vec3d& from, const Vec3d& through, double distance, Vec3d& point);

// The length a girder's slice offsets are measured along: 0 for a steel
// plate girder (on a steel plate bridge, or its data steel composite) or
// one without a bridge; its stored length when positive;
// otherwise the distance between its support points, 0 when either cannot
// be placed.
double girderParentLength(const ModelCore::IBridgeGirder& girder);

// The length a sliced part's slices are measured along: its bridge's for a
// deck, `girderParentLength` for a girder; 0 for other parts.
double slicedPartLength(const ModelCore::IBridgeModelComponent& part);

// Where a slice stands, in metres from its part's start along that length:
// a relative kind in percent of it, a from-the-end kind back from its end,
// the others from its start; a slice that keeps no offset at the end.
double sliceDistanceFromStart(const ModelCore::BridgeSlice& slice, double partLength);

} // namespace BridgeViewModels
} // namespace kvon
