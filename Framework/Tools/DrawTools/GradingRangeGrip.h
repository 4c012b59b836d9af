#pragma once

// The grip on a grading zone's start or end: it slides along the zone's
// edge line (a footprint grip path) and, where the grading mesh reaches
// across at its station, is drawn as a bar over the grading. A finished
// drag or a typed station is announced with the new station; the owner
// decides whether the zone moves. Main thread.

#include <Framework/Tools/DrawTools/DesignGeometry/ComponentRangeGripBase.h>

#include <memory>

namespace kvon {

namespace ui {
class GradingMeshProvider;
}

class GradingRangeGrip : public ComponentRangeGripBase {
    Q_OBJECT
public:
    GradingRangeGrip(NavToolBase* tool, const LocalCS* localCS, IComponentRangeGrip* path,
                     const std::pair<Vec3d, double>& initial, bool isStart);
    ~GradingRangeGrip() override;

    void setMeshProvider(std::shared_ptr<ui::GradingMeshProvider> provider);
    // Keeps the path alive as long as the grip.
    void keepPath(std::shared_ptr<IComponentRangeGrip> path) { m_pathKeeper = std::move(path); }
    double minStation() const { return m_minStation; }
    double maxStation() const { return m_maxStation; }

    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;

    // The bar across the grading from p1 to p2, or false when it is shorter
    // than 1 or the grip is seen from too far (screen scale above 2.5 x).
    static bool barShape(const Vec3d& p1, const Vec3d& p2, float screenScale, std::shared_ptr<SceneGraph>& graph);
    static Color barColour() { return Color(128, 255, 255, 255); }

Q_SIGNALS:
    void stationChanged(double newStation);

public Q_SLOTS:
    void onEditingFinished();

protected:
    bool getCustomizedShape(const PathLocationData& location, std::shared_ptr<SceneGraph>& graph) override;
    bool SetupToolBar() override;

private:
    double m_minStation = 0.0;
    double m_maxStation = 0.0;
    std::shared_ptr<ui::GradingMeshProvider> m_meshProvider;
    std::shared_ptr<IComponentRangeGrip> m_pathKeeper;
};

} // namespace kvon
