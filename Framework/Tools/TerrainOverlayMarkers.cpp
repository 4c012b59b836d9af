#include "TerrainOverlayMarkers.h"

#include <Oriv_Platform/Files/File.h>

namespace kvon {
namespace TerrainOverlayMarkers {

const std::wstring OverlayMarkerModel = L"POI/Pushpin_Blue.sff";
const std::wstring ModelMarkerModel = L"POI/Pushpin_Orange.sff";

std::wstring MarkerFilePath(const std::wstring& assetsFolder, const std::wstring& markerModel)
{
    if (assetsFolder.empty())
        return std::wstring();
    return File::ConcatPaths(assetsFolder, markerModel);
}

std::wstring RefPointShapeName(bool overlayPoint, int number)
{
    return (overlayPoint ? L"overlay reference point" : L"model reference point") + std::to_wstring(number);
}

} // namespace TerrainOverlayMarkers
} // namespace kvon
