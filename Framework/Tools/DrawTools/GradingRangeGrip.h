#pragma once

// The grip on a grading zone's start or end: it slides along the zone's
// edge line (a footprint grip path) and, where the grading mesh reaches
// across at its station, is drawn as a bar over the grading. A finished
// drag or a typed station is announced with the new station; the owner
// decides whether the zone moves. Main thread.

#include <Framework/Tools/DrawTools/GradingGripBase.h>

#include <memory>

namespace kvon {

namespace ui {
class GradingMeshProvider;
}

class GradingRangeGrip : public GradingGripBase {
    Q_OBJECT
public:
    GradingRangeGrip(NavToolBase* tool, const LocalCS* localCS, IComponentRangeGrip* path,
                     const std::pair<Vec3d, double>& initial, bool isStart);
    ~GradingRangeGrip() override;

    void setMeshProvider(std::shared_ptr<ui::GradingMeshProvider> provider);
    // Keeps the path alive as long as the grip.
    void keepPath(std::shared_ptr<IComponentRangeGrip> path) { m_pathKeeper = std::move(path); }

    bool OnMouseButtonDown(const MouseEvent& event) override;

public Q_SLOTS:
    void onEditingFinished() override;

protected:
    bool getCustomizedShape(const PathLocationData& location, std::shared_ptr<SceneGraph>& graph) override;
    const char* textContext() const override { return "kvon::GradingRangeGrip"; }

private:
    std::shared_ptr<ui::GradingMeshProvider> m_meshProvider;
    std::shared_ptr<IComponentRangeGrip> m_pathKeeper;
};

} // namespace kvon
