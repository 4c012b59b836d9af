#pragma once

// Places the content browser's decoration on a component road: hovering
// shows the track under the pointer, a click on it places the decoration
// there at once as the undo step "Add Decoration". A bottom tip says so
// while the tool is active.

#include "ComponentRoadPlaceTool.h"

namespace kvon {

class ComponentRoadDecorationPlaceTool : public ComponentRoadPlaceTool {
    Q_OBJECT

public:
    explicit ComponentRoadDecorationPlaceTool(QObject* parent);

    std::wstring toolName() const override { return L"Place Decorations"; }
    std::string ContentBrowserTitle() const override;
    void becameActive() override;
    void detachView() override;
    // A click on a track places the decoration (not again once one is picked).
    bool onLeftClick(QMouseEvent* event, ComponentModel::HitInfo* hit, bool roadHit) override;
    bool onDoubleClick(QMouseEvent* event) override;
    // The style the catalogue browser opens with.
    std::wstring catalogBrowserContentStyle();

protected Q_SLOTS:
    virtual void onInsertDecoration();

protected:
    std::unique_ptr<ComponentModel::RoadSubSelectionController> createController() override;
};

} // namespace kvon
