#pragma once

// Splits the sub-selected component of a component road where the user
// clicks, as the undo step "Split component"; the decoration split tool
// derives from it.

#include "ComponentRoadSubSelectionTool.h"

namespace kvon {

namespace ComponentModel {
class ComponentRoadSplitComponentToolController;
}

class ComponentRoadSplitComponentTool : public ComponentRoadSubSelectionTool {
    Q_OBJECT

public:
    explicit ComponentRoadSplitComponentTool(QObject* parent);

    std::wstring toolName() const override { return L"Split Component"; }
    bool OnMouseButtonUp(QMouseEvent* event) override;
    // Splits at the station; true when the split was made.
    bool splitAt(double station);

protected:
    std::unique_ptr<ComponentModel::RoadSubSelectionController> createController() override;
    virtual std::wstring undoText() const { return L"Split component"; }
};

} // namespace kvon
