/*
 * Gives each movable slice of a girder, deck or tunnel component a grip for shifting it along the
 * part, with an outline panel around the section while the grip is held. The editor controller
 * owns the slices and holds the values under edit; the grips hold the offsets shown, and the two
 * must agree after each edit. A press records m_active and m_savedOffset, a release or a typed
 * offset goes to commitMove, and putBack uses the recorded pair to restore both sides when nothing
 * is saved.
 */
#include "SliceGripsGizmo.h"

#include "ComponentOffsetGizmo.h"
#include "SliceMenuEntries.h"
#include "SliceOffsetGrip.h"

#include <BridgeStructure/editors/StructureLine.h>
#include <BridgeStructure/editors/StructureSliceCompEditorController.h>
#include <Framework/KvonDocument.h>
#include <Framework/Tools/DrawTools/EditTool.h>

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/ITunnelModel.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kvon {

namespace mc = ModelCore;

namespace {

const Color kSlicePanelColour(255, 200, 40);
// How far the panel stands out round the slice's section (metres).
constexpr double kSlicePanelMargin = 0.3;

} // namespace

SliceGripsGizmo::SliceGripsGizmo(EditTool* tool, KvonDocument* document, const ClassFeatureID& part,
                                 std::unique_ptr<StructureSliceCompEditorController> editor)
    : StructureGripsGizmo(tool, document),
      m_part(part),
      m_editor(std::move(editor))
{
    m_editor->initialize(this);
    const auto feature = mc::CacheManager::Instance()->getFeature(document->sessionHandler(), part);
    std::shared_ptr<mc::IFeature> structure;
    // A bridge component leads to its bridge, a structure component part to its owner. For
    // anything else the structure stays null. Without a valid line no grips are made, and addTo
    // then drops the gizmo.
    if (const auto component = std::dynamic_pointer_cast<mc::IBridgeModelComponent>(feature))
        structure = component->bridgeModel();
    else if (const auto segment = std::dynamic_pointer_cast<mc::IStructureComponentPart>(feature))
        structure = segment->ownerFeature();
    const StructureLine line(structure);
    if (!line.isValid())
        return;
    // Offsets count from the part's start, which stands this far into the structure.
    const double base = m_editor->offsetToStation(0.0) - line.startStation();
    m_sliceGrips.reserve(m_editor->slices().size());
    for (const auto& slice : m_editor->slices()) {
        // Fixed slices cannot be moved, so they get no grip.
        if (slice->isFixed())
            continue;
        auto grip = std::make_shared<SliceOffsetGrip>(tool, tool->localEditCS(), structure, base, *m_editor, slice);
        if (!grip->isShapeValid())
            continue;
        m_sliceGrips.push_back({grip, slice});
    }
    // The handlers and m_active keep addresses of entries in m_sliceGrips. That is why they are
    // set in a second loop, after the last push_back: adding to the vector later could move the
    // entries and leave those pointers dangling.
    for (SliceGrip& entry : m_sliceGrips) {
        SliceGrip* self = &entry;
        // Sets m_active and m_savedOffset just as pressed does, because commitMove and putBack
        // rely on both. No panel is shown for a typed offset.
        entry.grip->setTypedStartOffsetHandler([this, self](double typed) {
            m_active = self;
            m_savedOffset = self->grip->offset();
            self->grip->setOffset(typed);
            return commitMove(*self);
        });
        m_grips.add(entry.grip, this);
    }
}

SliceGripsGizmo::~SliceGripsGizmo() = default;

// Kept for commitMove, which refuses a changed offset as long as there is no validator.
void SliceGripsGizmo::setProposalValidator(std::shared_ptr<IStructureProposalValidator> validator)
{
    m_proposal = std::move(validator);
}

// Removes an earlier panel first, so there is at most one. The outline is computed once for the
// slice's place at the press; with fewer than two points, or no grip position, the drag goes on
// without a panel.
void SliceGripsGizmo::showPanel(const SliceGrip& held)
{
    hidePanel();
    GeometryBuffer panel(8, GeometryBuffer::Dim_XYZ, false);
    m_editor->getVerticalPanel(held.slice, kSlicePanelMargin, kSlicePanelMargin, kSlicePanelMargin, kSlicePanelMargin,
                               panel);
    Vec3d from;
    if (panel.point_count() < 2 || !held.grip->GetPoint(from))
        return;
    GeometryBuffer local(8, GeometryBuffer::Dim_XYZ, false);
    local.SetGeometryType(GeometryBuffer::GT_LineString);
    for (size_t i = 0; i < panel.point_count(); ++i)
        local.AddPoint(i == 0, worldToLocal(panel.GetPoint(i)));
    auto graph = std::make_shared<SceneGraph>();
    // Lines a few pixels thick, as the grips are sized on screen.
    const float width = std::max(0.05f, 0.1f * m_grips.screenScale());
    // The width grows with the screen scale but has a floor: a scale of 3 gives 0.3, a scale of
    // 0.2 gives 0.05 instead of 0.02.
    graph->addShape(SimpleShapes::CreateOutlines(local, kSlicePanelColour, width));
    m_panelFrom = from;
    m_panel = addShape(graph, 0, "slice panel");
}

// Shifts the panel by the grip's total way since the press, not by the last step, so no error adds
// up: from (10, 0, 0) to (14, 3, 0) the matrix moves it by (4, 3, 0). The outline itself is not
// recomputed and keeps the section it had at the press.
void SliceGripsGizmo::movePanel()
{
    Vec3d to;
    if (m_panel < 0 || !m_active || !m_active->grip->GetPoint(to))
        return;
    setShapeMatrix(m_panel, Mat4f::translation(Vec3f(to - m_panelFrom)));
}

// An id of -1 stands for no panel, which makes a second call harmless.
void SliceGripsGizmo::hidePanel()
{
    if (m_panel >= 0) {
        removeShape(m_panel);
        m_panel = -1;
    }
}

bool SliceGripsGizmo::addTo(EditTool* tool, KvonDocument* document, const ClassFeatureID& part, ClassType type)
{
    if (!tool || !document
        || (type != ClassType_Girder && type != ClassType_Deck && type != ClassType_TunnelComponent))
        return false;
    auto editor = std::make_unique<StructureSliceCompEditorController>(document->sessionHandler(), part);
    // Written as a negated comparison so that a length that is NaN is turned away along with zero
    // and negative ones.
    if (!editor->isSetUp() || !editor->hasSliceCollection() || !(editor->length() > 0.0))
        return false;
    auto gizmo = std::make_unique<SliceGripsGizmo>(tool, document, part, std::move(editor));
    if (gizmo->m_grips.empty())
        return false;
    tool->AddGizmo(gizmo.release(), true);
    return true;
}

// The pointer returned goes into m_sliceGrips and stays good as long as that vector is not
// changed. Null for a null grip or one that has no slice here.
SliceGripsGizmo::SliceGrip* SliceGripsGizmo::find(const std::shared_ptr<CFGripGizmoBase>& grip)
{
    for (SliceGrip& entry : m_sliceGrips)
        if (grip && entry.grip == grip)
            return &entry;
    return nullptr;
}

bool SliceGripsGizmo::pressed(const std::shared_ptr<CFGripGizmoBase>& grip)
{
    SliceGrip* hit = find(grip);
    if (!hit)
        return false;
    m_active = hit;
    m_savedOffset = hit->grip->offset();
    showPanel(*hit);
    return true;
}

// The panel goes before the commit, so it is gone whether the move is saved or refused. A press
// without a move also comes here; commitMove finds the offset unchanged and writes nothing.
void SliceGripsGizmo::released(const std::shared_ptr<CFGripGizmoBase>& grip)
{
    hidePanel();
    if (SliceGrip* moved = find(grip))
        commitMove(*moved);
}

// Both the grip and the editor's slice go back. Resetting the grip alone would leave the rejected
// offset in the editor, where a later commit of another slice could pick it up.
void SliceGripsGizmo::putBack()
{
    if (m_active) {
        m_active->grip->setOffset(m_savedOffset);
        m_editor->updateSliceOffset(m_savedOffset, m_active->slice);
    }
    m_grips.updateScaling(0.0f, 0.0f, 0.0, this);
}

bool SliceGripsGizmo::commitMove(SliceGrip& moved)
{
    m_active = &moved;
    const double offset = moved.grip->offset();
    KvonDocument* doc = m_document.data();
    if (offset == m_savedOffset || !doc) {
        putBack();
        return false;
    }
    // The editor gets the new offset before the checks, because the slice and the proposal are
    // judged with the value in place. From here on each failing path has to call putBack to take
    // it out again.
    m_editor->updateSliceOffset(offset, moved.slice);
    if (!moved.slice->isValid() || !m_proposal || !m_proposal->isComplete()) {
        slice_menu::refused();
        putBack();
        return false;
    }
    // Not written: the tip is told there, the editor has read the part back.
    if (!slice_menu::commitSlices(doc, *m_editor, m_part)) {
        putBack();
        return false;
    }
    return true;
}

} // namespace kvon
