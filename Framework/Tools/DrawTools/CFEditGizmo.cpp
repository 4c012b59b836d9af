#include "CFEditGizmo.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/CFGripGizmoBase.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/EditTool.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/ModelBoundary.h>
#include <Oriv_FeatureUpdater/UpdateManager.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IZoneEditor.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Visualization/GizmoManager.h>

#include <QCoreApplication>

#include <set>

namespace kvon {

namespace {

Database* cfEditDatabase(DrawToolBase* tool)
{
    KvonView* view = tool ? tool->View() : nullptr;
    return view ? view->Db() : nullptr;
}

} // namespace

CFEditGizmo::CFEditGizmo(DrawToolBase* tool, const LocalCS* localCS, const ObjectInfo& picked)
    : CFEditGizmoBase(tool, localCS), m_grips(tool)
{
    m_lastMouseDown.x = m_lastMouseDown.y = -1.0f;
    if (Database* db = cfEditDatabase(tool)) {
        ConstrainedDefinition definition(db);
        if (definition.isValid() && definition.queryID(picked.featureID())) {
            definition.endQuery();
            m_featureInfo = picked;
        }
    }
    if (AppLayer::InteractionContext* ic = context()) {
        using Source = AppLayer::InteractionContext::eSourceOfChange;
        m_connections += ic->DesignGeometryModified.connect([this](Source source, int kind, ClassFeatureID id, bool final) {
            if (id == m_featureInfo.classFeatureID() && int(source) == 2 && (kind & 2) && final)
                GeometryChanged();
        });
    }
}

CFEditGizmo::~CFEditGizmo()
{
    signals::disconnect_all(m_connections, true);
}

AppLayer::InteractionContext* CFEditGizmo::context() const
{
    KvonView* view = tool() ? tool()->View() : nullptr;
    KvonDocument* doc = view ? view->Document() : nullptr;
    return doc ? doc->GetInteractionContext() : nullptr;
}

std::shared_ptr<const ModelCore::IRoadModel> CFEditGizmo::constRoadModel() const
{
    return m_roadModelRef.lock();
}

std::shared_ptr<ModelCore::IRoadModel> CFEditGizmo::roadModel()
{
    return m_roadModelRef.lock();
}

bool CFEditGizmo::transitionEdited() const { return false; }
void CFEditGizmo::updateLabels() {}
void CFEditGizmo::updateOutlineScale() {}
void CFEditGizmo::setTransitionEdited(bool) {}
void CFEditGizmo::clearSelectedZone() {}
void CFEditGizmo::clearHoveredZone() {}
bool CFEditGizmo::ShowContextMenu(QMouseEvent*) { return false; }

unsigned CFEditGizmo::GetGripGizmosSize() const
{
    return unsigned(m_grips.items().size());
}

bool CFEditGizmo::GetGripPt(unsigned index, Vec3d& point) const
{
    return index < m_grips.items().size() && m_grips.items()[index]->GetPoint(point);
}

BBox<2, double> CFEditGizmo::roadBoundingBox() const
{
    const auto road = constRoadModel();
    return road ? road->extent() : BBox<2, double>();
}

BBox<2, double> CFEditGizmo::editedRegion() const
{
    BBox<2, double> region = roadBoundingBox();
    if (m_updateExtent.isValid())
        region.extend(m_updateExtent);
    return region;
}

void CFEditGizmo::dropActiveGrip()
{
    if (m_activeGrip)
        m_activeGrip->SetSelected(false);
    m_activeGrip.reset();
}

void CFEditGizmo::rebuild()
{
    dropActiveGrip();
    clearShapes();
    m_grips.clear();
    // Grips stay within the model's boundary; a model without one (an
    // empty box) leaves them unlimited.
    const BBox2d boundary = ModelBoundary::Extent(cfEditDatabase(tool()));
    buildGrips(boundary.isValid() ? &boundary : nullptr, 0);
}

bool CFEditGizmo::refresh()
{
    if (m_featureInfo.valid()) {
        AppLayer::InteractionContext* ic = context();
        m_roadModelRef = ic ? ic->activeRoadModel() : std::weak_ptr<ModelCore::IRoadModel>();
        const auto road = m_roadModelRef.lock();
        if (!road || !road->zoneEditor())
            return false;
        m_roadId = road->id();
    }
    rebuild();
    return true;
}

void CFEditGizmo::GeometryChanged()
{
    rebuild();
}

bool CFEditGizmo::cancelGripEdit()
{
    if (KvonView* view = tool() ? tool()->View() : nullptr)
        view->setCursor(Qt::ArrowCursor);
    const auto road = roadModel();
    AppLayer::InteractionContext* ic = context();
    if (road && ic)
        ic->activateRoadModel(cfEditDatabase(tool()), road->id(), true);
    return refresh();
}

bool CFEditGizmo::commitEdit(bool)
{
    return commitEditAs(QCoreApplication::translate("Undo", "Edit feature region"));
}

bool CFEditGizmo::commitEditAs(const QString& undoText)
{
    const auto road = roadModel();
    if (!road)
        return false;
    AppLayer::InteractionContext* ic = context();
    const int mode = ic ? int(ic->getEditMode()) : 0;
    const int rules = mode == 0 || mode == 1 ? 2 : 0;
    bool stored = false;
    std::set<short> changed;
    const auto update = [&] {
        const LogicLayer::UpdateManager::StartStateInfo start = LogicLayer::UpdateManager::StartUpdate(road);
        m_updateExtent = start.getBBoxBeforeUpdate();
        stored = LogicLayer::UpdateManager::CommitUpdates(road, rules, start, changed, nullptr);
    };
    KvonView* view = tool() ? tool()->View() : nullptr;
    if (KvonModel* model = view ? view->Model() : nullptr)
        model->updateWithProgress(update);
    else
        update();

    if (!stored) {
        // The loaded road holds what the file does not: read it anew.
        KVON_LOG(Log::Warning, "The zone edit of the road could not be stored");
        cancelGripEdit();
        return false;
    }
    BBox<2, double> region = editedRegion();
    if (!region.isValid())
        region = road->extent();
    if (auto* editTool = dynamic_cast<EditTool*>(tool())) {
        editTool->CommitAndRegen(undoText, changed, region);
        Analytics::Waypoint waypoint(L"Pravo.CFEditGizmoBaseUsed", L"Pravo.CFEditGizmoBaseUsed_State");
        Database* db = cfEditDatabase(tool());
        waypoint.addAttribute(L"Pravo.AssetType", db ? int(db->GetClassType(m_roadId.classID)) : 0);
        waypoint.addAttribute(L"Pravo.Operation", std::wstring(L"Edit"));
        Analytics::WaypointReached(waypoint);
    }
    if (ic) {
        ic->fireDesignRoadModified(road->id());
        ic->fireConstraintsModified(false, false);
    }
    return true;
}

bool CFEditGizmo::OnMouseButtonDown(const MouseEvent& event)
{
    if (event.button == Qt::RightButton)
        return false;
    ObjectInfo hit;
    if (!hitTest(Vec2f(event.x, event.y), -1, hit)) {
        m_lastMouseDown.x = m_lastMouseDown.y = -1.0f;
        return false;
    }
    m_lastMouseDown = event;
    const int modifiers = event.modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if ((modifiers & ~Qt::ControlModifier) != 0 || hit.classID() != GizmoClassID)
        return modifiers == Qt::ShiftModifier || modifiers == Qt::ControlModifier || modifiers == Qt::AltModifier;
    dropActiveGrip();
    m_activeGrip = m_grips.findHitGrip(hit);
    if (!m_activeGrip)
        return false;
    m_activeGrip->SetSelected(true);
    m_activeGrip->OnMouseButtonDown(event);
    return true;
}

bool CFEditGizmo::OnMousePosition(const MouseEvent& event)
{
    if (!m_activeGrip || !m_activeGrip->OnMousePosition(event))
        return false;
    onGizmoUpdate(event.x, event.y, 0.0);
    AppLayer::InteractionContext* ic = context();
    setTransitionEdited(ic && ic->getZoneSelectionIndex() != -1);
    return true;
}

bool CFEditGizmo::OnMouseButtonUp(const MouseEvent& event)
{
    if (!m_activeGrip || !m_activeGrip->OnMouseButtonUp(event))
        return false;
    if (transitionEdited())
        if (AppLayer::InteractionContext* ic = context())
            ic->setTransitionEdit(true);
    commitEdit(true);
    return true;
}

bool CFEditGizmo::KeyTest(int key)
{
    AppLayer::InteractionContext* ic = context();
    if (key == Qt::Key_Escape) {
        if (m_activeGrip) {
            dropActiveGrip();
            cancelGripEdit();
            return true;
        }
        if (ic && ic->getZoneSelectionIndex() >= 0) {
            clearHoveredZone();
            clearSelectedZone();
            setTransitionEdited(false);
            ic->setZoneSelectionIndex(-1);
            return true;
        }
        return false;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!m_activeGrip)
            return false;
        if (m_activeGrip->KeyTest(key)) {
            commitEdit(true);
        } else {
            dropActiveGrip();
            if (KvonView* view = tool() ? tool()->View() : nullptr)
                view->setCursor(Qt::ArrowCursor);
        }
        return true;
    }
    if (key == Qt::Key_Delete)
        return onDeleteKey();
    return false;
}

bool CFEditGizmo::onDeleteKey()
{
    AppLayer::InteractionContext* ic = context();
    return !(ic && ic->getZoneSelectionIndex() == -1);
}

bool CFEditGizmo::onGizmoUpdate(float mouseX, float mouseY, double time)
{
    if (IsDone())
        return true;
    m_grips.updateScaling(mouseX, mouseY, time, this);
    updateOutlineScale();
    updateLabels();
    return true;
}

bool CFEditGizmo::readyToDelete() const
{
    return IsDone();
}

Dom CFEditGizmo::GetDom(const GDCallback& callback, const std::string& name, bool flag) const
{
    Dom node = Gizmo3D::GetDom(callback, name, flag);
    if (m_grips.empty())
        return node;
    Dom& children = node["children"];
    children = Dom::Array();
    for (std::size_t i = 0; i < m_grips.items().size(); ++i)
        children.append(m_grips.items()[i]->GetDom(callback, "CFGrip_" + std::to_string(i), false));
    return node;
}

} // namespace kvon
