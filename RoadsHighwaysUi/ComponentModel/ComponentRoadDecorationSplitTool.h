#pragma once

// Splits the sub-selected decoration in two, as the undo step "Split
// decoration": where the user clicks, or at the station chosen with the
// station tracker. A chosen station the controller refuses to take still
// leads to a split attempt: whether one is made is the controller's call.

#include "ComponentRoadSplitComponentTool.h"

namespace kvon {

class ComponentRoadDecorationSplitTool : public ComponentRoadSplitComponentTool {
    Q_OBJECT

public:
    explicit ComponentRoadDecorationSplitTool(QObject* parent);
    std::wstring toolName() const override { return L"Edit Decorations"; }
    bool onStationChosen(ItemData* item, double station) override;

protected:
    std::unique_ptr<ComponentModel::RoadSubSelectionController> createController() override;
    std::wstring undoText() const override { return L"Split decoration"; }
};

} // namespace kvon
