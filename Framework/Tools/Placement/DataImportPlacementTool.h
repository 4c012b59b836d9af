#pragma once

// Places data sources that are about to be imported (3-D models, point
// clouds, rasters, vector overlays) by pointing at the terrain, and writes
// the chosen placement into their import configurations. The owner, the
// data-source explorer, imports them when actionFinished arrives.
//
// No 3-D model reader exists here: a model or point cloud is previewed as a
// light-blue translucent box of its configuration's extent (the unit box
// when that is empty), a raster as a white translucent rectangle of its
// image's size on the ground.

#include <Framework/Tools/Placement/AModelPlacementTool.h>

#include <memory>
#include <vector>

namespace kvon {

namespace api {
class DataImportConfig;
}

class DataImportPlacementTool : public AModelPlacementTool {
    Q_OBJECT

public:
    explicit DataImportPlacementTool(QObject* parent = nullptr);
    ~DataImportPlacementTool() override;

    void initModelGizmo() override;
    void placementFinished() override;
    bool OnKeyDown(QKeyEvent* event) override;
    bool OnMouseWheel(QWheelEvent* event) override;

    // The previews are built at the next first hit.
    virtual void setConfigs(const std::vector<std::shared_ptr<api::DataImportConfig>>& configs);
    const std::vector<std::shared_ptr<api::DataImportConfig>>& configs() const { return m_configs; }
    // Parallel to configs(); null where no preview was built.
    const std::vector<Gizmo*>& configGizmos() const { return m_configGizmos; }

private:
    struct PreviewPlan;
    static PreviewPlan planPreview(const api::DataImportConfig& config);
    std::unique_ptr<Gizmo> createGizmo(const PreviewPlan& plan);

    std::vector<std::shared_ptr<api::DataImportConfig>> m_configs;
    std::vector<Gizmo*> m_configGizmos;
    int m_lastLoggedKey = 0;
    int m_lastLoggedWheelModifiers = 0;
};

} // namespace kvon
