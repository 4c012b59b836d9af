#pragma once

// What the core publishes of a road while it is edited in place: the
// alignment's properties (grips, labels, markup, status line) of the
// controller that loaded it, for the road's constrained definition. The
// road's own values (stations, profile, design speeds, superelevation) are
// the road property providers', shown by their own toolbars beside it.
// The alignment is the edited one, so the shared manager holder answers
// for the road while it is edited.
//
// With the clue kind (HT_Clue) among its clue types it also publishes where
// the road starts and ends, as clues in the local frame:
//   "StartClue" (binding "_typeOfClueAtStartDom") and
//   "EndClue"   (binding "_typeOfClueAtEndDom"): {"Icon": "RoadStart" or
//               "RoadEnd", "_annoPts": [p, p]}, p the first or last vertex;
//               the icon is blank while the road has fewer than two vertices.
// A two-point path: the clue handler takes single points of all clues as
// one place.
//
// With changing values enabled it is the road's in-place editor: its PI
// grips can be dragged (PIGripEditBindingHandler) and its radius and length
// labels take typed values (CreationElementValueBindingHandler). Each move
// or typed value reports alignmentModified; a typed value and a released
// drag end the edit (editEnded), an Escape during a drag reverts it
// (alignmentReverted).

#include <Oriv_DesignGeometryCore/DesignGeometryCreationFeaturePropertyProvider.h>
#include <Oriv_Platform/ClassFeatureID.h>

#include <memory>
#include <vector>

namespace kvon {
class Database;
class LocalCS;
} // namespace kvon

namespace kvon::DesignGeometry {

class DrawToolController;

class RoadFeaturePropertyProvider : public DesignGeometryCreationFeaturePropertyProvider {
public:
    // `definition`: the road's constrained-definition row; `clueTypes`: the
    // handler kinds of the clues shown along the road.
    RoadFeaturePropertyProvider(Database* db, const ClassFeatureID& definition,
                                const std::shared_ptr<DrawToolController>& controller, const LocalCS* localCS,
                                std::vector<int> clueTypes, bool crossReferenced);
    ~RoadFeaturePropertyProvider() override;

    // The road's labels may take typed values and its PIs be dragged (the
    // edit gizmo allows it).
    void enableChangingValues();
    bool changingValuesEnabled() const { return m_changingValues; }

    std::vector<FeatureProperty> getFeatureProperties() const override;
    std::shared_ptr<const DesignGeom::HAlignment> getAlignment() const override;
    std::vector<std::shared_ptr<Platform::Properties::IPropertyBindingHandler>>
    editBindingHandlers(const FeatureProperty& property) const override;

    Database* database() const { return m_db; }
    const ClassFeatureID& definition() const { return m_definition; }
    const LocalCS* localCS() const { return m_localCS; }
    const std::vector<int>& clueTypes() const { return m_clueTypes; }
    bool crossReferenced() const { return m_crossReferenced; }

protected:
    // In the edit tool's frame (`localCS`), which is not the geometry's.
    Vec3d publishedPoint(const Vec3d& point, const Vec3d& reference) const override;

private:
    Database* m_db;
    ClassFeatureID m_definition;
    std::weak_ptr<DrawToolController> m_controller;
    const LocalCS* m_localCS;
    std::vector<int> m_clueTypes;
    bool m_crossReferenced;
    bool m_changingValues = false;
    std::shared_ptr<Platform::Properties::IPropertyBindingHandler> m_piGrips;
    std::shared_ptr<Platform::Properties::IPropertyBindingHandler> m_typedValues;
    signals::connections m_editConnections;
};

} // namespace kvon::DesignGeometry
