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

#include <Oriv_Platform/Math/Vec.h>

#include <memory>
#include <utility>
#include <vector>

namespace kvon {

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

public Q_SLOTS:
    void onChangedStartStation(double station);
    void onChangedEndStation(double station);
    void onCancelAddTransition();

protected:
    bool onDeleteKey() override;

private:
    std::shared_ptr<ModelCore::IZoneEditor> zoneEditorIfZone(const GradingZoneInfo& zone);
    // Replaces the zone's stations; refused when a neighbour would vanish.
    bool setZoneStations(const GradingZoneInfo& zone, double start, double end);
    bool splitZoneAt(const GradingZoneInfo& zone, double station, int mode, GradingZoneInfo::Key& newKey);
    void selectZone(const GradingZoneInfo::Key& key);

    std::shared_ptr<ui::StationPicker> m_splitPicker;
    std::shared_ptr<ui::StationPicker> m_transitionPicker;
    bool m_transitionAtStart = false;
    std::pair<double, double> m_transitionRange{0.0, -1.0};
    std::shared_ptr<ui::GradingMeshProvider> m_meshProvider;
    std::vector<std::pair<double, double>> m_occupiedRanges;
    signals::connections m_pickerConnections;
};

} // namespace kvon
