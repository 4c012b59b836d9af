#pragma once

// The key texts of the intersection view models: the names of their
// properties (the panel schema's row names) and the source texts of their
// enumeration values, which the panels translate.

namespace kvon::ViewModels::Intersection::Keys {

inline constexpr const char* AssetName = "Name";
inline constexpr const char* Reset = "Reset";

inline constexpr const char* JunctionType = "JunctionType";
inline constexpr const char* JunctionTypeIntersection = "Intersection";
inline constexpr const char* JunctionTypeRoundabout = "Roundabout";
inline constexpr const char* DesignVehicle = "DesignVehicle";
inline constexpr const char* ExtendMarker = "ExtendLaneMarkings";
inline constexpr const char* ShowYieldline = "ShowYieldLines";
inline constexpr const char* ToolTip = "TOOLTIP";

inline constexpr const char* CurveType = "CurveType";
inline constexpr const char* CurveTypeSimpleCurve = "Simple Curve";
inline constexpr const char* CurveTypeSimpleCurveWithTaper = "Simple Curve With Taper";
inline constexpr const char* Radius = "Radius";
inline constexpr const char* MinRadius = "MinRadius";
inline constexpr const char* MaxRadius = "MaxRadius";
inline constexpr const char* Offset = "Offset";
inline constexpr const char* MinOffset = "MinOffset";
inline constexpr const char* MaxOffset = "MaxOffset";
inline constexpr const char* Taper = "Taper";

inline constexpr const char* TransitionType = "TransitionType";
inline constexpr const char* TransitionTypeLinear = "Linear";
inline constexpr const char* TransitionTypeCTC = "Curve-Tangent-Curve";
inline constexpr const char* TransitionTypeCCRevC = "Curve-Curve-Reverse Curve";
inline constexpr const char* TransitionTypeCRevC = "Curve-Reverse Curve";
inline constexpr const char* WideningSide = "WideningSide";
inline constexpr const char* WideningSideCurbSide = "Curb Side";
inline constexpr const char* WideningSideCenter = "Center";
inline constexpr const char* Curve1Radius = "Curve1Radius";
inline constexpr const char* Curve2Radius = "Curve2Radius";
inline constexpr const char* ReverseCurveRadius = "ReverseCurveRadius";
inline constexpr const char* LaneCount = "Lanes";

inline constexpr const char* TurnArrows = "TurnArrows";

} // namespace kvon::ViewModels::Intersection::Keys
