#pragma once

// Splits the sub-selected decoration where the user clicks, as the undo
// step "Split decoration".

#include "ComponentRoadSplitComponentTool.h"

namespace kvon {

class ComponentRoadDecorationSplitTool : public ComponentRoadSplitComponentTool {
    Q_OBJECT

public:
    explicit ComponentRoadDecorationSplitTool(QObject* parent);
    std::wstring toolName() const override { return L"Split Decoration"; }

protected:
    std::unique_ptr<ComponentModel::RoadSubSelectionController> createController() override;
    std::wstring undoText() const override { return L"Split decoration"; }
};

} // namespace kvon
