#pragma once

// What the two grading grips share: a valid station range that bounds the
// station field of their mini toolbar, a bar across the grading as their
// shape, and a finished drag or a typed station announced on
// stationChanged. The owner decides whether anything moves. Main thread.

#include <Framework/Tools/DrawTools/DesignGeometry/ComponentRangeGripBase.h>

#include <memory>

namespace kvon {

class GradingGripBase : public ComponentRangeGripBase {
    Q_OBJECT
public:
    GradingGripBase(NavToolBase* tool, const LocalCS* localCS, IComponentRangeGrip* path,
                    const std::pair<Vec3d, double>& initial, int itemId);
    ~GradingGripBase() override;

    double minStation() const { return m_minStation; }
    double maxStation() const { return m_maxStation; }

    bool OnMouseButtonUp(const MouseEvent& event) override;

    // The bar across the grading from p1 to p2, or false when it is shorter
    // than 1 or the grip is seen from too far (screen scale above 2.5 x).
    static bool barShape(const Vec3d& p1, const Vec3d& p2, float screenScale, std::shared_ptr<SceneGraph>& graph);
    static Color barColour() { return Color(128, 255, 255, 255); }

Q_SIGNALS:
    void stationChanged(double newStation);

public Q_SLOTS:
    virtual void onEditingFinished() = 0;

protected:
    bool SetupToolBar() override;
    // Draws the bar from p1 to p2 and takes its colour; false leaves the
    // default shape.
    bool useBarShape(const Vec3d& p1, const Vec3d& p2, std::shared_ptr<SceneGraph>& graph);
    // The translation context of the station field's tooltip.
    virtual const char* textContext() const = 0;

    double m_minStation = 0.0;
    double m_maxStation = 0.0;
};

} // namespace kvon
