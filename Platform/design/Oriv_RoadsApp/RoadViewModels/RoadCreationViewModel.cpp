/*
 * Holds the settings offered while a road is being created and passes them to the drawing tool's
 * controller. Choosing a road function looks up its default speed, a speed looks up a radius and
 * spiral length in the design standards, and pushCurveValues() hands the result to the controller
 * and its featurizer. Speeds and lengths from imperial standards are converted on the way in, so
 * the properties hold km/h and metres. The controller is fetched anew through a getter for each
 * push and may be absent, in which case the values just stay in the properties.
 */
#include "RoadCreationViewModel.h"

#include "../RoadAlignmentFeaturizer.h"

#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignStandards/RoadDesignStandards.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvon::RoadViewModels {

using Platform::Properties::Property;

const char* const RoadCreationViewModel::Name = "Name";
const char* const RoadCreationViewModel::Style = "Style";
const char* const RoadCreationViewModel::DesignStandards = "DesignStandards";
const char* const RoadCreationViewModel::DesignStandardsLoaded = "DesignStandardsLoaded";
const char* const RoadCreationViewModel::RoadFunction = "RoadFunction";
const char* const RoadCreationViewModel::RoadFunctions = "RoadFunctions";
const char* const RoadCreationViewModel::DesignSpeed = "DesignSpeed";
const char* const RoadCreationViewModel::DesignSpeedRange = "DesignSpeedRange";
const char* const RoadCreationViewModel::CurveRadius = "CurveRadius";
const char* const RoadCreationViewModel::CurveRadiusRange = "CurveRadiusRange";
const char* const RoadCreationViewModel::HasCurveRadius = "HasCurveRadius";
const char* const RoadCreationViewModel::SpiralLength = "SpiralLength";
const char* const RoadCreationViewModel::SpiralLengthRange = "SpiralLengthRange";
const char* const RoadCreationViewModel::HasSpiralLength = "HasSpiralLength";
const char* const RoadCreationViewModel::StartAngle = "StartAngle";
const char* const RoadCreationViewModel::StartAngleRange = "StartAngleRange";
const char* const RoadCreationViewModel::HasStartAngle = "HasStartAngle";
const char* const RoadCreationViewModel::IsEmptyRoad = "IsEmptyRoad";
const char* const RoadCreationViewModel::CanSwitchLayout = "CanSwitchLayout";

namespace {

constexpr double kFootInMetres = 0.3048;
constexpr double kMphInKmh = 1.609344;

std::string rcvmUtf8(const std::wstring& w)
{
    return QString::fromStdWString(w).toStdString();
}

} // namespace

// An infinite maximum is left out instead of written, and from_dom() reads a missing maximum back
// as infinity, so an open range survives the round trip.
Dom to_dom(const DoubleValueRange& range)
{
    Dom d = Dom::Object();
    d["minimum"] = range.minimum;
    if (std::isfinite(range.maximum))
        d["maximum"] = range.maximum;
    d["minimumInclusive"] = range.minimumInclusive;
    d["maximumInclusive"] = range.maximumInclusive;
    return d;
}

// The range is reset first, so after a false result it holds defaults and not the caller's old
// values. A minimum is required; missing inclusive flags count as true.
bool from_dom(const Dom& dom, DoubleValueRange& range)
{
    range = DoubleValueRange();
    if (!dom.isObject() || !dom.has("minimum") || !dom["minimum"].isNumber()
        || (dom.has("maximum") && !dom["maximum"].isNumber()))
        return false;
    range.minimum = dom["minimum"].asDouble();
    range.maximum = dom.has("maximum") ? dom["maximum"].asDouble() : std::numeric_limits<double>::infinity();
    range.minimumInclusive = dom["minimumInclusive"].asBool(true);
    range.maximumInclusive = dom["maximumInclusive"].asBool(true);
    return true;
}

// Without standards, or with an empty speed table, any speed above the default minimum is in
// range. Otherwise the first and last rows are the bounds, which relies on the table being in
// ascending order; 20 to 70 mph becomes about 32.2 to 112.7 km/h.
DoubleValueRange DesignSpeedRangeOf(const RoadDesignStandards* standards)
{
    DoubleValueRange speeds;
    speeds.maximum = std::numeric_limits<double>::infinity();
    speeds.minimumInclusive = false;
    if (!standards || standards->designSpeeds().empty())
        return speeds;
    int culture = 0;
    const double scale = standards->getUnitCulture(culture) && culture == 1 ? kMphInKmh : 1.0;
    speeds.minimum = standards->designSpeeds().front().speed * scale;
    speeds.maximum = standards->designSpeeds().back().speed * scale;
    speeds.minimumInclusive = true;
    return speeds;
}

// The order matters: all properties are added first because applySpeed() writes several of them,
// the starting values are set next, and the change handlers are bound last, so that this setup
// does not trigger them.
RoadCreationViewModel::RoadCreationViewModel(std::shared_ptr<const RoadDesignStandards> standards,
                                             const std::wstring& standardsName, ControllerGetter controller,
                                             const Dom& defaults, int unitCulture, bool isRamp)
    : m_standards(std::move(standards)), m_controller(std::move(controller)), m_unitCulture(unitCulture)
{
    int culture = 0;
    // Decides for the object's lifetime whether figures from the standards need converting;
    // without standards nothing is converted.
    m_standardsImperial = m_standards && m_standards->getUnitCulture(culture) && culture == 1;

    addProperty(Name, Dom(defaults[Name].asString()), Property::ReadWrite);
    addProperty(Style, Dom(defaults[Style].asString()), Property::ReadWrite);
    addProperty(DesignStandards, Dom(rcvmUtf8(standardsName)), Property::Read);
    addProperty(DesignStandardsLoaded, Dom(bool(m_standards)), Property::Read);

    Dom functions = Dom::Array();
    if (m_standards)
        for (const RoadFunctionStandard& f : m_standards->roadFunctions())
            functions.append(Dom(rcvmUtf8(f.name)));
    addProperty(RoadFunctions, functions, Property::Read);
    std::string function = defaults[RoadFunction].asString();
    // A function given in the defaults takes precedence over the one the standards propose.
    if (function.empty() && m_standards)
        function = rcvmUtf8(m_standards->defaultRoadFunction(1, 1));
    addProperty(RoadFunction, Dom(function), Property::ReadWrite);

    addProperty(DesignSpeedRange, to_dom(DesignSpeedRangeOf(m_standards.get())), Property::Read);
    addProperty(DesignSpeed, Dom(0.0), Property::ReadWrite);

    DoubleValueRange positive;
    positive.maximum = std::numeric_limits<double>::infinity();
    positive.minimumInclusive = false;
    addProperty(CurveRadiusRange, to_dom(positive), Property::Read);
    addProperty(CurveRadius, Dom(0.0), Property::ReadWrite);
    addProperty(HasCurveRadius, Dom(true), Property::Read);
    DoubleValueRange spiral = positive;
    spiral.minimumInclusive = true; // 0: no spirals
    addProperty(SpiralLengthRange, to_dom(spiral), Property::Read);
    addProperty(SpiralLength, Dom(0.0), Property::ReadWrite);
    addProperty(HasSpiralLength, Dom(true), Property::Read);

    DoubleValueRange angles;
    angles.minimum = 0.0;
    angles.maximum = 90.0;
    addProperty(StartAngleRange, to_dom(angles), Property::Read);
    addProperty(StartAngle, Dom(defaults[StartAngle].asDouble(0.0)), Property::ReadWrite);
    addProperty(HasStartAngle, Dom(isRamp), Property::Read);
    addProperty(IsEmptyRoad, Dom(true), Property::Read);
    addProperty(CanSwitchLayout, Dom(true), Property::Read);

    // Start from what the tool's controller has, then let the standards
    // fill the speed's curve.
    if (auto c = m_controller ? m_controller() : nullptr) {
        // These values last only if no standard applies: a matching speed row below replaces both.
        // A controller with spirals turned off is shown as length 0, whatever length it still
        // holds.
        setPropertyValue(CurveRadius, Dom(c->defaultCurveValues().radius));
        setPropertyValue(SpiralLength, Dom(c->defaultCurveValues().allowSpiralCurveSpiral
                                               ? c->defaultCurveValues().spiralLength1
                                               : 0.0));
    }
    const double speed = defaults[DesignSpeed].asDouble(0.0);
    // A speed given in the defaults wins over the function's default speed. If neither yields a
    // speed, nothing is pushed here and the controller keeps its own values.
    if (speed > 0.0)
        applySpeed(speed);
    else
        applyFunction(function);

    getProperty(RoadFunction)->bindChanged(this, [this](const Property*, const Dom& v) {
        applyFunction(v.asString());
    });
    getProperty(DesignSpeed)->bindChanged(this, [this](const Property*, const Dom& v) {
        applySpeed(v.asDouble());
    });
    getProperty(Name)->bindChanged(this, [this](const Property*, const Dom&) { pushName(); });
    getProperty(CurveRadius)->bindChanged(this, [this](const Property*, const Dom&) { pushCurveValues(); });
    getProperty(SpiralLength)->bindChanged(this, [this](const Property*, const Dom&) { pushCurveValues(); });
    refreshEmptyRoad();
}

RoadCreationViewModel::~RoadCreationViewModel()
{
    // The list has to match the properties bound in the constructor, since their handlers capture
    // this.
    for (const char* name : {Name, RoadFunction, DesignSpeed, CurveRadius, SpiralLength})
        if (auto p = getProperty(name))
            p->unbind(this);
}

double RoadCreationViewModel::toModelLength(double v) const
{
    // For figures read from the standards only: 250 ft becomes 76.2 m. The property values are
    // metres already and must not pass through here again.
    return m_standardsImperial ? v * kFootInMetres : v;
}

double RoadCreationViewModel::toModelSpeed(double v) const
{
    return m_standardsImperial ? v * kMphInKmh : v;
}

// An unknown function, or one for which the standards give no positive speed, leaves the current
// speed and curve untouched.
void RoadCreationViewModel::applyFunction(const std::string& function)
{
    if (!m_standards)
        return;
    const double speed = m_standards->defaultDesignSpeed(QString::fromStdString(function).toStdWString(), 1, 1);
    if (speed > 0.0)
        applySpeed(toModelSpeed(speed));
}

void RoadCreationViewModel::applySpeed(double speed)
{
    // Writing DesignSpeed below fires its changed handler, which calls this method again; the flag
    // ends that inner call at once.
    if (m_applyingSpeed)
        return; // our own write of the speed coming back
    m_applyingSpeed = true;
    setPropertyValue(DesignSpeed, Dom(speed));
    const RoadSpeedStandard* row = nullptr;
    // The table is keyed in the standards' own unit, so an imperial lookup converts back: 96.56064
    // km/h is looked up as 60 mph.
    if (m_standards)
        row = m_standards->speedStandard(m_standardsImperial ? speed / kMphInKmh : speed);
    // With no matching row the radius, its range and the spiral length keep their previous values,
    // while the new speed still stands.
    if (row) {
        DoubleValueRange radius;
        radius.minimum = toModelLength(row->minimumRadius);
        radius.maximum = std::numeric_limits<double>::infinity();
        setPropertyValueIgnoreReadOnly(CurveRadiusRange, to_dom(radius));
        // The default radius is raised to the minimum where the table has it lower, so a default
        // of 200 with a minimum of 250 gives 250 and the value stays inside the range just set.
        setPropertyValue(CurveRadius, Dom(toModelLength(std::max(row->defaultRadius, row->minimumRadius))));
        setPropertyValue(SpiralLength, Dom(toModelLength(row->spiralIn)));
    }
    m_applyingSpeed = false;
    // Needed even when radius and spiral did not change, because the controller learns of a new
    // design speed here. It also follows any pushes made by the writes above, so the last one
    // carries the complete set.
    pushCurveValues();
}

void RoadCreationViewModel::pushCurveValues()
{
    auto c = m_controller ? m_controller() : nullptr;
    if (!c)
        return;
    // Starts from the controller's present values, so the fields this panel does not offer are
    // preserved.
    DesignGeom::CurveValues values = c->defaultCurveValues();
    const double radius = getPropertyValue(CurveRadius).asDouble();
    // A radius of 0 means none has been entered yet; the controller's own is kept.
    if (radius > 0.0)
        values.radius = radius;
    const double spiral = getPropertyValue(SpiralLength).asDouble();
    // The length doubles as the switch: 0 turns spirals off and leaves the stored lengths alone,
    // while 40 turns them on with 40 at both ends.
    values.allowSpiralCurveSpiral = spiral > 0.0;
    if (spiral > 0.0)
        values.spiralLength1 = values.spiralLength2 = spiral;
    c->setDefaultCurveValues(values);
    c->setDesignSpeed(getPropertyValue(DesignSpeed).asDouble());
    // The road's usage record names what was chosen here.
    if (auto* road = dynamic_cast<RoadAlignmentFeaturizer*>(c->featurizer())) {
        road->setRoadDesignStandards(QString::fromStdString(getPropertyValue(DesignStandards).asString()).toStdWString());
        road->setFunction(QString::fromStdString(getPropertyValue(RoadFunction).asString()).toStdWString());
        road->setDefaultDesignSpeed(getPropertyValue(DesignSpeed).asDouble());
    }
}

// Does nothing without a controller or when its featurizer is not the road one, so the name has to
// be pushed again later; refreshEmptyRoad() does that.
void RoadCreationViewModel::pushName()
{
    auto c = m_controller ? m_controller() : nullptr;
    if (auto* road = c ? dynamic_cast<RoadAlignmentFeaturizer*>(c->featurizer()) : nullptr)
        road->setName(QString::fromStdString(getPropertyValue(Name).asString()).toStdWString());
}

void RoadCreationViewModel::refreshEmptyRoad()
{
    // Each road drawn takes the name the panel shows when it starts.
    pushName();
    auto c = m_controller ? m_controller() : nullptr;
    // No controller counts as empty. Once the first point is clicked both properties turn false,
    // so the layout can no longer be switched. They are read-only to users of the panel, hence the
    // setter that bypasses this.
    const bool empty = !c || !c->firstPointClicked();
    setPropertyValueIgnoreReadOnly(IsEmptyRoad, Dom(empty));
    setPropertyValueIgnoreReadOnly(CanSwitchLayout, Dom(empty));
}

} // namespace kvon::RoadViewModels
