#pragma once

// Picks the one station at which a transition zone is added to a grading
// zone: the station is kept inside the zone's range, and a label laid along
// the road shows its distance from the zone's start or end, the reference.
// Ends after one pick.
//
// Main thread only.

#include <Framework/Tools/DrawTools/CFGradingStationPickerTool.h>

#include <Oriv_ModelEvaluationEngine/SightAnalysisRoadLine.h>
#include <Oriv_Visualization/AnnoAPI.h>

namespace kvon {
namespace ui {

class CFGradingTransitionStationPickerTool : public CFGradingStationPickerTool {
    Q_OBJECT

public:
    // `roadLine` runs along the road from the reference station (its
    // station 0 there), in the tool's local frame.
    CFGradingTransitionStationPickerTool(const ClassFeatureID& road, const LocalCSTransforms* transforms,
                                         std::shared_ptr<GradingMeshProvider> provider,
                                         std::pair<double, double> stationRange, const SightAnalysisRoadLine& roadLine,
                                         double referenceStation, const Vec2i& initialCursor,
                                         QObject* parent = nullptr);
    ~CFGradingTransitionStationPickerTool() override;

    void deactive() override;
    // A station outside the range becomes the nearer end of it.
    bool findValidStation(double& station) const override;

    AnnoID distanceLabel() const { return m_label; }

protected:
    void drawGraphics() override;
    void onStationSelected() override;

private:
    void removeLabel();

    SightAnalysisRoadLine m_roadLine;
    double m_referenceStation;
    std::pair<double, double> m_range;
    AnnoID m_label = AnnoAPI::InvalidID;
};

} // namespace ui
} // namespace kvon
