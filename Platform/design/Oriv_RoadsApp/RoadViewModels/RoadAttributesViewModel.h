#pragma once

// What the road property stack shows of one design road: its row attributes
// (name, function, dates, tag, user data, tooltip, link, description, where
// the road's class has the column), its design speed and standards, its
// length, elevation and grade ranges, the selected element of its centre
// line, the active zone and the current edit mode. Values are in model
// units (metres, km/h, degrees). Keys the road cannot give are not offered.
//
// Row attributes are written to the road row as they are set and announced
// with the commit flag clear; element edits change the road model's loaded
// geometry and are announced with the flag set, so the caller stores them.

#include <Oriv_Json/Dom.h>
#include <Oriv_Data/DesignGeomElementID.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Properties/PropertyList.h>
#include <signals.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kvon {

class ConstraintManager;
class RoadDesignStandards;

namespace ModelCore {
class IRoadModel;
}

namespace RoadViewModels {

class RoadAttributesViewModel : public Platform::Properties::PropertyList {
public:
    // Keys of the road stack's rows.
    static const char* const AssetName;
    static const char* const RoadFunction;
    static const char* const DesignSpeed;
    static const char* const DesignSpeedRange;
    static const char* const DesignStandards;
    static const char* const SuperElevation;
    static const char* const LaneMarking;
    static const char* const EditMode;
    static const char* const RoadLength;
    static const char* const ElevationRange;
    static const char* const GradeRange;
    // Where the geometry breaks its design speed's standards, one sentence
    // each; absent while it breaks none.
    static const char* const DesignChecks;
    static const char* const ElementLength;
    static const char* const ElementRadius;
    static const char* const ElementStartStation;
    static const char* const ElementEndStation;
    static const char* const ArcDegreeOfCurve;
    static const char* const ArcTangentLength;
    static const char* const ArcDeflectionAngle;
    static const char* const ArcExternalDistance;
    static const char* const ArcLongChord;
    static const char* const SpiralInLength;
    static const char* const SpiralInStartStation;
    static const char* const SpiralInEndStation;
    static const char* const SpiralInAValue;
    static const char* const SpiralOutLength;
    static const char* const SpiralOutStartStation;
    static const char* const SpiralOutEndStation;
    static const char* const SpiralOutAValue;
    static const char* const SuperMaxRate;
    static const char* const SuperPercentTanRunoff;
    static const char* const SuperPercentSpiRunoff;
    static const char* const SuperDesignSpeed;
    static const char* const SuperLaneWidth;
    static const char* const SuperLaneCount;
    static const char* const SuperNominalSlope;
    static const char* const SuperShlderTreatment;
    static const char* const SuperRoadwayType;
    static const char* const SuperCalcRate;
    static const char* const SuperRunoffIn;
    static const char* const SuperRunoffOut;
    static const char* const GradingCutMaterial;
    static const char* const GradingMethod;
    static const char* const GradingLimit;
    static const char* const GradingCutSlope;
    static const char* const GradingFillSlope;
    static const char* const GradingBenchingNumber;
    static const char* const GradingBenchingMaterial;
    static const char* const GradingBenchingDirection;
    static const char* const GradingBenchingSlope;
    static const char* const GradingBenchingWidth;
    static const char* const GradingBenchingHeight;
    static const char* const RetainingWallMaterial;
    static const char* const WallDirection;
    static const char* const WallThickness;
    static const char* const WallMaximumHeightAboveGround;
    static const char* const WallHeightBelowGround;
    static const char* const WallDistance;
    static const char* const WallHeight;
    static const char* const SublayersDepth;
    static const char* const SublayersWidth;
    static const char* const SublayersMaterial;
    static const char* const LaneCount;
    static const char* const RoadStyle;
    static const char* const ZoneValue;
    static const char* const ZoneLength;
    static const char* const ZoneStart;
    static const char* const ZoneEnd;
    static const char* const creationDate;
    static const char* const terminationDate;
    static const char* const tag;
    static const char* const userData;
    static const char* const tooltip;
    static const char* const link;
    static const char* const description;

    // Edit-mode names, and the values of the grading method and direction.
    static const char* const GeometryMode;
    static const char* const GradingMode;
    static const char* const StyleMode;
    static const char* const LanesForwardMode;
    static const char* const LanesBackwardMode;
    static const char* const GradingMethodSlope;
    static const char* const GradingMethodWidth;
    static const char* const GradingDirectionCut;
    static const char* const GradingDirectionFill;

    // `editModeProperty` names the zone property of the current edit mode
    // (empty for geometry); `standards` may be null (no standard applies).
    RoadAttributesViewModel(int64_t sessionHandle, const ClassFeatureID& road, const std::wstring& editModeProperty,
                            int unitCulture, int64_t zoneIndex,
                            std::shared_ptr<const RoadDesignStandards> standards = nullptr,
                            const std::wstring& standardsName = std::wstring());
    ~RoadAttributesViewModel() override;
    RoadAttributesViewModel(const RoadAttributesViewModel&) = delete;
    RoadAttributesViewModel& operator=(const RoadAttributesViewModel&) = delete;

    // (road model, key, new value, commit): the value is in the road; with
    // commit set the road model's loaded geometry changed and must be stored.
    signals::signal<void(const std::shared_ptr<ModelCore::IRoadModel>&, const std::string&, const Dom&, bool)>
        propertyEdited;
    // (road model, feature part): a zone was chosen in the stack.
    signals::signal<void(const std::shared_ptr<ModelCore::IRoadModel>&, int64_t)> partSelected;

    const std::shared_ptr<ModelCore::IRoadModel>& roadModel() const { return m_road; }
    // The loaded road this view model reads and edits from now on (a reload
    // makes a new one); false when `road` is not this road or already used.
    bool useRoadModel(const std::shared_ptr<ModelCore::IRoadModel>& road);
    ClassFeatureID featureId() const { return m_id; }
    bool isComponentRoad() const;
    // The road's superelevation is applied and has curves to show.
    bool hasSuperelevatedCurves() const;
    // What the selected grading zone grades with (false without one).
    bool hasRetainingWall() const;
    bool isFixedWidthGrading() const;
    bool isGradingTransition() const;
    int64_t getZoneIndex() const { return m_zoneIndex; }
    // What the grading rows edit for a zone index in the current mode: 1 the
    // picked zone of one side, 2 the road's grading as a whole (both
    // sides), 0 no grading (another mode, a zone the road lacks).
    int toGradingSide(int64_t zoneIndex) const;

    void setEditMode(const std::wstring& editModeProperty, int64_t zoneIndex);
    void setSelectedElement(const DesignGeom::DesignGeomElementID& element);
    DesignGeom::DesignGeomElementID selectedElement() const { return m_element; }
    void setActiveCrossSectionStation(double station) { m_crossSectionStation = station; }
    // Reads every value anew from the road.
    void refreshProperties();
    // True while the view model itself sets its values (they come from the
    // road, not from a row).
    bool isRefreshing() const { return m_refreshing; }

    std::vector<std::string> getRoadFunctions() const;

    bool isElementPropertyEditable(const std::string& key) const;
    bool isDesignSpeedPropertyEditable() const;
    // The design speeds the road's standards allow, as the road tool's
    // range Dom (km/h).
    Dom designSpeedLimits() const;
    // Superelevation is switched on a road that takes it; the runoff
    // shares only while applied, each where the selected curve uses it (a
    // plain arc the tangent's, a spiralled one the spiral's; both with no
    // curve selected).
    bool isSuperElevationPropertyEditable() const;
    bool isTangentRunoffPropertyEditable() const;
    bool isSpiralRunoffPropertyEditable() const;

    // Smallest value the design standard allows for the selected element's
    // key (metres); false when no standard applies.
    bool getElementDesignStandard(const std::string& key, double& value) const;
    // The range the geometry allows for the key (metres), and the same for
    // the message of a standard: false when it cannot be told.
    bool getElementDesignRange(const std::string& key, double& minimum, double& maximum) const;
    bool getElementPropertyValueRange(const std::string& key, double& minimum, double& maximum) const;
    // Applies a value (metres) of the selected element to the road model;
    // false, with nothing changed, when the geometry refuses it.
    bool setElementPropertyValue(const std::string& key, double value, bool notify);

    // Names of the grading properties whose value differs between the
    // road's grading zones.
    std::set<std::string> variousValueWithRoad() const;

    // Whether a material confirmation is under way (no confirmation then).
    bool m_confirmingMaterial = false;

private:
    void addRowProperties();
    void refreshRoad();
    void refreshDesignChecks(const ConstraintManager& manager);
    void refreshElement();
    void refreshZone();
    // The selected grading zone's method, limit, slopes, materials, benching,
    // wall and sublayers; none offered without a selected grading zone.
    void refreshGrading();
    void onGradingValueChanged(const std::string& key, const Dom& value);
    // A component road's sublayer value written to the road's row; false
    // when refused or unchanged.
    bool storeComponentSublayer(const std::string& key, const Dom& value);
    bool applyGradingValue(const std::string& key, const Dom& v, Dom& value) const;
    // The active zone's lanes or style, set in the stack.
    void onZoneValueChanged(const Dom& value);
    void releaseGradingBindings();
    // The grading zones the grading rows edit, as (side property, index),
    // and the value they show: the zone the selected part names, else, in
    // grading mode, every zone of both sides (the first one's value shown).
    // False in another mode.
    bool gradingZones(std::vector<std::pair<std::wstring, int64_t>>& zones, Dom& value) const;
    bool gradingZonesOf(int64_t zoneIndex, std::vector<std::pair<std::wstring, int64_t>>& zones, Dom& value) const;
    int selectedGradingType() const;
    void refreshSuperelevation();
    // A read-only value of the road, offered only where `present`.
    void showReadValue(const char* key, const Dom& value, bool present);
    void onSuperelevationChanged(const std::string& key, const Dom& value);
    // 1 a plain arc, 2 a spiralled curve, 0 no curve selected.
    int selectedCurveKind() const;
    void onRowValueChanged(const std::string& key, const std::wstring& column, const Dom& value);

    int64_t m_session = 0;
    ClassFeatureID m_id;
    std::shared_ptr<ModelCore::IRoadModel> m_road;
    std::shared_ptr<const RoadDesignStandards> m_standards;
    std::wstring m_standardsName;
    std::wstring m_editModeProperty;
    int m_unitCulture = 0;
    int64_t m_zoneIndex = -1;
    DesignGeom::DesignGeomElementID m_element;
    double m_crossSectionStation = 0.0;
    bool m_refreshing = false;
    std::vector<std::pair<std::string, std::wstring>> m_rowColumns; // key, column of the road row
};

} // namespace RoadViewModels
} // namespace kvon
