#pragma once

// The property list behind the panel of selected culverts: barrel length,
// inverts and slope, barrels, shape, size, material, n, entrance, headwall
// and wing walls, design flow, tailwater and the last analysis (headwater,
// its elevation, the governing control, the outlet velocity, the status).
// A change of barrels, shape, material or entrance takes the catalogue's
// family of that kind and its nearest size; the culvert analyses again when
// it is stored. Flows, the headwater and velocities are read in ft³/s, ft
// and ft/s, as the water panels show their analysis; the barrel's lengths
// and elevations in metres. The skew is the barrel's angle from square to
// the road over it (degrees, 0 without a road); the minimum headwall
// height reaches from the headwall's foot to the barrel's crown, and
// several culverts show the largest.

#include "WaterAssetViewModelBase.h"

#include <Oriv_Platform/Units/UnitTypes.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kvon {

namespace ModelCore::ModelWater {
class ICulvertModelInfo;
}

class CulvertViewModel : public WaterAssetViewModelBase {
public:
    static const char* const BarrelLength;
    static const char* const EntranceInvert;
    static const char* const ExitInvert;
    static const char* const Slope;
    static const char* const SkewAngle;
    static const char* const BarrelNumber;
    static const char* const AvailableShapes;
    static const char* const Shape;
    static const char* const Size;
    static const char* const AvailableMaterials;
    static const char* const Material;
    static const char* const Manning;
    static const char* const AvailableEntranceTypes;
    static const char* const EntranceType;
    static const char* const HasHeadwalls;
    static const char* const MinHeadwallHeight;
    static const char* const HeadwallHeight;
    static const char* const HasWingWalls;
    static const char* const FlareAngle;
    static const char* const AvailableFlareAngles;
    static const char* const DesignFlow;
    static const char* const IsFlowFromWatershed;
    static const char* const AvailableTailwaterTypes;
    static const char* const TailwaterType;
    static const char* const TailwaterElevation;
    static const char* const IsTailwaterElevEditable;
    static const char* const IsAnalysed;
    static const char* const Headwater;
    static const char* const HeadwaterElevation;
    static const char* const ControlType;
    static const char* const OutletVelocity;
    static const char* const Status;

    CulvertViewModel(int64_t context, std::vector<ClassFeatureID> ids, std::string assetType,
                     UnitCulture unitCulture);
    ~CulvertViewModel() override;

    // The standard wing-wall flare angles of an entrance type, in degrees.
    static std::vector<double> GetFlareAngles(int entranceType);

    // A culvert's barrel size for a culture: "900 mm", "1800 x 1200 mm", "6 x 4 ft".
    static std::string BarrelSizeName(const ModelCore::ModelWater::ICulvertModelInfo* culvert, UnitCulture culture);

    void setUnitCulture(UnitCulture culture);
    // Analyses every shown culvert again; false when none could be.
    bool runAnalysis();

    // The culverts under the road of the one shown culvert (its name with
    // each), in the order found: the culvert alone when it lies under no
    // design road; none unless exactly one culvert is shown.
    std::vector<std::pair<ClassFeatureID, std::string>> getSiblings() const;

    // Writes the analysis report of the one shown culvert: the template
    // folder copied into `outputFolder` (made anew) with its page and script
    // filled. False, logged, when there is not exactly one culvert or the
    // copy cannot be written; `reportPath` is then left alone.
    bool generateReport(const std::wstring& templateFolder, const std::wstring& outputFolder,
                        std::wstring& reportPath) const;

protected:
    void getPropertiesFromAsset(ModelCore::IFeature* feature) override;
    bool setPropertyToAsset(ModelCore::IFeature* feature, const std::string& name, const Dom& value,
                            bool& needsRefresh) override;

    // A stored edit of a culvert is reported as a usage waypoint.
    bool onPropertyChanged(const std::string& name, const Dom& value) override;

private:
    std::string getBarrelSizeName(const ModelCore::ModelWater::ICulvertModelInfo* culvert) const;
    void sendTarskData(const std::string& name, const Dom& value) const;

    UnitCulture m_unitCulture;
};

} // namespace kvon
