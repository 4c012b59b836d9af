#pragma once

// What the core publishes of a road while it is edited in place: the
// alignment's properties (grips, labels, markup, status line) of the
// controller that loaded it, for the road's constrained definition. The
// road's own values (stations, profile, design speeds, superelevation) are
// the road property providers', shown by their own toolbars beside it.
// The alignment is the edited one, so the shared manager holder answers
// for the road while it is edited.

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

    // The road's labels may take typed values (the edit gizmo allows it).
    void enableChangingValues() { m_changingValues = true; }
    bool changingValuesEnabled() const { return m_changingValues; }

    std::shared_ptr<const DesignGeom::HAlignment> getAlignment() const override;

    Database* database() const { return m_db; }
    const ClassFeatureID& definition() const { return m_definition; }
    const LocalCS* localCS() const { return m_localCS; }
    const std::vector<int>& clueTypes() const { return m_clueTypes; }
    bool crossReferenced() const { return m_crossReferenced; }

private:
    Database* m_db;
    ClassFeatureID m_definition;
    std::weak_ptr<DrawToolController> m_controller;
    const LocalCS* m_localCS;
    std::vector<int> m_clueTypes;
    bool m_crossReferenced;
    bool m_changingValues = false;
};

} // namespace kvon::DesignGeometry
