#pragma once

// Inserts the content browser's component into a component road: a click
// picks the seam (the outer edge of the side clicked, over the zone
// clicked), Return, a double click or "Finish Insert" commits it as the
// undo step "Add component".

#include "ComponentRoadSubSelectionTool.h"

namespace kvon {

namespace ComponentModel {
class ComponentRoadPlaceToolController;
}

class ComponentRoadPlaceTool : public ComponentRoadSubSelectionTool {
    Q_OBJECT

public:
    explicit ComponentRoadPlaceTool(QObject* parent);

    std::wstring toolName() const override { return L"Insert Components"; }
    bool ShowContentBrowser() const override { return true; }
    std::string ContentBrowserTitle() const override;
    std::string ContentBrowserCloseBtnTooltip() const override;
    bool OnMouseButtonUp(QMouseEvent* event) override;
    bool onEnterKey() override;
    bool onDoubleClick() override;
    // "Finish Insert" (with a seam picked) and "Cancel", run modally.
    void ShowContextMenu(QMouseEvent* event);

    // The preview option of the settings group "ComponentModel" (written
    // with the default when absent).
    static quint64 previewOption(const QString& name, quint64 defaultValue);

public Q_SLOTS:
    virtual void onAddComponentByClickPos();
    virtual void onInsertComponent();

protected:
    std::unique_ptr<ComponentModel::RoadSubSelectionController> createController() override;
    ComponentModel::ComponentRoadPlaceToolController* placeController();
};

} // namespace kvon
