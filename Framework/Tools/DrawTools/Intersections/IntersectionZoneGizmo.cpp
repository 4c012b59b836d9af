#include "IntersectionZoneGizmo.h"

#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/GizmoDomChildren.h>
#include <Framework/Tools/DrawTools/JunctionZoneKeys.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionEditGizmo.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionGripGizmos.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionHighlightGizmo.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionRadiusGrip.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionAddCenterTurnLaneGrip.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionAddWideningGrip.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionCenterTurnTransitionEndGrip.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionCenterTurnTransitionStartGrip.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionCenterTurnWideningLanesGrip.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionTransitionEndGrip.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionTransitionStartGrip.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionWideningLanesGrip.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionYieldLineGizmo.h>
#include <Framework/Tools/DrawTools/PlaygroundGenerator.h>

#include <Framework/KvonView.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Flarex/Label2D.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/IIntersectionModel.h>
#include <Oriv_ModelCore/IIntersectionRegionManip.h>
#include <Oriv_Visualization/GizmoManager.h>

#include <cmath>

namespace kvon {

IntersectionZoneGizmo::IntersectionZoneGizmo(EditTool* tool, const LocalCS* localCS, const IntersectionZoneInfo& info)
    : Gizmo3D(tool ? tool->canvas() : nullptr, localCS, Vec3f(0.0f, 0.0f, 0.0f), true, 0), m_editTool(tool),
      m_zoneInfo(info), m_grips(std::make_shared<IntersectionGripGizmos>(tool, localCS)),
      m_outlineStyle(IntersectionEditGizmo::JunctionOutlineStyle()),
      m_highlight(std::make_shared<IntersectionHighlightGizmo>(canvas(), localCS))
{
}

IntersectionZoneGizmo::~IntersectionZoneGizmo()
{
    delete m_warningLabel.data();
    if (m_selectedGrip)
        m_selectedGrip->SetSelected(false);
    m_grips->setVisible(false);
    if (m_highlight)
        m_highlight->Hide();
}

EditGizmoBase* IntersectionZoneGizmo::ownerGizmo() const
{
    return m_zoneInfo.owner;
}

void IntersectionZoneGizmo::drawOutline(const GeometryBuffer& outline)
{
    EditGizmoBase* owner = ownerGizmo();
    PlaygroundGenerator* generator = m_editTool ? m_editTool->Gen() : nullptr;
    if (!owner || !generator)
        return;
    const float width = m_zoneInfo.owner->ComputeScreenScale() * 1.5f;
    m_outlineShape = owner->addShape(generator->stylizePolygonMarkup(outline, m_outlineStyle, width), 1, std::string());
}

void IntersectionZoneGizmo::setDisplayState(int state)
{
    m_displayState = state;
    EditGizmoBase* owner = ownerGizmo();
    const auto removeOutline = [this, owner] {
        if (owner && owner->shapeValid(m_outlineShape))
            owner->removeShape(m_outlineShape);
        m_outlineShape = -1;
    };
    const std::shared_ptr<GeometryBuffer> outline = m_zoneInfo.outline();
    if (!m_zoneInfo.showOutline || state == ZoneDisplay_Normal) {
        removeOutline();
    } else if (outline) {
        removeOutline();
        drawOutline(*outline);
    }
    updateHighlight();
    m_grips->setVisible(state == ZoneDisplay_Active);
}

void IntersectionZoneGizmo::updateHighlight()
{
    if (!m_highlight)
        return;
    int key = m_displayState == ZoneDisplay_Active ? 2 : m_displayState == ZoneDisplay_Highlighted ? 1 : 0;
    if (!m_warning.empty())
        key += 16;
    IntersectionZoneInfo::Rgba colour{};
    if (!m_zoneInfo.colorFor(key, colour)) {
        m_highlight->Hide();
        return;
    }
    if (const std::shared_ptr<GeometryBuffer> outline = m_zoneInfo.outline()) {
        m_highlight->setGeometry(*outline, colour);
        m_highlight->Show();
    }
}

void IntersectionZoneGizmo::createGrips(EditGizmoBase* owner)
{
    if (m_gripsCreated)
        return;
    m_grips->setParentGizmo(owner);
    const auto model = m_zoneInfo.intersectionModel();
    ModelCore::IIntersectionRegionManip* manip = model ? model->regionManip() : nullptr;
    ModelCore::IIntersectionModel::GeometryQueries* queries = model ? model->geometryQueries() : nullptr;
    if (!manip || !queries)
        return;
    const int region = m_zoneInfo.regionIndex;
    double radius = -1.0;
    if (region >= 0) {
        const auto r = manip->region(region);
        if (!r || !r->hasRadius)
            return;
        radius = r->radius;
    }
    IntersectionGizmoInfo base;
    base.owner = m_zoneInfo.owner;
    base.regionIndex = region;
    base.rightSideDriving = true;
    if (Database* db = ModelCore::CacheManager::DatabaseFromContext(model->context())) {
        const ModelSettings* settings = db->GetModelSettings();
        base.rightSideDriving = settings ? settings->getRightSideDriving() : true;
    }
    const LocalCS* cs = localCS();
    const auto side = [&](int type, bool incoming) {
        IntersectionGizmoInfo info = base;
        info.type = type;
        info.isIncoming = incoming;
        info.armFeatureId = manip->armFeatureId(region, incoming);
        info.armDirectionFlag = manip->armDirectionFlag(region, incoming);
        return info;
    };
    const auto add = [this](std::shared_ptr<IntersectionGripGizmoBase> grip) { m_grips->add(std::move(grip), nullptr); };
    switch (m_zoneInfo.zoneType) {
    case IntersectionZone_Region: {
        IntersectionGizmoInfo info = base;
        info.type = 1;
        info.radius = radius;
        double maxRadius = radius;
        info.maxRadius = manip->maxRadius(region, maxRadius) ? maxRadius : radius;
        add(std::make_shared<IntersectionRadiusGrip>(m_editTool, cs, info));
        for (const bool incoming : {true, false})
            if (queries->allowsWidening(region, incoming))
                add(std::make_shared<IntersectionAddWideningGrip>(m_editTool, cs, side(2, incoming)));
        break;
    }
    case IntersectionZone_IncomingWidening:
    case IntersectionZone_OutgoingWidening: {
        const bool incoming = m_zoneInfo.zoneType == IntersectionZone_IncomingWidening;
        if (manip->hasWidening(region, incoming)) {
            add(std::make_shared<IntersectionTransitionStartGrip>(m_editTool, cs, side(3, incoming)));
            add(std::make_shared<IntersectionTransitionEndGrip>(m_editTool, cs, side(4, incoming)));
            add(std::make_shared<IntersectionWideningLanesGrip>(m_editTool, cs, side(5, incoming)));
        }
        break;
    }
    case IntersectionZone_IncomingLaneGroup:
    case IntersectionZone_OutgoingLaneGroup:
        if (m_zoneInfo.outline())
            add(std::make_shared<IntersectionYieldLineGizmo>(
                m_editTool, cs, side(6, m_zoneInfo.zoneType == IntersectionZone_IncomingLaneGroup)));
        break;
    case IntersectionZone_IncomingCenterTurnLane:
    case IntersectionZone_OutgoingCenterTurnLane: {
        const bool incoming = m_zoneInfo.zoneType == IntersectionZone_IncomingCenterTurnLane;
        ModelCore::IIntersectionModel::ArmReader* arms = model->armReader();
        ModelCore::JunctionArmID arm;
        bool flag = false;
        if (!arms || !arms->armOf(region, incoming, arm, flag))
            break;
        if (arms->hasCenterTurnLane(arm)) {
            add(std::make_shared<IntersectionCenterTurnTransitionStartGrip>(m_editTool, cs, side(8, incoming)));
            add(std::make_shared<IntersectionCenterTurnTransitionEndGrip>(m_editTool, cs, side(9, incoming)));
            add(std::make_shared<IntersectionCenterTurnWideningLanesGrip>(m_editTool, cs, side(10, incoming)));
        } else if (arms->canAddCenterTurnLane(arm)) {
            add(std::make_shared<IntersectionAddCenterTurnLaneGrip>(m_editTool, cs, side(7, incoming)));
        }
        break;
    }
    default:
        break;
    }
    m_gripsCreated = true;
}

std::shared_ptr<IntersectionGripGizmoBase> IntersectionZoneGizmo::findGripOfType(int type, int regionIndex,
                                                                                 bool incoming) const
{
    return m_grips->findGrip(type, regionIndex, incoming);
}

std::shared_ptr<IntersectionGripGizmoBase> IntersectionZoneGizmo::gripForObject(const ObjectInfo& object) const
{
    return std::dynamic_pointer_cast<IntersectionGripGizmoBase>(m_grips->findHitGrip(object));
}

std::shared_ptr<IntersectionGripGizmoBase> IntersectionZoneGizmo::gripUnderMouse(const MouseEvent& event,
                                                                                 ObjectInfo* hit) const
{
    // The grips hang under the owner, so the owner's shapes are the ones hit.
    EditGizmoBase* owner = ownerGizmo();
    ObjectInfo object;
    if (!owner || !owner->hitTest(Vec2f(event.x, event.y), -1, object))
        return nullptr;
    if (hit)
        *hit = object;
    return gripForObject(object);
}

void IntersectionZoneGizmo::setWarning(const ModelCore::IntersectionWarning& warning)
{
    m_warning = warning;
    updateHighlight();
}

void IntersectionZoneGizmo::showWarningLabel(const MouseEvent& event)
{
    if (m_warning.empty())
        return;
    KvonView* view = m_editTool ? m_editTool->View() : nullptr;
    if (!view)
        return;
    // Made on first use: most zones never carry a warning.
    if (!m_warningLabel) {
        m_warningLabel = new Label2D(view, QString(), 14.5f, 0, 0, false);
        m_warningLabel->setAlignment(0, 2);
    }
    const QByteArray message = QString::fromStdWString(m_warning.message).toUtf8();
    m_warningLabel->setText(QCoreApplication::translate("Intersection", message.constData()), 14.5f);
    m_warningLabel->setPosition(int(event.x), int(event.y));
    m_warningLabel->setVisible(true);
}

void IntersectionZoneGizmo::hideWarningLabel()
{
    if (m_warningLabel)
        m_warningLabel->setVisible(false);
}

bool IntersectionZoneGizmo::IsMouseOver(const MouseEvent& event)
{
    if (gripUnderMouse(event, nullptr))
        return true;
    Vec3d world;
    if (!m_editTool || !m_editTool->HitTestTerrain(event.x, event.y, world))
        return false;
    const Vec3d local = m_editTool->world2LocalEditCS_D(world);
    const std::shared_ptr<GeometryBuffer> outline = m_zoneInfo.outline();
    return outline && outline->PointInPolygon(local.x, local.y);
}

void IntersectionZoneGizmo::setSelectedGrip(std::shared_ptr<IntersectionGripGizmoBase> grip)
{
    if (grip == m_selectedGrip)
        return;
    if (m_selectedGrip)
        m_selectedGrip->SetSelected(false);
    m_selectedGrip = std::move(grip);
    if (m_selectedGrip)
        m_selectedGrip->SetSelected(true);
}

void IntersectionZoneGizmo::setHoveredGrip(std::shared_ptr<IntersectionGripGizmoBase> grip, float x, float y)
{
    if (grip == m_hoveredGrip)
        return;
    hideWarningLabel();
    if (m_hoveredGrip)
        m_hoveredGrip->showHoverLabel(false, 0.0f, 0.0f);
    m_hoveredGrip = std::move(grip);
    if (m_hoveredGrip)
        m_hoveredGrip->showHoverLabel(true, x, y);
}

bool IntersectionZoneGizmo::OnMouseButtonDown(const MouseEvent& event)
{
    setHoveredGrip(nullptr, 0.0f, 0.0f);
    ObjectInfo hit;
    const std::shared_ptr<IntersectionGripGizmoBase> grip = gripUnderMouse(event, &hit);
    if (hit.classID() == GizmoClassID)
        setSelectedGrip(nullptr);
    if (grip && grip->OnMouseButtonDown(event)) {
        setSelectedGrip(grip);
        return true;
    }
    setSelectedGrip(nullptr);
    return false;
}

bool IntersectionZoneGizmo::OnMousePosition(const MouseEvent& event)
{
    if (!m_selectedGrip)
        setHoveredGrip(gripUnderMouse(event, nullptr), event.x, event.y);
    return m_selectedGrip && m_selectedGrip->OnMousePosition(event);
}

bool IntersectionZoneGizmo::OnMouseButtonUp(const MouseEvent& event)
{
    return m_selectedGrip && m_selectedGrip->OnMouseButtonUp(event);
}

bool IntersectionZoneGizmo::KeyTest(int key)
{
    return JunctionZoneKeyTest(key, m_selectedGrip.get(), [this] { setSelectedGrip(nullptr); });
}

bool IntersectionZoneGizmo::onGizmoUpdate(float mouseX, float mouseY, double time)
{
    m_grips->updateParentScaling(mouseX, mouseY, time);
    IntersectionEditGizmo* owner = m_zoneInfo.owner;
    if (!owner)
        return true;
    const float width = owner->ComputeScreenScale() * 1.5f;
    const float previous = owner->prevScale();
    if (std::abs(width - previous) > 0.05f * previous && owner->shapeValid(m_outlineShape)) {
        if (const std::shared_ptr<GeometryBuffer> outline = m_zoneInfo.outline()) {
            owner->removeShape(m_outlineShape);
            m_outlineShape = -1;
            drawOutline(*outline);
        }
    }
    return true;
}

Dom IntersectionZoneGizmo::GetDom(const GDCallback& callback, const std::string& name, bool) const
{
    if (!callback)
        return Dom();
    Vec3f position = Position();
    if (const std::shared_ptr<GeometryBuffer> outline = m_zoneInfo.outline()) {
        const BBox<3, double> box = outline->GetBBox3d();
        position = Vec3f(float((box.min.x + box.max.x) / 2.0), float((box.min.y + box.max.y) / 2.0),
                         float((box.min.z + box.max.z) / 2.0));
    }
    const int64_t id = SelectionID();
    const ObjectInfo self(GizmoClassID, id);
    Dom node = callback(position, name, "kvon::IntersectionZoneGizmo", &self);
    AppendGripDomChildren(node, ownerGizmo(), m_grips->items(), callback);
    return node;
}

} // namespace kvon
