#pragma once

// Lays the catalogue's decoration along a component road between two
// clicks, at the offset of the first; Return inserts it as "Add Decoration".

#include "ComponentRoadPlaceTool.h"

#include <optional>

namespace kvon {

class ComponentRoadDecorationPlaceTool : public ComponentRoadPlaceTool {
    Q_OBJECT

public:
    explicit ComponentRoadDecorationPlaceTool(QObject* parent);

    std::wstring toolName() const override { return L"Place Decorations"; }
    bool OnMouseButtonUp(QMouseEvent* event) override;
    bool onEnterKey() override;
    bool onDoubleClick() override;
    void setPlacement(double start, double end, double offset);
    // The style the catalogue browser opens with.
    std::wstring catalogBrowserContentStyle();

public Q_SLOTS:
    virtual void onInsertDecoration();

protected:
    std::unique_ptr<ComponentModel::RoadSubSelectionController> createController() override;

private:
    std::optional<double> m_start;
    std::optional<double> m_end;
    double m_offset = 0.0;
};

} // namespace kvon
