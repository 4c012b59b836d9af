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
    // The first click sets the start and the offset, the next ones the end.
    bool onLeftClick(QMouseEvent* event, ComponentModel::HitInfo* hit, bool roadHit) override;
    bool onEnterKey(QKeyEvent* event, ComponentModel::HitInfo* hit, bool roadHit) override;
    bool onDoubleClick(QMouseEvent* event) override;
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
