#pragma once

// The marker models of the terrain-overlay placing tool's reference points,
// relative to the model's assets data folder, and the boxes that stand in
// for them when a model cannot be loaded.

#include <Oriv_Platform/Math/Color.h>

#include <string>

namespace kvon {
namespace TerrainOverlayMarkers {

// Overlay reference points: the first point of each pair.
extern const std::wstring OverlayMarkerModel; // "POI/Pushpin_Blue.sff"
// Model reference points: the second point of each pair.
extern const std::wstring ModelMarkerModel; // "POI/Pushpin_Orange.sff"

constexpr float FallbackBoxSize = 0.75f;
constexpr Color OverlayFallbackColor(0, 0, 166, 255);
constexpr Color ModelFallbackColor(255, 154, 16, 255);

// The marker model's file in the assets folder. The two are joined with one
// separator whether or not the folder text ends with one. Empty for an
// empty folder, so no marker is looked up relative to the working folder.
std::wstring MarkerFilePath(const std::wstring& assetsFolder, const std::wstring& markerModel);

// "overlay reference point" or "model reference point" followed by the
// point's number.
std::wstring RefPointShapeName(bool overlayPoint, int number);

} // namespace TerrainOverlayMarkers
} // namespace kvon
