/*
 * Lets a selected pier be moved along its bridge by dragging a grip or typing an offset.
 * PierOffsetGrip converts between a point and an offset from the bridge's start; PierOffsetGizmo
 * owns the grip, tracks press, drag and selection, and saves. Both ways of editing end in
 * commitMove, which compares the grip's offset with m_savedOffset, so that field must be set
 * before the grip is changed. A successful save may replace the gizmo, so callers do nothing more
 * with its members afterwards.
 */
#include "PierOffsetGizmo.h"

#include "StructureUndoStep.h"

#include <BridgeStructure/view_models/PierAttributesViewModel.h>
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

const char* const kPierContext = "kvon::PierOffsetGizmo";

namespace mc = ModelCore;

} // namespace

// The base class is initialised before the members, so the road is read from the bridge before the
// pointer is moved into m_bridge. buildShape comes last, once GetPoint has both the bridge and the
// offset to work from.
PierOffsetGrip::PierOffsetGrip(DrawToolBase* tool, const LocalCS* localCS, std::shared_ptr<mc::IBridgeModel> bridge,
                               double offset)
    : CFGripGizmoBase(tool, localCS, short(ClassType_Pier), bridge ? bridge->hostRoadModel() : nullptr,
                      std::make_shared<CFGripGlyph>(false, 0, CFGripGlyph::kDefaultSize, CFGripGlyph::defaultColour())),
      m_bridge(std::move(bridge)),
      m_offset(offset)
{
    buildShape();
}

// The offset counts from the bridge's start, not from the alignment's: with a start station of 100
// and an offset of 35 the grip stands at station 135. False when the alignment has no point there.
bool PierOffsetGrip::GetPoint(Vec3d& point) const
{
    Vec3d at;
    if (!m_bridge || !m_bridge->alignmentPoint(m_bridge->startStation() + m_offset, at))
        return false;
    point = toLocal(at);
    return true;
}

// The inverse of GetPoint: the point is projected to a station and the start is taken off. On a
// bridge from station 100 with length 80, station 190 gives 90 and is held at 80, and station 95
// is held at 0. A station that is not finite is turned away first, since clamping would let a NaN
// through.
bool PierOffsetGrip::SetPoint(const Vec3d& point)
{
    double station = 0.0;
    if (!m_bridge || !m_bridge->stationAt(toModel(point), station) || !std::isfinite(station))
        return false;
    // The preview stays on the bridge; the rule is asked on release.
    m_offset = std::clamp(station - m_bridge->startStation(), 0.0, m_bridge->length());
    return true;
}

bool PierOffsetGrip::SetupToolBar()
{
    MiniToolBar* bar = miniToolBar();
    if (!bar)
        return false;
    bar->addLabel(QCoreApplication::translate(kPierContext, "Offset:"));
    // The grip keeps just a guarded pointer to the edit, so UpdateToolBarImpl and UpdateValues can
    // test whether it still exists.
    m_offsetEdit = new MiniToolBarEdit(QStringLiteral("Offset"), UT_Length, true, false);
    bar->addEdit(m_offsetEdit);
    return true;
}

void PierOffsetGrip::UpdateToolBarImpl()
{
    if (m_offsetEdit)
        m_offsetEdit->setValue(m_offset);
}

bool PierOffsetGrip::UpdateValues()
{
    if (!m_offsetEdit || !m_typed)
        return false;
    const double typed = m_offsetEdit->getValue();
    // After an offset is taken the method returns without touching the grip again, since the save
    // may already have replaced the gizmo that owns it. A number that is not finite is not handed
    // on and counts as refused.
    if (std::isfinite(typed) && m_typed(typed))
        return true;
    // Refused: the bar shows the offset that stands.
    UpdateToolBarImpl();
    return false;
}

// m_bridgeId is read in the initialiser list, before the body moves the bridge into the grip.
PierOffsetGizmo::PierOffsetGizmo(EditTool* tool, KvonDocument* document, const ClassFeatureID& pier,
                                 std::shared_ptr<mc::IBridgeModel> bridge, double offset)
    : Gizmo3D(tool->canvas(), tool->localEditCS(), Vec3f(0.0f, 0.0f, 0.0f)),
      m_tool(tool),
      m_document(document),
      m_pier(pier),
      m_bridgeId(bridge ? bridge->id() : ClassFeatureID()),
      m_grips(tool)
{
    m_grip = std::make_shared<PierOffsetGrip>(tool, tool->localEditCS(), std::move(bridge), offset);
    // A typed offset follows the path of a drag: remember the old value, set the new one, commit.
    // It does not pass through SetPoint, so it is not clamped to the bridge; -5 reaches the view
    // model as -5 and is judged there.
    m_grip->setTypedOffsetHandler([this](double typed) {
        m_savedOffset = m_grip->offset();
        m_grip->setOffset(typed);
        return commitMove();
    });
    // A grip without a valid shape is left out, and addTo recognises the failure by the empty
    // list.
    if (m_grip->isShapeValid())
        m_grips.add(m_grip, this);
}

PierOffsetGizmo::~PierOffsetGizmo()
{
    deselect();
}

// The exchange makes repeated calls harmless: the grip is told once, and later calls, the
// destructor's included, do nothing.
void PierOffsetGizmo::deselect()
{
    if (std::exchange(m_selected, false))
        m_grip->SetSelected(false);
}

bool PierOffsetGizmo::addTo(EditTool* tool, KvonDocument* document, const ClassFeatureID& pier, ClassType type)
{
    // The request names the part's class type; its id's class is the table's.
    if (!tool || !document || type != ClassType_Pier)
        return false;
    // The cast gives null both for a feature that is gone and for one that is no bridge component,
    // so the single test below covers both.
    const auto part = std::dynamic_pointer_cast<mc::IBridgeModelComponent>(
        mc::CacheManager::Instance()->getFeature(document->sessionHandler(), pier));
    // A pier just undone or laid out anew is no longer there.
    if (!part)
        return false;
    const auto bridge = part->bridgeModel();
    if (!bridge || !bridge->hostRoadModel()) {
        KVON_LOG(Log::Warning, L"Pier " << pier.featureID << L" has no grip: its bridge or road cannot be read");
        return false;
    }
    auto gizmo = std::make_unique<PierOffsetGizmo>(tool, document, pier, bridge, part->offset());
    if (gizmo->m_grips.empty()) {
        KVON_LOG(Log::Warning, L"Pier " << pier.featureID << L" has no grip: no point on its bridge");
        return false;
    }
    tool->AddGizmo(gizmo.release(), true);
    return true;
}

// A press that misses the grip, or uses another button, ends the selection and is reported as not
// handled. On a hit the offset is remembered before the grip sees the event, so Escape and a
// refusal have a value to return to.
bool PierOffsetGizmo::OnMouseButtonDown(const MouseEvent& event)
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

bool PierOffsetGizmo::OnMousePosition(const MouseEvent& event)
{
    if (!m_dragging || !m_grip->OnMousePosition(event))
        return false;
    m_grips.updateScaling(event.x, event.y, 0.0, this);
    return true;
}

bool PierOffsetGizmo::OnMouseButtonUp(const MouseEvent& event)
{
    if (!std::exchange(m_dragging, false))
        return false;
    // A click keeps the grip selected, with its bar; a drag is saved.
    if (m_grip->OnMouseButtonUp(event)) {
        // Deselecting has to come before the commit, because a successful commit may end this
        // gizmo.
        deselect();
        commitMove();
    }
    return true;
}

// Escape clears m_dragging, so the button release that still follows is ignored by OnMouseButtonUp
// and saves nothing. Return is passed on when the grip is selected and no drag is running.
bool PierOffsetGizmo::KeyTest(int key)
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

bool PierOffsetGizmo::onGizmoUpdate(float mouseX, float mouseY, double time)
{
    if (!IsDone())
        m_grips.updateScaling(mouseX, mouseY, time, this);
    return Gizmo3D::onGizmoUpdate(mouseX, mouseY, time);
}

void PierOffsetGizmo::putBack()
{
    m_grip->setOffset(m_savedOffset);
    m_grips.updateScaling(0.0f, 0.0f, 0.0, this);
}

// Each failing path calls putBack, so the grip ends at m_savedOffset whenever false is returned.
bool PierOffsetGizmo::commitMove()
{
    const double offset = m_grip->offset();
    KvonDocument* doc = m_document.data();
    // An exact comparison is enough, since an untouched offset is the same stored value. A plain
    // return to the old place writes nothing and makes no undo step.
    if (offset == m_savedOffset || !doc) {
        putBack();
        return false;
    }
    const int64_t context = doc->sessionHandler();
    // Taken before the write, while the bridge still has its old layout; finish receives it as the
    // area of the change.
    const BBox2d area = structure_steps::extentOf(doc, m_bridgeId);
    BridgeViewModels::PierAttributesViewModel pier(context, m_pier, std::string());
    if (!pier.setPropertyValue(BridgeViewModels::PierAttributesViewModel::OffsetName, Dom(offset))) {
        putBack();
        structure_steps::tip(kPierContext, QString::fromStdString(pier.lastRefusal()));
        return false;
    }
    // The view model follows the pier into the bridge laid out again; a
    // write that failed leaves no pier at the new offset.
    const auto moved = std::dynamic_pointer_cast<mc::IBridgeModelComponent>(
        mc::CacheManager::Instance()->getFeature(context, pier.activeFeature()));
    // The pier is read back to confirm the write. For a wanted 35, a stored 35.0000004 passes,
    // while 35.001 counts as not moved.
    if (!moved || std::abs(moved->offset() - offset) > 1e-6) {
        KVON_LOG(Log::Warning, L"Pier " << m_pier.featureID << L" could not be moved to offset " << offset);
        putBack();
        structure_steps::tip(kPierContext, QCoreApplication::translate(kPierContext, "The pier could not be moved."));
        return false;
    }
    BBox2d unused;
    // Just the classes are wanted from this call, hence the discarded box. The bridge's own class
    // is added because it is laid out again together with the pier.
    std::set<short> classes;
    pier.getAffectedAreaAndAssets(unused, classes, false);
    classes.insert(m_bridgeId.classID);
    // Selecting the moved pier rebuilds the tool's gizmos: this one is
    // then done.
    structure_steps::finish(doc, QCoreApplication::translate(kPierContext, "Edit pier"), moved->id(), area,
                            classes);
    return true;
}

} // namespace kvon
