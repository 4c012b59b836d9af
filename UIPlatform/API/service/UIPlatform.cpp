#include "UIPlatform.h"

#include <Oriv_Platform/Files/File.h>

#include <array>
#include <atomic>
#include <cassert>

namespace kvon {
namespace uiplatform {
namespace service {
namespace {

constexpr int kUiFirstStoredUnitType = UT_Length;
constexpr int kUiLastStoredUnitType = UT_Angle;

// Written on the GUI thread, read from any code: atomics keep reads on
// other threads well defined.
struct UiDisplayUnits {
    std::array<std::atomic<int>, kUiLastStoredUnitType - kUiFirstStoredUnitType + 1> units;
    std::atomic<int> culture{UC_Metric};

    UiDisplayUnits()
    {
        const int initial[] = {
            UOM_Meter,            // length and distance
            UOM_Meter,            // width and diameter
            UOM_Meter,            // stationing
            UOM_KilometerPerHour, // speed
            UOM_SquareMeter,      // area
            UOM_CubicMeter,       // volume
            UOM_Kilogram,         // weight
            UOM_Megapascal,       // stress
            UOM_KilonewtonMeter,  // moment
            UOM_RunPerRise,       // slope
            UOM_Degree,           // angle
        };
        static_assert(sizeof(initial) / sizeof(initial[0]) == std::tuple_size<decltype(units)>::value,
                      "one initial unit per stored unit type");
        for (size_t i = 0; i < units.size(); ++i)
            units[i].store(initial[i]);
    }
};

UiDisplayUnits& uiDisplayUnits()
{
    static UiDisplayUnits s;
    return s;
}

bool uiIsStoredUnitType(int type)
{
    return type >= kUiFirstStoredUnitType && type <= kUiLastStoredUnitType;
}

} // namespace

struct UIPlatform::Private {
    std::wstring resourceDataPath;
};

std::unique_ptr<UIPlatform> UIPlatform::s_instance;

UIPlatform::UIPlatform(const std::wstring& resourceDataPath)
    : d(std::make_unique<Private>())
{
    d->resourceDataPath = resourceDataPath;
}

UIPlatform::~UIPlatform() = default;

bool UIPlatform::IsInitialized()
{
    return s_instance != nullptr;
}

UIPlatform& UIPlatform::Instance()
{
    assert(s_instance);
    return *s_instance;
}

kvon::Unit UIPlatform::GetUnit(kvon::UnitType type)
{
    if (type == UT_Dimensionless)
        return UOM_Dimensionless;
    if (!uiIsStoredUnitType(type))
        return UOM_None;
    return static_cast<kvon::Unit>(uiDisplayUnits().units[type - kUiFirstStoredUnitType].load());
}

void UIPlatform::SetUnit(kvon::UnitType type, kvon::Unit unit)
{
    if (uiIsStoredUnitType(type))
        uiDisplayUnits().units[type - kUiFirstStoredUnitType].store(unit);
}

kvon::UnitCulture UIPlatform::GetUnitCulture()
{
    return static_cast<kvon::UnitCulture>(uiDisplayUnits().culture.load());
}

void UIPlatform::SetUnitCulture(kvon::UnitCulture culture)
{
    uiDisplayUnits().culture.store(culture);
}

const std::wstring& UIPlatform::getResourceDataPath() const
{
    return d->resourceDataPath;
}

std::wstring UIPlatform::getStyleSheetsPath() const
{
    return File::ConcatPaths(d->resourceDataPath, L"ui/styles");
}

} // namespace service
} // namespace uiplatform
} // namespace kvon
