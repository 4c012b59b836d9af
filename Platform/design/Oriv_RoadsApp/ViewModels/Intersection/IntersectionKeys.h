/*
 * Holds compile-time strings only; being inline, each is one object shared by all files that
 * include it. The view models alias them as kstr_ members and use the same constant to register a
 * property, to show its value and to recognise an edit of it, which keeps the three in step. Names
 * are matched as whole texts, case included. The text and not the constant's name is what the
 * property list sees, and the two differ in places, so search for both before changing one.
 */
#pragma once

// The key texts of the junction view models (intersections and
// roundabouts): the names of their properties (the panel schema's row
// names) and the source texts of their enumeration values, which the panels
// translate.

namespace kvon::ViewModels::Intersection::Keys {

inline constexpr const char* AssetName = "Name";
inline constexpr const char* Reset = "Reset";

inline constexpr const char* JunctionType = "JunctionType";
// IntersectionViewModel shows one of these two texts and compares an edited value with them, so a
// panel has to send back the source text; a translated word would match neither.
inline constexpr const char* JunctionTypeIntersection = "Intersection";
inline constexpr const char* JunctionTypeRoundabout = "Roundabout";
inline constexpr const char* DesignVehicle = "DesignVehicle";
// The text differs from the constant's name here, as it does for ShowYieldline, whose text has a
// capital L and a plural.
inline constexpr const char* ExtendMarker = "ExtendLaneMarkings";
inline constexpr const char* ShowYieldline = "ShowYieldLines";
// All capitals, unlike its neighbours; "ToolTip" would not match it.
inline constexpr const char* ToolTip = "TOOLTIP";

inline constexpr const char* CurveType = "CurveType";
// Enumeration texts may hold spaces and hyphens, since they are values to read and not property
// names.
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

// Its value is an array, laid out and read back by LaneGroupViewModel.
inline constexpr const char* TurnArrows = "TurnArrows";

// The junction's own texts and identity.
inline constexpr const char* Id = "ID";
inline constexpr const char* DataSource = "DataSource";
inline constexpr const char* ExternalId = "ExternalID";
inline constexpr const char* UniqueIdentifier = "UniqueIdentifier";
inline constexpr const char* Tag = "Tag";
inline constexpr const char* UserData = "UserData";
inline constexpr const char* Link = "Link";
inline constexpr const char* Description = "Description";
inline constexpr const char* CreationDate = "CreationDate";
inline constexpr const char* TerminationDate = "TerminationDate";

// Roundabouts: the whole, the roundel and the arms.
inline constexpr const char* StandardSource = "StandardSource";
inline constexpr const char* Standard = "Standard";
// Carries an [x, y] array, while the three sizes below are single numbers.
inline constexpr const char* IxOffset = "IntersectionOffset";
inline constexpr const char* IcdDiameter = "InscribedCircleDiameter";
// Measured along the radius, apron radius less island radius, although its two neighbours are
// diameters.
inline constexpr const char* ApronWidth = "ApronWidth";
inline constexpr const char* IslandDiameter = "CenterIslandDiameter";
inline constexpr const char* ArmCount = "Arms";
inline constexpr const char* CentralElevation = "CenterPointElevation";
inline constexpr const char* RoundelLaneWidth = "TotalLaneWidth";
inline constexpr const char* CirculatingLanes = "CirculatingLanes";
inline constexpr const char* MinCirculatingLanes = "MinCirculatingLanes";
inline constexpr const char* MaxCirculatingLanes = "MaxCirculatingLanes";
inline constexpr const char* MinIcdDiameter = "MinInscribedCircleDiameter";
inline constexpr const char* MaxIcdDiameter = "MaxInscribedCircleDiameter";
inline constexpr const char* PlaneSlope = "PlaneSlope";
inline constexpr const char* PlaneBearing = "PlaneBearing";
inline constexpr const char* Deflection = "Deflection";
inline constexpr const char* ArmLength = "Length";
// Also the name of a model attribute: RoundaboutArmViewModel reads the number under this text and
// adds the row only when it parses.
inline constexpr const char* VerticalTransitionRadius = "VerticalTransitionRadius";
inline constexpr const char* EntryLanesAtYieldLine = "EntryLanesAtYieldLine";
inline constexpr const char* ExitLanesAtYieldLine = "ExitLanesAtYieldLine";

} // namespace kvon::ViewModels::Intersection::Keys
