#pragma once

// The grip on a boundary between two gradings beside a road, made by the
// grading UI handler manager from the grading's property list: it slides
// along the boundary's moving path (a grip move path, in the road's
// stations when a convertor is given) and is drawn across the grading to
// its daylight line. A finished drag or a typed station is announced; the
// owner decides whether the boundary moves. Main thread.

#include <Framework/Tools/DrawTools/GradingGripBase.h>

#include <memory>

namespace kvon {

class IGradingBoundaryProvider;

class GradingGrip : public GradingGripBase {
    Q_OBJECT
public:
    GradingGrip(NavToolBase* tool, const LocalCS* localCS, std::shared_ptr<IGradingBoundaryProvider> boundary,
                const std::pair<Vec3d, double>& initial, int itemId);
    ~GradingGrip() override;

Q_SIGNALS:
    void positionChanged(const Vec3d& newPosition);

public Q_SLOTS:
    void onEditingFinished() override;

protected:
    bool getCustomizedShape(const PathLocationData& location, std::shared_ptr<SceneGraph>& graph) override;
    const char* textContext() const override { return "kvon::GradingGrip"; }

private:
    std::shared_ptr<IGradingBoundaryProvider> m_boundary;
};

} // namespace kvon
