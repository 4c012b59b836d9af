#include "MarrowUiUtils.h"

#include <QCoreApplication>

namespace kvon {

namespace {

struct MarrowStyleType {
    const wchar_t* typeName;
    const char* name; // translated in the context "MarrowUiUtils"
    const char* icon; // below "/Icons/Styles/"; null: none
};

const MarrowStyleType kMarrowStyleTypes[] = {
    {L"Barrier", QT_TRANSLATE_NOOP("MarrowUiUtils", "Barriers"), "style_barrier_32.png"},
    {L"Coverage", QT_TRANSLATE_NOOP("MarrowUiUtils", "Coverages"), "style_coverage_32.png"},
    {L"Area of Interest", QT_TRANSLATE_NOOP("MarrowUiUtils", "Areas of Interest"), "style_coverage_32.png"},
    {L"Facade", QT_TRANSLATE_NOOP("MarrowUiUtils", "Facades"), "style_facade_32.png"},
    {L"FacadeTheme", QT_TRANSLATE_NOOP("MarrowUiUtils", "Facade Themes"), "style_facade_theme_32.png"},
    {L"3D Model", QT_TRANSLATE_NOOP("MarrowUiUtils", "3D Models"), "style_3d_model_32.png"},
    {L"MaterialGroup", QT_TRANSLATE_NOOP("MarrowUiUtils", "Material Groups"), "style_material_group_32.png"},
    {L"Material", QT_TRANSLATE_NOOP("MarrowUiUtils", "Materials"), "style_material_32.png"},
    {L"Pipeline", QT_TRANSLATE_NOOP("MarrowUiUtils", "Pipelines"), "style_pipeline_32.png"},
    {L"PipeConnector", QT_TRANSLATE_NOOP("MarrowUiUtils", "Pipeline Connectors"), "style_pipe_connector_32.png"},
    {L"Railway", QT_TRANSLATE_NOOP("MarrowUiUtils", "Railways"), "style_railway_32.png"},
    {L"Street", QT_TRANSLATE_NOOP("MarrowUiUtils", "Roads"), "style_road_32.png"},
    {L"WaterArea", QT_TRANSLATE_NOOP("MarrowUiUtils", "Water Areas"), "style_water_32.png"},
    {L"Bridge", QT_TRANSLATE_NOOP("MarrowUiUtils", "Bridges"), "style_bridge_32.png"},
    {L"Culvert", QT_TRANSLATE_NOOP("MarrowUiUtils", "Culverts"), "style_culvert_32.png"},
    {L"Watershed", QT_TRANSLATE_NOOP("MarrowUiUtils", "Watersheds"), "style_watershed_32.png"},
    {L"Component", QT_TRANSLATE_NOOP("MarrowUiUtils", "Road Assemblies"), "road_components_32.png"},
    {L"ComponentDefinition", QT_TRANSLATE_NOOP("MarrowUiUtils", "Road Components"), "road_components_32.png"},
    {L"Grading", QT_TRANSLATE_NOOP("MarrowUiUtils", "Gradings"), nullptr},
    {L"DrainageBasin", QT_TRANSLATE_NOOP("MarrowUiUtils", "Drainage Basins"), "drainage_basin_32.png"},
    {L"ParkingRow", QT_TRANSLATE_NOOP("MarrowUiUtils", "Parking Rows"), nullptr},
    {L"ParkingArea", QT_TRANSLATE_NOOP("MarrowUiUtils", "Parking Areas"), nullptr},
    {L"BridgeTemplate", QT_TRANSLATE_NOOP("MarrowUiUtils", "Bridge Templates"), "style_bridge_32.png"},
    {L"Parametric Models", QT_TRANSLATE_NOOP("MarrowUiUtils", "Parametric Models"), "style_3d_model_32.png"},
    {L"LinearFeature", QT_TRANSLATE_NOOP("MarrowUiUtils", "Linear Features"), nullptr},
};

const MarrowStyleType* marrowStyleType(const std::wstring& typeName)
{
    for (const MarrowStyleType& type : kMarrowStyleTypes)
        if (typeName == type.typeName)
            return &type;
    return nullptr;
}

} // namespace

QString MarrowUiUtils::Translate(const std::wstring& typeName)
{
    const MarrowStyleType* type = marrowStyleType(typeName);
    return type ? QCoreApplication::translate("MarrowUiUtils", type->name) : QString::fromStdWString(typeName);
}

QString MarrowUiUtils::GetIconPath(const std::wstring& typeName)
{
    const MarrowStyleType* type = marrowStyleType(typeName);
    return type && type->icon ? QStringLiteral("/Icons/Styles/") + QLatin1String(type->icon) : QString();
}

} // namespace kvon
