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

#include <cmath>
#include <utility>

namespace kvon {

namespace mc = ModelCore;

SliceGripsGizmo::SliceGripsGizmo(EditTool* tool, KvonDocument* document, const ClassFeatureID& part,
                                 std::unique_ptr<StructureSliceCompEditorController> editor)
    : StructureGripsGizmo(tool, document),
      m_part(part),
      m_editor(std::move(editor))
{
    const auto feature = mc::CacheManager::Instance()->getFeature(document->sessionHandler(), part);
    std::shared_ptr<mc::IFeature> structure;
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
        if (slice->isFixed())
            continue;
        auto grip = std::make_shared<SliceOffsetGrip>(tool, tool->localEditCS(), structure, base, *m_editor, slice);
        if (!grip->isShapeValid())
            continue;
        m_sliceGrips.push_back({grip, slice});
    }
    for (SliceGrip& entry : m_sliceGrips) {
        SliceGrip* self = &entry;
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

bool SliceGripsGizmo::addTo(EditTool* tool, KvonDocument* document, const ClassFeatureID& part, ClassType type)
{
    if (!tool || !document
        || (type != ClassType_Girder && type != ClassType_Deck && type != ClassType_TunnelComponent))
        return false;
    auto editor = std::make_unique<StructureSliceCompEditorController>(document->sessionHandler(), part);
    if (!editor->isSetUp() || !editor->hasSliceCollection() || !(editor->length() > 0.0))
        return false;
    auto gizmo = std::make_unique<SliceGripsGizmo>(tool, document, part, std::move(editor));
    if (gizmo->m_grips.empty())
        return false;
    tool->AddGizmo(gizmo.release(), true);
    return true;
}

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
    return true;
}

void SliceGripsGizmo::released(const std::shared_ptr<CFGripGizmoBase>& grip)
{
    if (SliceGrip* moved = find(grip))
        commitMove(*moved);
}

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
    m_editor->updateSliceOffset(offset, moved.slice);
    if (!moved.slice->isValid()) {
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
