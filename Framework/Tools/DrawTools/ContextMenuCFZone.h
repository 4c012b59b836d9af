#pragma once

// The right-click menu of the lane-zone edit gizmo: add or split a zone
// (with a lane count, or a style the user chooses), replace the style of a
// road with a single style zone, delete the selected zone, show the
// properties. Add and split run after the menu has closed, as a main-thread
// job: the user picks stations along the road, the zone editor changes the
// zones and the gizmo commits them and selects the new zone. A click away
// from the road gives an empty menu.
//
// Main thread only.

#include <QMenu>
#include <QPointer>

#include <memory>

class QMouseEvent;

namespace kvon {

class KvonView;
class NavToolBase;

namespace ModelCore {
class IRoadModel;
}

class ContextMenuCFZone : public QMenu {
    Q_OBJECT

public:
    ContextMenuCFZone(NavToolBase* tool, std::shared_ptr<ModelCore::IRoadModel> road, QMouseEvent* event);
    ~ContextMenuCFZone() override;

public Q_SLOTS:
    void onAddZone();
    void onSplitZone();
    void onDeleteZone();
    void onReplaceZone();
    void OnShowProperties();
    void OnAddNoLaneZone();
    void OnAddOneLaneZone();
    void OnAddTwoLaneZone();
    void OnAddThreeLaneZone();
    void OnAddFourLaneZone();
    void OnAddFiveLaneZone();
    void OnSplitNoLaneZone();
    void OnSplitOneLaneZone();
    void OnSplitTwoLaneZone();
    void OnSplitThreeLaneZone();
    void OnSplitFourLaneZone();
    void OnSplitFiveLaneZone();
    void OnEditModeChanged(QAction* action);

private:
    void fill();
    void addOrSplitZone(bool add, bool split, int lanes);

    NavToolBase* m_tool;
    QPointer<KvonView> m_view;
    int m_clickX = 0;
    int m_clickY = 0;
    std::shared_ptr<ModelCore::IRoadModel> m_road;
};

} // namespace kvon
