#pragma once

// The in-place editor of the selected grading zone beside a component road
// (edit mode 1): adds or removes a retaining wall, inserts a transition zone
// at either end, splits the zone at picked stations, deletes it and moves
// its start or end. Each edit is one road update and one undo step with its
// own text. The zones of each side live in the road's zone store; the
// interaction context's zone selection index holds the selected zone's
// feature part.
//
// Main thread only.

#include <Framework/Tools/DrawTools/CFZoneEditGizmo.h>
#include <Framework/Tools/DrawTools/GradingZoneInfo.h>

#include <Oriv_ModelEvaluationEngine/SightAnalysisRoadLine.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Visualization/AnnoAPI.h>

#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

namespace kvon {

class FootprintGripPath;
class GeomScene;
class GradingRangeGrip;
class GradingUiHandlerMgr;

namespace ModelCore {
class IZoneEditor;
}

namespace ui {
class GradingMeshProvider;
class StationPicker;
} // namespace ui

class CFGradingZoneEditGizmo : public CFZoneEditGizmo {
    Q_OBJECT

public:
    CFGradingZoneEditGizmo(DrawToolBase* tool, const LocalCS* localCS, const ObjectInfo& picked, const int* editMode);
    ~CFGradingZoneEditGizmo() override;

    void addRetainingWall();
    void deleteRetainingWall();
    void addTransitionZone(bool atStart, const Vec2i& position);
    void splitZones(const Vec2i& position);
    void deleteGradingZone();
    // Picker results.
    void finishAddingTransitionZone(const std::vector<double>& stations);
    void splitGradingZones(const std::vector<double>& stations);
    void updateZoneStations(bool isStart, double station);

    GradingZoneInfo currentZone() const;
    GradingZoneInfo zoneOfKey(const GradingZoneInfo::Key& key) const;
    bool commitGradingEdit(const QString& undoText);
    // The stations a transition's far end may take, from the last request.
    std::pair<double, double> transitionRange() const { return m_transitionRange; }
    bool transitionAtStart() const { return m_transitionAtStart; }
    // The intersection and bridge ranges of the road.
    const std::vector<std::pair<double, double>>& occupiedRanges() const { return m_occupiedRanges; }

    void refreshSelection() override;
    bool ShowContextMenu(QMouseEvent* event) override;
    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;
    // A click on the grading beside the road selects the zone there.
    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool KeyTest(int key) override;
    // The grading UI of a model in Tessaly mode (null otherwise, and where
    // the terrain library has no grading filed for the zone).
    GradingUiHandlerMgr* gradingUiManager() const { return m_gradingUiManager.get(); }
    // The zone whose footprint holds the ground under the pixel; side 0
    // when none does.
    GradingZoneInfo zoneAtPixel(float x, float y) const;

    // The zone's (start, end) snapped onto the intersection and bridge
    // range ends within 0.01.
    std::pair<double, double> snappedRange(const GradingZoneInfo& zone) const;
    // The zone's edge line on its side of the road between two stations,
    // points stationed with the road's stations in the local edit frame,
    // and the road's other edge as companion; false without widths or a
    // horizontal geometry.
    bool zoneEdgeLines(double start, double end, int side, SightAnalysisRoadLine& edge,
                       SightAnalysisRoadLine& companion) const;
    // The edge polyline and the ticks at its two ends (30 long, across the
    // road).
    bool labelPolylines(double start, double end, int side, std::vector<Vec3d>& edge, std::vector<Vec3d>& startTick,
                        std::vector<Vec3d>& endTick) const;
    // The grading's footprint beside the zone: where the terrain holds the
    // zone's graded slope, the slope itself (its tied edge and daylight
    // line, as the view draws it); else its edge line and its outer line at
    // the grading limit, over the ground where the view has one.
    bool zoneFootprint(const GradingZoneInfo& zone, std::vector<Vec3d>& inner, std::vector<Vec3d>& outer) const;
    bool gradedSlope(const GradingZoneInfo& zone, std::vector<Vec3d>& edge, std::vector<Vec3d>& daylight) const;
    void buildLabels();
    void clearLabels();
    void setLabelsVisible(bool visible);
    void buildRangeGrips();
    // Marks the range grips done (the edit tool deletes them) and forgets
    // them and their paths.
    void retireRangeGrips();
    // The stations a zone's start or end grip may take; false when it has
    // no neighbour there or no room.
    bool gripStationLimits(const GradingZoneInfo& zone, bool isStart, double& minimum, double& maximum) const;
    GradingRangeGrip* createRangeGrip(double minimum, double maximum, double station, bool isStart);
    // Moves the range's start (or end) off the occupied ranges inside it.
    void clampToOccupiedRanges(bool moveStart, bool keepExactEdges, bool hard, std::pair<double, double>& range) const;
    static std::pair<double, double> zoneLengthBounds(const GradingZoneInfo& zone);
    void onBoundaryStationChanged(double station, bool isStart);

    const std::vector<AnnoID>& labelIds() const { return m_labelIds; }
    GradingRangeGrip* startGrip() const;
    GradingRangeGrip* endGrip() const;
    const std::shared_ptr<GeomScene>& gradingScene() const { return m_gradingScene; }
    // Shapes drawn: the side's zone outlines, the selected one's outline
    // and fill (-1 while none).
    const std::vector<int>& zoneOutlineShapes() const { return m_zoneOutlineShapes; }
    int selectedGradingOutline() const { return m_selectedGradingOutline; }
    int selectedGradingFill() const { return m_selectedGradingFill; }

public Q_SLOTS:
    void onChangedStartStation(double station);
    void onChangedEndStation(double station);
    void onCancelAddTransition();

protected:
    bool onDeleteKey() override;
    bool selectsZoneOnRoad() const override { return false; }

private:
    std::shared_ptr<ModelCore::IZoneEditor> zoneEditorIfZone(const GradingZoneInfo& zone);
    // Replaces the zone's stations; refused when a neighbour would vanish.
    bool setZoneStations(const GradingZoneInfo& zone, double start, double end);
    bool splitZoneAt(const GradingZoneInfo& zone, double station, int mode, GradingZoneInfo::Key& newKey);
    void selectZone(const GradingZoneInfo::Key& key);
    void loadOccupiedRanges();
    // Rebuilds the grading mesh of the zone and its neighbours.
    bool updateMeshes(const GradingZoneInfo& zone);
    void clearZoneShapes();
    void drawZones(const GradingZoneInfo& zone);
    // The grading UI from the terrain library's gradings; false when it
    // shows nothing for the zone.
    bool startGradingUi();

    std::shared_ptr<ui::StationPicker> m_splitPicker;
    std::shared_ptr<ui::StationPicker> m_transitionPicker;
    bool m_transitionAtStart = false;
    std::pair<double, double> m_transitionRange{0.0, -1.0};
    std::shared_ptr<ui::GradingMeshProvider> m_meshProvider;
    std::vector<std::pair<double, double>> m_occupiedRanges;
    std::shared_ptr<GeomScene> m_gradingScene;
    uint64_t m_sceneTransactionNumber = 0;
    std::vector<std::shared_ptr<FootprintGripPath>> m_footprintPaths;
    std::vector<AnnoID> m_labelIds;
    // The edit tool owns them once added.
    QPointer<GradingRangeGrip> m_startGrip;
    QPointer<GradingRangeGrip> m_endGrip;
    std::vector<int> m_zoneOutlineShapes;
    int m_selectedGradingOutline = -1;
    int m_selectedGradingFill = -1;
    bool m_refreshing = false;
    bool m_pressedOnGrading = false;
    Vec2f m_pressAt;
    signals::connections m_pickerConnections;
    std::shared_ptr<GradingUiHandlerMgr> m_gradingUiManager;
    signals::connections m_gradingUiConnections;
    int64_t m_gradingUiPart = -1;
};

} // namespace kvon
