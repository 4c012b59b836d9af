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
    {201, L"Default/WaterArea"},        // water
    {202, L"Default/Coverage"},         // coverage
    {203, L"Default/3D Model"},         // tree
    {204, L"Default/3D Model"},         // city furniture
    {205, L"Default/Street"},           // road
    {206, L"Default/Railway"},          // railway
    {207, L"Default/Barrier"},          // barrier
    {208, L"Default/Facade"},           // building
    {209, L"Default/Pipeline"},         // pipeline
    {210, L"Default/PipeConnector"},    // pipe connector
    {213, L"Default/3D Model"},         // point of interest
    {216, L"Default/Coverage"},         // land area
    {220, L"Default/Watershed"},        // watershed
    {225, L"Default/Culvert"},          // culvert
    {230, L"Default/Bridge"},           // bridge
    {234, L"Default/Area of Interest"}, // project site
    {235, L"Default/ParkingRow"},       // parking row
    {236, L"Default/ParkingArea"},      // parking area
    {239, L"Default/Area of Interest"}, // right of way
    {240, L"Default/Area of Interest"}, // parcel
    {241, L"Default/Area of Interest"}, // easement
    {242, L"Default/LinearFeature"},    // linear feature
    {2001, L"Default/DrainageBasin"},   // drainage basin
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
