#pragma once

// Element tags of the component-road gizmos. The derived tags extend the
// assembly tags defined above them, so every copy holds the same text.

#include <Oriv_Platform/Math/Color.h>

#include <string>

namespace kvon {
namespace ComponentRoadGizmoTags {

static const std::wstring ComponentBoundary = L".Component.boundary";
static const std::wstring ComponentMesh = L".Component.mesh";
static const std::wstring ComponentRubberBandBoundary = L".ComponentRubberBand.boundary";
static const std::wstring ComponentRubberBandMesh = L".ComponentRubberBand.mesh";
static const std::wstring ComponentSeamLine = L".ComponentSeam.line";
static const std::wstring ComponentSeamArrow = L".ComponentSeam.arrow";
static const std::wstring DecorationAnchorLine = L".Decoration.anchorLine";
static const std::wstring DecorationOffsetLine = L".Decoration.offsetLine";
static const std::wstring DecorationMesh = L".Decoration.mesh";
static const std::wstring AssemblyBoundary = L".Assembly.boundary";
static const std::wstring AssemblyMesh = L".Assembly.mesh";
static const std::wstring AssemblyBoundaryDiff = AssemblyBoundary + L".diff";
static const std::wstring AssemblyMeshDiff = AssemblyMesh + L".diff";
static const std::wstring TransitionLine = L".Transition.line";
static const std::wstring TrackChoiceArrow = L".TrackChoice.arrow";
static const std::wstring TrackChoicePlatter = L".TrackChoice.platter";
static const std::wstring SnapGuideTag = L"SnapGuide.Tag";
static const Color SnapGuideColor(32, 32, 32, 100);
static const std::wstring AssemblyBoundaryReplace = AssemblyBoundary + L".replace";
static const std::wstring AssemblyMeshReplace = AssemblyMesh + L".replace";
static const std::wstring AssemblyBoundaryReplaceBumpout = AssemblyBoundaryReplace + L".bumpout";
static const std::wstring AssemblyMeshReplaceBumpout = AssemblyMeshReplace + L".bumpout";
static const std::wstring StationMarkerMesh = L"StationMarker.mesh";
static const std::wstring StationMarkerBoundary = L"StationMarker.boundary";
static const std::wstring StyleBoundary = L"Style.Boundary";

} // namespace ComponentRoadGizmoTags
} // namespace kvon
