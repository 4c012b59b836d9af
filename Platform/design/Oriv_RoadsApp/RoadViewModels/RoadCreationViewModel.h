#pragma once

// What the road-creation panel edits while a new road is drawn: style,
// standards, function, design speed, curve radius, spiral length and a
// ramp's start angle, with the ranges the design standards allow. Values
// are in model units (metres, km/h, degrees); a set of imperial standards
// is converted on reading. Radius, spirals and speed go to the drawing
// controller, so the road is laid out and stored with them.

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Properties/PropertyList.h>

#include <functional>
#include <memory>
#include <string>

namespace kvon {

class RoadDesignStandards;

namespace DesignGeometry {
class DrawToolController;
}

namespace RoadViewModels {

struct DoubleValueRange {
    double minimum = 0.0;
    double maximum = 0.0;
    bool minimumInclusive = true;
    bool maximumInclusive = true;
};

// {"minimum", "maximum", "minimumInclusive", "maximumInclusive"}; a missing
// maximum is unbounded.
Dom to_dom(const DoubleValueRange& range);
// False, with 0 to 0 inclusive, when `dom` is not a range.
bool from_dom(const Dom& dom, DoubleValueRange& range);

// The design speeds a road of `standards` may have, in km/h: its table's
// lowest to highest speed; any speed above 0 without a table.
DoubleValueRange DesignSpeedRangeOf(const RoadDesignStandards* standards);

class RoadCreationViewModel : public Platform::Properties::PropertyList {
public:
    static const char* const Name;
    static const char* const Style;
    static const char* const DesignStandards;
    static const char* const DesignStandardsLoaded;
    static const char* const RoadFunction;
    static const char* const RoadFunctions;
    static const char* const DesignSpeed;
    static const char* const DesignSpeedRange;
    static const char* const CurveRadius;
    static const char* const CurveRadiusRange;
    static const char* const HasCurveRadius;
    static const char* const SpiralLength;
    static const char* const SpiralLengthRange;
    static const char* const HasSpiralLength;
    static const char* const StartAngle;
    static const char* const StartAngleRange;
    static const char* const HasStartAngle;
    static const char* const IsEmptyRoad;
    static const char* const CanSwitchLayout;

    // `standards` null: the set named `standardsName` could not be read;
    // the rows stay unbounded. `defaults` are the draw tool's default
    // properties ("Name", "Style", "RoadFunction", "DesignSpeed").
    // `controller` gives the tool's current drawing controller (a tool
    // makes a new one for each road), null between roads.
    using ControllerGetter = std::function<std::shared_ptr<DesignGeometry::DrawToolController>()>;
    RoadCreationViewModel(std::shared_ptr<const RoadDesignStandards> standards, const std::wstring& standardsName,
                          ControllerGetter controller, const Dom& defaults, int unitCulture, bool isRamp);
    ~RoadCreationViewModel() override;

    void setUnitCulture(int culture) { m_unitCulture = culture; }
    // Re-reads whether the road being drawn has geometry yet.
    void refreshEmptyRoad();
    int unitCulture() const { return m_unitCulture; }

private:
    void applyFunction(const std::string& function);
    void applySpeed(double speed);
    void pushCurveValues();
    // The panel's name to the featurizer of the road being drawn.
    void pushName();
    double toModelLength(double v) const;
    double toModelSpeed(double v) const;

    std::shared_ptr<const RoadDesignStandards> m_standards;
    ControllerGetter m_controller;
    int m_unitCulture = 0;
    bool m_standardsImperial = false;
    bool m_applyingSpeed = false;
};

} // namespace RoadViewModels
} // namespace kvon
