#pragma once

// The curb-return radius grip of one region: dragged along the corner's
// bisector, or typed in its mini toolbar; radii in (0.01, maxRadius] are
// committed as "Edit intersection curb return radius".

#include <Framework/Tools/DrawTools/Intersections/IntersectionGripGizmoBase.h>

#include <Oriv_UiComponents/MiniToolBarEdit.h>

#include <QCoreApplication>
#include <QPointer>

namespace kvon {

class EditTool;
class MiniToolBarEdit;

class IntersectionRadiusGrip : public IntersectionGripGizmoBase {
    Q_DECLARE_TR_FUNCTIONS(IntersectionRadiusGrip)

public:
    IntersectionRadiusGrip(EditTool* tool, const LocalCS* localCS, const IntersectionGizmoInfo& info);
    ~IntersectionRadiusGrip() override;

    bool getDbPoint(Vec3d& point) const override;
    bool setDbPoint(const Vec3d& point) override;
    bool validateDbPoint(const Vec3d& point) const override;
    void UpdatePreviewGeometry(ModelCore::IIntersectionModel& model) const override;
    bool UpdatePreviewParams(ModelCore::IIntersectionModel& model) const override;
    bool SubEndFeatureUpdate() override;
    QString GitMessage() const override;

    double radius() const { return m_info.radius; }
    MiniToolBarEdit* valueEdit() const { return m_valueEdit; }

protected:
    bool SetupToolBar() override;
    void UpdateToolBarImpl() override;
    bool UpdateValues() override;

private:
    void InitInfo();

    QPointer<MiniToolBarEdit> m_valueEdit;
    bool m_hasArc = false;
    Vec3d m_arcPoint;
    Vec3d m_arcCenter;
    Vec3d m_dragPoint;
};

} // namespace kvon
