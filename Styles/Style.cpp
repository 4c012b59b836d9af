#include "Style.h"

#include <QString>

namespace kvon {

namespace {

// Type names by type number; empty entries have no name.
const wchar_t* const kStyleTypeNames[] = {
    L"",           L"Barrier",       L"Coverage",     L"Area of Interest", L"",
    L"",           L"",              L"Facade",       L"FacadeTheme",      L"3D Model",
    L"MaterialGroup", L"Material",   L"Pipeline",     L"PipeConnector",    L"Railway",
    L"Street",     L"WaterArea",     L"Bridge",       L"Culvert",          L"Watershed",
    L"Component",  L"ComponentDefinition", L"Grading", L"DrainageBasin",   L"ParkingRow",
    L"ParkingArea", L"BridgeTemplate", L"Parametric Models", L"LinearFeature"};
constexpr int kStyleTypeCount = int(sizeof(kStyleTypeNames) / sizeof(kStyleTypeNames[0]));

} // namespace

Style::~Style() = default;

StyleType Style::getType() const
{
    return GetType();
}

std::wstring Style::getTypeName() const
{
    return GetTypeName();
}

void Style::to(Dom& body) const
{
    body["styleType"] = QString::fromStdWString(GetTypeName(getType())).toStdString();
}

bool Style::from(const Dom& body)
{
    const std::wstring typeName = QString::fromStdString(body["styleType"].asString()).toStdWString();
    return GetType(typeName) == getType();
}

StyleType Style::GetType()
{
    return StyleType(0);
}

std::wstring Style::GetTypeName()
{
    return L"Undefined";
}

StyleType Style::GetType(const std::wstring& typeName)
{
    if (typeName.empty())
        return StyleType(0);
    if (typeName == L"InstancedModel")
        return StyleType(9);
    for (int i = 1; i < kStyleTypeCount; ++i)
        if (typeName == kStyleTypeNames[i])
            return StyleType(i);
    return StyleType(0);
}

std::wstring Style::GetTypeName(StyleType type)
{
    const int value = int(type);
    return value > 0 && value < kStyleTypeCount ? std::wstring(kStyleTypeNames[value]) : std::wstring();
}

} // namespace kvon
