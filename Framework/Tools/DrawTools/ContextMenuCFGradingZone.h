#pragma once

// The right-click menu of the grading-zone edit gizmo: split or delete the
// selected grading zone, add or delete its retaining wall, insert a
// transition zone at the end nearer the click (or at the grip clicked).
// Which entries are shown and enabled is decided while it is built; a
// click off the terrain gives an empty menu.
//
// Main thread only.

#include <Framework/Tools/DrawTools/GradingZoneInfo.h>

#include <QMenu>
#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

class QMouseEvent;

namespace kvon {

class KvonView;
class NavToolBase;

namespace ModelCore {
class IRoadModel;
}

class ContextMenuCFGradingZone : public QMenu {
    Q_OBJECT

public:
    // `gripIndex`: 0 the zone's start grip was clicked, 1 its end grip, 2 none.
    ContextMenuCFGradingZone(NavToolBase* tool, std::shared_ptr<ModelCore::IRoadModel> road, QMouseEvent* event,
                             const GradingZoneInfo& zone, const std::vector<std::pair<double, double>>& occupied,
                             const int& gripIndex);
    ~ContextMenuCFGradingZone() override;

    int transitionEnd() const { return m_transitionEnd; }
    // Whether two gradings differ enough for a transition between them.
    static bool gradingsDiffer(const GradingZoneInfo& zone, const GradingZoneInfo& neighbour);
    // Room for a transition at station x beside the ordered occupied ranges.
    static bool roomForTransition(double x, const std::vector<std::pair<double, double>>& ranges, bool atStart);

public Q_SLOTS:
    void onSplitGradingZones();
    void onDeleteGradingZone();
    void onAddTransitionZone();
    void onAddRetainingWall();
    void onDeleteRetainingWall();

private:
    bool transitionAllowed(const GradingZoneInfo& zone);

    NavToolBase* m_tool;
    QPointer<KvonView> m_view;
    int m_clickX = 0;
    int m_clickY = 0;
    int m_gripIndex = 2;
    int m_transitionEnd = -1;
    std::vector<std::pair<double, double>> m_occupiedRanges;
    std::shared_ptr<ModelCore::IRoadModel> m_road;
};

} // namespace kvon
