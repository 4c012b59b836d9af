#pragma once

// The yield-line grip of a lane group: dragged along its arm, at least 1.0
// beyond the region's reference station and within the largest offset less
// 0.2; committed as "Edit yield line offset".

#include <Framework/Tools/DrawTools/Intersections/IntersectionGripGizmoBase.h>

#include <QCoreApplication>

namespace kvon {

namespace ModelCore {
class IHorizGeomInfo;
}

class IntersectionYieldLineGizmo : public IntersectionGripGizmoBase {
    Q_DECLARE_TR_FUNCTIONS(IntersectionYieldLineGizmo)

public:
    IntersectionYieldLineGizmo(DrawToolBase* tool, const LocalCS* localCS, const IntersectionGizmoInfo& info);
    ~IntersectionYieldLineGizmo() override;

    bool getDbPoint(Vec3d& point) const override;
    bool setDbPoint(const Vec3d& point) override;
    bool validateDbPoint(const Vec3d& point) const override;
    bool SubEndFeatureUpdate() override;
    QString GitMessage() const override;
    QString labelTextForHoverOver() const override;
    virtual void yieldLineUpdated();

    double station() const { return m_info.station; }
    double lateralOffset() const { return m_lateralOffset; }

private:
    std::shared_ptr<const ModelCore::IHorizGeomInfo> centerline() const;
    bool project(const Vec3d& model, double& station) const;
    double referenceStation() const;

    double m_lateralOffset = 0.0;
};

} // namespace kvon
