#include "RoundaboutGripGizmoBase.h"

#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/PolylineGizmo.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutEditGizmo.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutGripGlyphBox.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutGripGlyphCone.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutGripGlyphCylinder.h>

#include <Oriv_Flarex/Label2D.h>
#include <Oriv_ModelCore/IRoundaboutModel.h>
#include <Styles/LinearFeatureStyle.h>

#include <cmath>

namespace kvon {

namespace {

short rggClassNumber(const RoundaboutGizmoInfo& info)
{
    const auto model = info.owner ? info.owner->roundaboutModel() : nullptr;
    return model ? model->id().classID : ClassFeatureID().classID;
}

Vec3f rggRadial(const RoundaboutGizmoInfo& info, const Vec3d& centre, float scale)
{
    const double dx = info.position.x - centre.x;
    const double dy = info.position.y - centre.y;
    const double n = std::hypot(dx, dy);
    if (n <= 0.0)
        return Vec3f(0.0f, 0.0f, 0.0f);
    return Vec3f(float(scale * dx / n), float(scale * dy / n), 0.0f);
}

MarkupStyle rggPreviewStyle(bool elevationStyle, const Color& colour)
{
    MarkupStyle style(L"", L"", L"", 1.0, 1.0, 1.0, 0.0, GeometryBuffer::CornerCurveType(0), colour, 0.5, false,
                      false, false, 0.0, 0.0, 0.0, false);
    if (elevationStyle) {
        style.drawControlPolyline = false;
        style.auxiliaryFlag = true;
    }
    return style;
}

} // namespace

RoundaboutGripGizmoBase::RoundaboutGripGizmoBase(DrawToolBase* tool, const LocalCS* localCS,
                                                 const RoundaboutGizmoInfo& info, bool elevationStyle)
    // The arm roads are no road models: glyphs are oriented by their own axis.
    : CFGripGizmoBase(tool, localCS, rggClassNumber(info), nullptr, nullptr), m_info(info),
      m_elevationStyle(elevationStyle)
{
    const auto model = roundaboutModel();
    ModelCore::IRoundaboutModel::Roundel* roundel = model ? model->roundel() : nullptr;
    if (!roundel)
        return;
    const Vec3d centre = modelToLocal(roundel->centre());
    const float g = CFGripGlyph::kDefaultSize;
    const std::array<float, 4> magenta{0.65f, 0.0f, 0.65f, 1.0f};
    const std::array<float, 4> teal = CFGripGlyph::defaultColour();
    switch (m_info.type) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
        setGlyph(std::make_shared<RoundaboutGripGlyphCone>(Vec3f(0.0f, 0.0f, 0.0f), rggRadial(m_info, centre, 0.75f),
                                                           0.4875f));
        break;
    case 5:
        setGlyph(std::make_shared<RoundaboutGripGlyphBox>(true, 2, g, magenta));
        break;
    case 6:
        setGlyph(std::make_shared<RoundaboutGripGlyphBox>(true, 2, g, teal));
        break;
    case 7:
        setGlyph(std::make_shared<RoundaboutGripGlyphCylinder>(true, 1, g, 0.3f * g, magenta));
        break;
    case 8:
        setGlyph(std::make_shared<RoundaboutGripGlyphCylinder>(true, 2, g, 0.3f * g, magenta,
                                                               rggRadial(m_info, centre, 1.0f)));
        break;
    case 9: {
        // Across the arm road, as a road grip would lie.
        Vec3f along(0.0f, 0.0f, 0.0f);
        ModelCore::IRoundaboutModel::Arms* arms = model->arms();
        const auto road = arms ? arms->armRoad(m_info.armIndex) : nullptr;
        if (const auto line = road ? road->horizontalAlignment() : nullptr) {
            const Vec3d d = line->direction();
            along = Vec3f(float(d.x), float(d.y), 0.0f);
        }
        setGlyph(std::make_shared<RoundaboutGripGlyphCylinder>(true, 2, g, 0.3f * g, magenta, along));
        break;
    }
    default:
        break;
    }
}

RoundaboutGripGizmoBase::~RoundaboutGripGizmoBase()
{
    ClearPreviewGizmo();
    dropLabels();
}

std::shared_ptr<ModelCore::IRoundaboutModel> RoundaboutGripGizmoBase::roundaboutModel() const
{
    return m_info.owner ? m_info.owner->roundaboutModel() : nullptr;
}

bool RoundaboutGripGizmoBase::OnMouseButtonDown(const MouseEvent& event)
{
    CFGripGizmoBase::OnMouseButtonDown(event);
    dropLabels();
    const auto model = roundaboutModel();
    if (ModelCore::IRoundaboutModel::PreviewSession* session = model ? model->previewSession() : nullptr) {
        if (session->isOpen())
            session->rollback();
        session->begin();
    }
    return true;
}

bool RoundaboutGripGizmoBase::OnMousePosition(const MouseEvent& event)
{
    const bool moved = CFGripGizmoBase::OnMousePosition(event);
    showHoverLabel();
    return moved;
}

bool RoundaboutGripGizmoBase::OnMouseButtonUp(const MouseEvent& event)
{
    dropLabels();
    return CFGripGizmoBase::OnMouseButtonUp(event);
}

bool RoundaboutGripGizmoBase::KeyTest(int key)
{
    return previewKeyTest(key, [this] { ClearPreviewGizmo(); });
}

void RoundaboutGripGizmoBase::Hide()
{
    Gizmo3D::Hide();
    dropLabels();
}

bool RoundaboutGripGizmoBase::SetPoint(const Vec3d& point)
{
    const Vec3d db = localToModel(point);
    return validateDbPoint(db) && setDbPoint(db);
}

bool RoundaboutGripGizmoBase::EndFeatureUpdate()
{
    const bool stored = SubEndFeatureUpdate();
    const auto model = roundaboutModel();
    ModelCore::IRoundaboutModel::PreviewSession* session = model ? model->previewSession() : nullptr;
    if (stored) {
        if (session && session->isOpen())
            session->commit();
        return true;
    }
    if (session && session->isOpen())
        session->rollback();
    ClearPreviewGizmo();
    UpdateFailedCallback();
    return false;
}

void RoundaboutGripGizmoBase::ShowPreview()
{
    m_previewGeometry.reset();
    if (m_auxiliaryPolyline)
        m_auxiliaryPolyline->Hide();
    m_auxiliaryPolyline.reset();
    if (m_info.previewOutline) {
        InitializePreviewGizmo();
        if (m_previewPolyline) {
            auto local = std::make_shared<GeometryBuffer>(*m_info.previewOutline);
            for (std::size_t i = 0; i < local->point_count(); ++i)
                local->SetPoint(i, modelToLocal(local->GetPoint(i)));
            m_previewGeometry = local;
            const MarkupStyle style = rggPreviewStyle(m_elevationStyle, Color(0, 0, 0, 0));
            m_previewPolyline->UpdateGeom(m_previewGeometry.get(), &style);
            showDragLabel();
        }
    }
    if (m_info.auxiliaryPreview && drawTool()) {
        m_auxiliaryPolyline = std::make_shared<PolylineGizmo>(canvas(), localCS(), drawTool()->Gen());
        m_auxiliaryPolyline->Show();
        m_auxiliaryGeometry = std::make_shared<GeometryBuffer>(*m_info.auxiliaryPreview);
        MarkupStyle style = rggPreviewStyle(false, Color(0, 0, 0, 255));
        style.auxiliaryFlag = true;
        m_auxiliaryPolyline->UpdateGeom(m_auxiliaryGeometry.get(), &style);
    }
}

void RoundaboutGripGizmoBase::InitializePreviewGizmo()
{
    if (m_previewPolyline || !drawTool())
        return;
    m_previewPolyline = std::make_shared<PolylineGizmo>(canvas(), localCS(), drawTool()->Gen());
    m_previewPolyline->Show();
}

void RoundaboutGripGizmoBase::ClearPreviewGizmo()
{
    if (m_previewPolyline)
        m_previewPolyline->Hide();
    if (m_auxiliaryPolyline)
        m_auxiliaryPolyline->Hide();
    m_previewPolyline.reset();
    m_auxiliaryPolyline.reset();
    m_previewGeometry.reset();
}

bool RoundaboutGripGizmoBase::getDbPoint(Vec3d&) const
{
    return false;
}

bool RoundaboutGripGizmoBase::setDbPoint(const Vec3d&)
{
    return false;
}

bool RoundaboutGripGizmoBase::validateDbPoint(const Vec3d&) const
{
    return true;
}

void RoundaboutGripGizmoBase::UpdatePreviewGeometry(const std::shared_ptr<GeometryBuffer>&)
{
}

void RoundaboutGripGizmoBase::setPreviewParameter()
{
}

bool RoundaboutGripGizmoBase::UpdateRoundelPreviewParams()
{
    return true;
}

bool RoundaboutGripGizmoBase::UpdatePreviewParams()
{
    return true;
}

bool RoundaboutGripGizmoBase::SubEndFeatureUpdate()
{
    return true;
}

void RoundaboutGripGizmoBase::UpdateFailedCallback()
{
}

QString RoundaboutGripGizmoBase::labelTextForHoverOver() const
{
    return QString();
}

QString RoundaboutGripGizmoBase::labelTextForDrag() const
{
    return QString();
}

Vec3d RoundaboutGripGizmoBase::localToScreen(const Vec3d& point) const
{
    return local2Screen(Vec3f(float(point.x), float(point.y), float(point.z)));
}

void RoundaboutGripGizmoBase::showLabel(QPointer<Label2D>& label, const QString& text, bool visible)
{
    KvonView* view = drawTool() ? drawTool()->View() : nullptr;
    if (!drawTool() || !drawTool()->ShowLabels() || !view)
        return;
    if (!label) {
        label = new Label2D(view, QString(), 14.5f, 0, 0, false);
        label->setAlignment(1, 2);
    }
    label->setText(text, 14.5f);
    const Vec3d screen = localToScreen(m_info.labelAnchor);
    label->setPosition(int(float(screen.x) + 10.0f), int(float(screen.y)));
    label->setVisible(visible);
}

void RoundaboutGripGizmoBase::showHoverLabel()
{
    const QString text = labelTextForHoverOver();
    if (!text.isEmpty())
        showLabel(m_hoverLabel, text, m_hoverLabelVisible);
}

void RoundaboutGripGizmoBase::showDragLabel()
{
    const QString text = labelTextForDrag();
    if (!text.isEmpty())
        showLabel(m_dragLabel, text, pressed());
}

void RoundaboutGripGizmoBase::dropLabels()
{
    delete m_hoverLabel.data();
    delete m_dragLabel.data();
}

void RoundaboutGripGizmoBase::setHoverLabelVisible(bool visible)
{
    m_hoverLabelVisible = visible;
    if (visible) {
        m_info.labelAnchor = m_info.position;
    } else {
        delete m_hoverLabel.data();
    }
}

} // namespace kvon
