#pragma once

// Replaces the road's assembly between two clicked stations with the
// content browser's assembly; Return commits "Replace assembly".

#include "ComponentRoadSubSelectionTool.h"

#include <optional>

namespace kvon {

class ComponentRoadReplaceAssemblyTool : public ComponentRoadSubSelectionTool {
    Q_OBJECT

public:
    explicit ComponentRoadReplaceAssemblyTool(QObject* parent);

    std::wstring toolName() const override { return L"Replace Assembly"; }
    bool ShowContentBrowser() const override { return true; }
    bool OnMouseButtonUp(QMouseEvent* event) override;
    bool onEnterKey() override;
    void setRange(double start, double end);

public Q_SLOTS:
    virtual void onReplaceAssembly();

protected:
    std::unique_ptr<ComponentModel::RoadSubSelectionController> createController() override;

private:
    std::optional<double> m_start;
    std::optional<double> m_end;
};

} // namespace kvon
