#pragma once

// Picks the stations at which a grading zone beside a component road is
// split. A station counts only inside the zone's range: at a snap station
// (an end of a snap range within 5, not picked yet) or at least 5 from
// every snap range, the zone's ends and every station picked. The line at
// a snap station runs along the road's width, elsewhere across the grading.
//
// Main thread only.

#include <Framework/Tools/DrawTools/StationPickerToolBaseWithMTB.h>

#include <Oriv_ModelEvaluationEngine/StationRanges.h>

#include <memory>
#include <utility>
#include <vector>

namespace kvon {

namespace ModelCore {
class IHorizGeomInfo;
}

namespace ui {

class GradingMeshProvider;

class CFGradingStationPickerTool : public StationPickerToolBaseWithMTB {
    Q_OBJECT

public:
    CFGradingStationPickerTool(const ClassFeatureID& road, const LocalCSTransforms* transforms,
                               std::shared_ptr<GradingMeshProvider> provider, std::pair<double, double> stationRange,
                               const std::vector<std::pair<double, double>>& snapRanges, const Vec2i& initialCursor,
                               QObject* parent = nullptr);
    ~CFGradingStationPickerTool() override;

    void active(bool oneShot) override;
    // A new pick offers the snap stations of an earlier one again.
    void clearPickedStations() override;
    bool getGeomDataNearPoint(const Vec2d& point, GeomLocationPnt& location, bool flag) const override;
    // Moves the location to a station that may be picked; false when none.
    bool getValidGeomData(const std::shared_ptr<const ModelCore::IHorizGeomInfo>& info,
                          GeomLocationPnt& location) const;
    // The free station nearest to `station`, away from the snap ranges,
    // the zone's ends and the stations picked; false when there is none.
    virtual bool findValidStation(double& station) const;

protected:
    void drawGraphics() override;
    void onStationSelected() override;
    void updateCurrentPoint(double station) override;

private:
    std::shared_ptr<const ModelCore::IHorizGeomInfo> getHorizGeomInfo() const;
    // The location at a station, its point in the tool's frame.
    bool locationAtStation(const std::shared_ptr<const ModelCore::IHorizGeomInfo>& info, double station,
                           GeomLocationPnt& location) const;
    bool getSnapStation(double& station, double tolerance) const;
    bool isPickedSnapStation(double station) const;
    bool awayFromRangeEnds(double station) const;
    std::vector<Vec3d> lineAt(const GeomLocationPnt& location, bool alongRoad) const;

    std::shared_ptr<GradingMeshProvider> m_meshProvider;
    std::pair<double, double> m_stationRange;
    StationRanges m_snapRanges;
    std::vector<double> m_pickedSnapStations;
    Vec2i m_initialCursorPos;
};

} // namespace ui
} // namespace kvon
