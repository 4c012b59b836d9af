#include "RoundaboutRoundelGripGizmo.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/Dimension/DimensionGizmo.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutEditGizmo.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutModelUtil.h>

#include <Oriv_Flarex/Label2D.h>
#include <Oriv_Visualization/ICanvas.h>
#include <Oriv_ModelCore/IRoundaboutArmManip.h>
#include <Oriv_ModelCore/IRoundaboutRoundelManip.h>

#include <QCoreApplication>

#include <cmath>

namespace kvon {

RoundaboutRoundelGripGizmo::RoundaboutRoundelGripGizmo(DrawToolBase* tool, const LocalCS* localCS,
                                                       const RoundaboutGizmoInfo& info, bool elevationStyle)
    : RoundaboutGripGizmoBase(tool, localCS, info, elevationStyle), m_roundelReader(nullptr),
      m_initialPosition(info.position)
{
    KvonApplication* app = KvonApplication::Instance();
    if (KvonView* view = app ? app->ActiveDocumentView() : nullptr) {
        m_restrictionLabel = new Label2D(view, QString(), 14.5f, 0, 0, false);
        m_restrictionLabel->setPixmap(QPixmap(QStringLiteral(":/Icons/Common/warning_16.png")));
        m_restrictionLabel->hide();
    }
    const auto model = roundaboutModel();
    m_roundelReader = model ? model->roundel() : nullptr;
    buildShape();
}

RoundaboutRoundelGripGizmo::~RoundaboutRoundelGripGizmo()
{
    delete m_restrictionLabel.data();
    if (m_dimension)
        m_dimension->Hide();
}

EditTool* RoundaboutRoundelGripGizmo::editTool() const
{
    return dynamic_cast<EditTool*>(drawTool());
}

Vec3d RoundaboutRoundelGripGizmo::projectOnRadialLine(const Vec3d& local) const
{
    const Vec3d& p = m_info.position;
    const Vec3d& c = m_info.roundelCentre;
    const double dx = c.x - p.x, dy = c.y - p.y;
    const double n2 = dx * dx + dy * dy;
    if (n2 <= 0.0)
        return Vec3d(p.x, p.y, 0.0);
    const double t = ((local.x - p.x) * dx + (local.y - p.y) * dy) / n2;
    return Vec3d(p.x + t * dx, p.y + t * dy, 0.0);
}

double RoundaboutRoundelGripGizmo::radiusTo(const ModelCore::IRoundaboutRoundelManip& manip, const Vec3d& model) const
{
    const Vec3d c = modelToLocal(manip.centre());
    const Vec3d p = modelToLocal(model);
    return std::hypot(p.x - c.x, p.y - c.y);
}

Vec3d RoundaboutRoundelGripGizmo::towardsCentre() const
{
    const Vec3d& p = m_info.position;
    const Vec3d& c = m_info.roundelCentre;
    const double n = std::hypot(c.x - p.x, c.y - p.y);
    return n > 0.0 ? Vec3d((c.x - p.x) / n, (c.y - p.y) / n, 0.0) : Vec3d(0.0, 0.0, 0.0);
}

void RoundaboutRoundelGripGizmo::placeAt(const Vec3d& model)
{
    m_info.position = modelToLocal(model);
    buildShape();
}

double RoundaboutRoundelGripGizmo::pointerElevation(const Vec3d& local) const
{
    EditTool* tool = editTool();
    if (!tool)
        return local.z;
    return tool->ComputeVertexElevation(Vec3f(float(local.x), float(local.y), float(local.z)), int(pressX()),
                                        int(m_mouseY), nullptr);
}

void RoundaboutRoundelGripGizmo::makeDimension(std::shared_ptr<DimensionGizmo> dimension,
                                               std::function<bool(double)> typed)
{
    m_dimension = std::move(dimension);
    KvonApplication* app = KvonApplication::Instance();
    m_dimension->setOwner(app ? app->ActiveDocumentView() : nullptr);
    m_dimension->setFuncToUpdateFeature(std::move(typed));
    setPreviewParameter();
    refreshDimension();
}

bool RoundaboutRoundelGripGizmo::commitTyped(bool differs)
{
    const auto model = roundaboutModel();
    ModelCore::IRoundaboutModel::PreviewSession* session = model ? model->previewSession() : nullptr;
    if (!session)
        return false;
    if (session->isOpen())
        session->rollback();
    session->begin();
    if (!differs) {
        session->rollback();
        return false;
    }
    return EndFeatureUpdate();
}

bool RoundaboutRoundelGripGizmo::OnMouseButtonDown(const MouseEvent& event)
{
    if (!RoundaboutGripGizmoBase::OnMouseButtonDown(event))
        return false;
    if (pressed()) {
        previewRoundelChange(RoundelFunction());
        ShowPreview();
    }
    return true;
}

bool RoundaboutRoundelGripGizmo::OnMousePosition(const MouseEvent& event)
{
    m_mouseX = event.x;
    m_mouseY = event.y;
    const bool moved = RoundaboutGripGizmoBase::OnMousePosition(event);
    if (moved && pressed()) {
        refreshDimension();
        ShowPreview();
    }
    return moved;
}

bool RoundaboutRoundelGripGizmo::OnMouseButtonUp(const MouseEvent& event)
{
    if (pressed())
        ClearPreviewGizmo();
    if (m_restrictionLabel)
        m_restrictionLabel->hide();
    return RoundaboutGripGizmoBase::OnMouseButtonUp(event);
}

bool RoundaboutRoundelGripGizmo::onGizmoUpdate(float mouseX, float mouseY, double time)
{
    if (m_dimension)
        m_dimension->onGizmoUpdate(mouseX, mouseY, time);
    return CFGripGizmoBase::onGizmoUpdate(mouseX, mouseY, time);
}

bool RoundaboutRoundelGripGizmo::GetPoint(Vec3d& point) const
{
    Vec3d db;
    getDbPoint(db);
    point = modelToLocal(db);
    return true;
}

bool RoundaboutRoundelGripGizmo::getDbPoint(Vec3d& point) const
{
    point = localToModel(m_info.position);
    return true;
}

bool RoundaboutRoundelGripGizmo::setDbPoint(const Vec3d& point)
{
    const Vec3d local = modelToLocal(point);
    const Vec3d saved = m_info.position;
    Vec3d projected(0.0, 0.0, 0.0);
    getProjectedPointOnGripPath(local, projected);
    const Vec3d target = localToModel(projected);
    const bool ok = previewRoundelChange(
        [this, target](ModelCore::IRoundaboutRoundelManip* m) { return UpdateRoundelParamsWhenDragging(m, target); });
    if (ok) {
        m_info.position = projected;
        adjustElevation(m_info.position);
        if (m_restrictionLabel)
            m_restrictionLabel->hide();
        return true;
    }
    m_info.position = saved;
    if (m_restrictionLabel) {
        // At the kept point as it stands on the ground.
        Vec3d screen = localToScreen(saved);
        if (ICanvas* c = canvas(); c && drawTool()) {
            Vec3d world = drawTool()->localEdit2World_D(saved);
            c->findElevationECEF(world);
            screen = c->world2Screen(world);
        }
        m_restrictionLabel->setPosition(int(screen.x), int(screen.y));
        m_restrictionLabel->setText(QCoreApplication::translate("RoundaboutRoundelGripGizmo",
                                                                "Restricted: Causes Invalid Roundabout Geometry - "
                                                                "Insufficient Space for Arm Lengths, or Arm Radii"),
                                    14.5f);
        m_restrictionLabel->show();
    }
    return false;
}

bool RoundaboutRoundelGripGizmo::previewRoundelChange(const RoundelFunction& function)
{
    const auto model = roundaboutModel();
    ModelCore::IRoundaboutRoundelManip* roundelManip = model ? model->roundelManip() : nullptr;
    ModelCore::IRoundaboutArmManip* armManip = model ? model->armManip() : nullptr;
    if (!roundelManip || !armManip)
        return false;
    if (function && !function(roundelManip))
        return false;
    m_info.labelAnchor = m_info.position;
    m_info.previewOutline.reset();
    setPreviewParameter();
    auto lines = std::make_shared<GeometryBuffer>();
    lines->SetGeometryType(GeometryBuffer::GT_LineString);
    ModelCore::RoundaboutRoundelGeometries roundel;
    if (!roundelManip->previewGeometries(roundel))
        return false;
    const double average = RoundaboutModelUtil::CalcRoundelAverageElevation(roundel);
    for (const auto& buffer : {roundel.r3, roundel.r2, roundel.r1})
        RoundaboutEditGizmo::appendContour(*lines, buffer);
    for (int i = 0; i < armManip->count(); ++i) {
        auto arm = std::make_shared<ModelCore::RoundaboutArmGeometries>();
        if (!armManip->previewArmGeometries(i, *arm))
            return false;
        RoundaboutModelUtil::AdjustArmGeometriesElevation(arm, average);
        for (const auto& buffer : {arm->a1, arm->a2, arm->a3, arm->a4})
            RoundaboutEditGizmo::appendContour(*lines, buffer);
    }
    UpdatePreviewGeometry(lines);
    UpdateDimensionGeometry();
    return bool(m_info.previewOutline);
}

void RoundaboutRoundelGripGizmo::ShowPreview(const RoundelFunction& function)
{
    previewRoundelChange(function);
    ShowPreview();
}

bool RoundaboutRoundelGripGizmo::refreshDimension()
{
    if (!m_dimension)
        return false;
    if (UpdateDimensionGeometry())
        m_dimension->Show();
    else
        m_dimension->Hide();
    return m_dimension->update(GeometryBuffer(m_info.dimensionGeometry), m_info.dimensionValue);
}

bool RoundaboutRoundelGripGizmo::validateDbPoint(const Vec3d& point) const
{
    if (!m_roundelReader)
        return false;
    const Vec3d c = modelToLocal(m_roundelReader->centre());
    Vec3d p(0.0, 0.0, 0.0);
    getProjectedPointOnGripPath(modelToLocal(point), p);
    const double d = std::hypot(p.x - c.x, p.y - c.y);
    return m_info.minValue <= d && d <= m_info.maxValue && (m_initialPosition.x - c.x) * (p.x - c.x) >= 0.0
           && (m_initialPosition.y - c.y) * (p.y - c.y) >= 0.0;
}

void RoundaboutRoundelGripGizmo::UpdatePreviewGeometry(const std::shared_ptr<GeometryBuffer>& geometry)
{
    m_info.previewOutline = geometry;
}

bool RoundaboutRoundelGripGizmo::UpdatePoint()
{
    return true;
}

void RoundaboutRoundelGripGizmo::setGripShapeVisible(bool visible)
{
    setShapeVisible(shapeId(), visible);
}

bool RoundaboutRoundelGripGizmo::UpdateRoundelParamsWhenDragging(ModelCore::IRoundaboutRoundelManip*, const Vec3d&)
{
    return true;
}

void RoundaboutRoundelGripGizmo::adjustElevation(Vec3d&) const
{
}

bool RoundaboutRoundelGripGizmo::getProjectedPointOnGripPath(const Vec3d& local, Vec3d& projected) const
{
    projected = local;
    return true;
}

bool RoundaboutRoundelGripGizmo::UpdateDimensionGeometry()
{
    return true;
}

} // namespace kvon
