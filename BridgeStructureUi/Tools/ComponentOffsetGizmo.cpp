#include "ComponentOffsetGizmo.h"

#include "StructureUndoStep.h"

#include <BridgeStructure/editors/BridgeCompEditorController.h>
#include <Framework/KvonDocument.h>
#include <Framework/Tools/DrawTools/CFGripGlyph.h>
#include <Framework/Tools/DrawTools/EditTool.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/ObjectInfo.h>

#include <Oriv_Platform/Units/UnitTypes.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

const char* const kPartContext = "kvon::ComponentOffsetGizmo";

namespace mc = ModelCore;

} // namespace

ComponentOffsetGrip::ComponentOffsetGrip(DrawToolBase* tool, const LocalCS* localCS,
                                         std::shared_ptr<mc::IBridgeModel> bridge, double base, double offset)
    : CFGripGizmoBase(tool, localCS, short(ClassType_Pier), bridge ? bridge->hostRoadModel() : nullptr,
                      std::make_shared<CFGripGlyph>(false, 0, CFGripGlyph::kDefaultSize, CFGripGlyph::defaultColour())),
      m_bridge(std::move(bridge)),
      m_base(base),
      m_offset(offset)
{
    buildShape();
}

bool ComponentOffsetGrip::GetPoint(Vec3d& point) const
{
    Vec3d at;
    if (!m_bridge || !m_bridge->alignmentPoint(m_bridge->startStation() + m_base + m_offset, at))
        return false;
    point = toLocal(at);
    return true;
}

bool ComponentOffsetGrip::SetPoint(const Vec3d& point)
{
    double station = 0.0;
    if (!m_bridge || !m_bridge->stationAt(toModel(point), station) || !std::isfinite(station))
        return false;
    // The preview stays on the bridge; the rule is asked on release.
    m_offset = std::clamp(station - m_bridge->startStation(), 0.0, m_bridge->length()) - m_base;
    return true;
}

bool ComponentOffsetGrip::SetupToolBar()
{
    MiniToolBar* bar = miniToolBar();
    if (!bar)
        return false;
    bar->addLabel(QCoreApplication::translate(kPartContext, "Offset:"));
    m_offsetEdit = new MiniToolBarEdit(QStringLiteral("Offset"), UT_Length, true, false);
    bar->addEdit(m_offsetEdit);
    return true;
}

void ComponentOffsetGrip::UpdateToolBarImpl()
{
    if (m_offsetEdit)
        m_offsetEdit->setValue(m_offset);
}

bool ComponentOffsetGrip::UpdateValues()
{
    if (!m_offsetEdit || !m_typed)
        return false;
    const double typed = m_offsetEdit->getValue();
    if (std::isfinite(typed) && m_typed(typed))
        return true;
    // Refused: the bar shows the offset that stands.
    UpdateToolBarImpl();
    return false;
}

ComponentOffsetGizmo::ComponentOffsetGizmo(EditTool* tool, KvonDocument* document,
                                           std::unique_ptr<BridgeCompEditorController> editor,
                                           std::shared_ptr<mc::IBridgeModel> bridge, bool isPier)
    : Gizmo3D(tool->canvas(), tool->localEditCS(), Vec3f(0.0f, 0.0f, 0.0f)),
      m_tool(tool),
      m_document(document),
      m_editor(std::move(editor)),
      m_isPier(isPier),
      m_grips(tool)
{
    m_grip = std::make_shared<ComponentOffsetGrip>(tool, tool->localEditCS(), std::move(bridge), m_editor->offsetBase(),
                                                   m_editor->offset());
    m_grip->setTypedOffsetHandler([this](double typed) {
        m_savedOffset = m_grip->offset();
        m_grip->setOffset(typed);
        return commitMove();
    });
    if (m_grip->isShapeValid())
        m_grips.add(m_grip, this);
}

ComponentOffsetGizmo::~ComponentOffsetGizmo()
{
    deselect();
}

void ComponentOffsetGizmo::deselect()
{
    if (std::exchange(m_selected, false))
        m_grip->SetSelected(false);
}

bool ComponentOffsetGizmo::addTo(EditTool* tool, KvonDocument* document, const ClassFeatureID& part, ClassType type)
{
    // The request names the part's class type; its id's class is the table's.
    if (!tool || !document || (type != ClassType_Pier && type != ClassType_PierFoundation))
        return false;
    const int64_t context = document->sessionHandler();
    const auto feature = std::dynamic_pointer_cast<mc::IBridgeModelComponent>(
        mc::CacheManager::Instance()->getFeature(context, part));
    // A part just undone or laid out anew is no longer there.
    if (!feature)
        return false;
    auto editor = std::make_unique<BridgeCompEditorController>(context, part);
    const auto bridge = feature->bridgeModel();
    if (!editor->isSetUp() || !editor->offsetValidator() || !bridge) {
        KVON_LOG(Log::Warning, L"Bridge part " << part.featureID << L" has no grip: its bridge or road cannot be read");
        return false;
    }
    auto gizmo = std::make_unique<ComponentOffsetGizmo>(tool, document, std::move(editor), bridge,
                                                        type == ClassType_Pier);
    if (gizmo->m_grips.empty()) {
        KVON_LOG(Log::Warning, L"Bridge part " << part.featureID << L" has no grip: no point on its bridge");
        return false;
    }
    tool->AddGizmo(gizmo.release(), true);
    return true;
}

bool ComponentOffsetGizmo::OnMouseButtonDown(const MouseEvent& event)
{
    ObjectInfo picked;
    if (event.button != Qt::LeftButton || !hitTest(Vec2f(event.x, event.y), -1, picked)
        || m_grips.findHitGrip(picked) != m_grip) {
        deselect();
        return false;
    }
    m_dragging = true;
    m_savedOffset = m_grip->offset();
    m_selected = true;
    m_grip->SetSelected(true);
    return m_grip->OnMouseButtonDown(event);
}

bool ComponentOffsetGizmo::OnMousePosition(const MouseEvent& event)
{
    if (!m_dragging || !m_grip->OnMousePosition(event))
        return false;
    m_grips.updateScaling(event.x, event.y, 0.0, this);
    return true;
}

bool ComponentOffsetGizmo::OnMouseButtonUp(const MouseEvent& event)
{
    if (!std::exchange(m_dragging, false))
        return false;
    // A click keeps the grip selected, with its bar; a drag is saved.
    if (m_grip->OnMouseButtonUp(event)) {
        deselect();
        commitMove();
    }
    return true;
}

bool ComponentOffsetGizmo::KeyTest(int key)
{
    if (key == Qt::Key_Escape && m_dragging) {
        m_dragging = false;
        deselect();
        putBack();
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_selected && !m_dragging)
        return m_grip->KeyTest(key);
    return false;
}

bool ComponentOffsetGizmo::onGizmoUpdate(float mouseX, float mouseY, double time)
{
    if (!IsDone())
        m_grips.updateScaling(mouseX, mouseY, time, this);
    return Gizmo3D::onGizmoUpdate(mouseX, mouseY, time);
}

void ComponentOffsetGizmo::putBack()
{
    m_grip->setOffset(m_savedOffset);
    m_grips.updateScaling(0.0f, 0.0f, 0.0, this);
}

bool ComponentOffsetGizmo::commitMove()
{
    const double offset = m_grip->offset();
    KvonDocument* doc = m_document.data();
    if (offset == m_savedOffset || !doc) {
        putBack();
        return false;
    }
    m_editor->updateOffset(offset);
    if (!m_editor->isComplete()) {
        putBack();
        structure_steps::tip(kPartContext, QString::fromStdString(m_editor->lastRefusal()));
        return false;
    }
    const bool saved = structure_steps::commitPart(
        doc, *m_editor, kPartContext,
        m_isPier ? QCoreApplication::translate(kPartContext, "Edit pier")
                 : QCoreApplication::translate(kPartContext, "Edit foundation"),
        m_isPier ? QCoreApplication::translate(kPartContext, "The pier could not be moved.")
                 : QCoreApplication::translate(kPartContext, "The foundation could not be moved."));
    if (!saved)
        putBack();
    return saved;
}

} // namespace kvon
