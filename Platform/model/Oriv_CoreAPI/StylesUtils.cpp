#include "StylesUtils.h"

namespace kvon {

namespace {

// The style type each styled feature class is drawn with, and the identifier
// of that type's default. No styles library here ships these items: a
// look-up with fallback (StyleCache::getStyle) then yields the style cache's
// built-in default of the same type.
struct StylesUtilsDefault {
    ClassType classType;
    const wchar_t* style;
};

constexpr StylesUtilsDefault kStylesUtilsDefaults[] = {
    {ClassType_Water, L"Default/WaterArea"},
    {ClassType_Coverage, L"Default/Coverage"},
    {ClassType_Tree, L"Default/3D Model"},
    {ClassType_CityFurniture, L"Default/3D Model"},
    {ClassType_Road, L"Default/Street"},
    {ClassType_Railway, L"Default/Railway"},
    {ClassType_Barrier, L"Default/Barrier"},
    {ClassType_Building, L"Default/Facade"},
    {ClassType_Pipeline, L"Default/Pipeline"},
    {ClassType_PipeConnector, L"Default/PipeConnector"},
    {ClassType_PointOfInterest, L"Default/3D Model"},
    {ClassType_LandArea, L"Default/Coverage"},
    {ClassType_Watershed, L"Default/Watershed"},
    {ClassType_Culvert, L"Default/Culvert"},
    {ClassType_Bridge, L"Default/Bridge"},
    {ClassType_ProjectSite, L"Default/Area of Interest"},
    {ClassType_ParkingRow, L"Default/ParkingRow"},
    {ClassType_ParkingArea, L"Default/ParkingArea"},
    {ClassType_RightOfWay, L"Default/Area of Interest"},
    {ClassType_Parcel, L"Default/Area of Interest"},
    {ClassType_Easement, L"Default/Area of Interest"},
    {ClassType_LinearFeature, L"Default/LinearFeature"},
    {ClassType_DrainageBasin, L"Default/DrainageBasin"},
};

} // namespace

std::wstring StylesUtils::DefaultStyle(ClassType classType)
{
    for (const StylesUtilsDefault& entry : kStylesUtilsDefaults) {
        if (entry.classType == classType)
            return entry.style;
    }
    return std::wstring();
}

} // namespace kvon
