/*
 * Converts drainage panel values between the units the analysis keeps and those the user sees, and
 * supplies the matching caption texts. A row's name is looked up in small tables to find its kind,
 * and the kind selects both the factor and the unit text, so those two switches must change
 * together. The object holds just the length and area units and a metric flag derived from the
 * length unit.
 */
#include "WaterPanelUnits.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QCoreApplication>

namespace kvon {

using uiplatform::service::UIPlatform;

namespace {

struct WaterPanelRow {
    const char* property;   // the view model's name
    const char* schemaName; // the panel schema's name
};

// Per kind: the rows of the inlet panel that carry it.
const WaterPanelRow kFlowRows[] = {
    {"designFlow", "DesignFlow"}, {"interceptedFlow", "InterceptedFlow"}, {"bypassFlow", "BypassFlow"}};
// An elevation is scaled like a depth; no datum offset is applied.
const WaterPanelRow kLengthRows[] = {{"spread", "Spread"},
                                     {"depth", "FlowDepth"},
                                     {"headwater", "Headwater"},
                                     {"headwaterElevation", "HeadwaterElevation"}};
const WaterPanelRow kVelocityRows[] = {{"outletVelocity", "OutletVelocity"}};
const WaterPanelRow kIntensityRows[] = {{"rainfallIntensity", "Intensity"}};
const WaterPanelRow kAreaRows[] = {{"tributaryArea", "Area"}};

// Exact: 0.3048 cubed gives cubic metres, times 1000 gives litres.
constexpr double kCubicFeetPerSecondInLitresPerSecond = 28.316846592;
constexpr double kInchInMillimetres = 25.4;

template <size_t N>
bool waterPanelHas(const WaterPanelRow (&rows)[N], const std::string& name, bool schema)
{
    for (const WaterPanelRow& row : rows)
        if (name == (schema ? row.schemaName : row.property))
            return true;
    return false;
}

std::string waterPanelUnitText(Unit unit)
{
    if (UIPlatform::IsInitialized())
        return UIPlatform::GetTrUnitString(unit, true);
    // Without the UI platform the English abbreviation serves. A null one becomes empty text,
    // since a std::string must not be built from null.
    const char* abbr = UnitConverter::UnitToEnglishAbbr(unit);
    return abbr ? abbr : "";
}

} // namespace

WaterPanelUnits WaterPanelUnits::Current()
{
    if (!UIPlatform::IsInitialized())
        return WaterPanelUnits(UOM_Meter, UOM_SquareMeter);
    return WaterPanelUnits(UIPlatform::GetUnit(UT_Length), UIPlatform::GetUnit(UT_Area));
}

// An invalid unit falls back to metres or square metres. m_metric reads the checked m_length, not
// the argument, which relies on m_length being declared before it.
WaterPanelUnits::WaterPanelUnits(Unit length, Unit area)
    : m_length(UnitConverter::IsValidUnit(UT_Length, length) ? length : UOM_Meter)
    , m_area(UnitConverter::IsValidUnit(UT_Area, area) ? area : UOM_SquareMeter)
    , m_metric(UnitConverter::IsMetric(m_length))
{
}

WaterPanelUnits::Kind WaterPanelUnits::kindOf(const std::string& name, bool schema)
{
    if (waterPanelHas(kFlowRows, name, schema))
        return Kind::Flow;
    if (waterPanelHas(kLengthRows, name, schema))
        return Kind::Length;
    if (waterPanelHas(kIntensityRows, name, schema))
        return Kind::Intensity;
    if (waterPanelHas(kAreaRows, name, schema))
        return Kind::Area;
    if (waterPanelHas(kVelocityRows, name, schema))
        return Kind::Velocity;
    return Kind::None;
}

// Flow, intensity and velocity know two units, picked by the length unit; lengths and areas follow
// their own. With metres and acres chosen, 2 ft³/s shows as about 56.6 L/s while the area stays in
// acres.
double WaterPanelUnits::factor(Kind kind) const
{
    switch (kind) {
    case Kind::Flow:
        return m_metric ? kCubicFeetPerSecondInLitresPerSecond : 1.0;
    case Kind::Length:
        return UnitConverter::UnitToUnit(UOM_Foot, m_length, 1.0);
    case Kind::Intensity:
        return m_metric ? kInchInMillimetres : 1.0;
    case Kind::Area:
        // Areas start from square metres, not square feet.
        return UnitConverter::MetersToUnit(m_area, 1.0);
    case Kind::Velocity:
        return m_metric ? 0.3048 : 1.0;
    case Kind::None:
        break;
    }
    return 1.0;
}

std::string WaterPanelUnits::suffix(const std::string& name) const
{
    const auto tr = [](const char* text) {
        return QCoreApplication::translate("kvon::WaterPanelUnits", text).toUtf8().toStdString();
    };
    // The stack names a row by the view model's property, a schema by its own name.
    Kind kind = kindOf(name, false);
    if (kind == Kind::None)
        kind = kindOf(name, true);
    switch (kind) {
    case Kind::Flow:
        return m_metric ? tr("L/s") : tr("ft\u00B3/s");
    case Kind::Intensity:
        return m_metric ? tr("mm/h") : tr("in/h");
    case Kind::Length:
        return waterPanelUnitText(m_length);
    case Kind::Area:
        return waterPanelUnitText(m_area);
    case Kind::Velocity:
        return m_metric ? tr("m/s") : tr("ft/s");
    case Kind::None:
        break;
    }
    return std::string();
}

Dom WaterPanelUnits::toDisplay(const std::string& property, const Dom& value) const
{
    const Kind kind = kindOf(property, false);
    if (kind == Kind::None || !value.isNumber())
        return value;
    return Dom(value.asDouble() * factor(kind));
}

// Divides by the factor toDisplay multiplies by: with metres, a spread entered as 3.048 goes back
// as 10 ft. Schema names such as "Spread" are not recognised here and pass unconverted.
Dom WaterPanelUnits::fromDisplay(const std::string& property, const Dom& value) const
{
    const Kind kind = kindOf(property, false);
    if (kind == Kind::None || !value.isNumber())
        return value;
    return Dom(value.asDouble() / factor(kind));
}

} // namespace kvon
