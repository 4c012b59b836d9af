#pragma once

// The design-geometry elements that the drawing tools and the edit gizmo
// currently work on, held by value in the interaction context. Each element
// has a change notification that is raised only on a real change.
//
// Main thread only.

#include <signals.h>

#include <Oriv_Data/DesignGeomElementID.h>

namespace kvon {
namespace AppLayer {

class DesignGeometryState {
public:
    signals::signal<void()> CurrentElementForCreateChanged;
    signals::signal<void()> CurrentHorizElementForEditChanged;

    // Copies the stored element (valid or not) to `out`; always true, the
    // caller tests validity.
    bool getCurrentElementForCreate(DesignGeom::DesignGeomElementID& out) const;
    // Nothing happens when a valid equal element is stored already.
    void setCurrentElementForCreate(const DesignGeom::DesignGeomElementID& element);
    // Only a valid stored element is cleared (and announced).
    void clearCurrentElementForCreate();

    bool getCurrentHorizElementForEdit(DesignGeom::DesignGeomElementID& out) const;
    void setCurrentHorizElementForEdit(const DesignGeom::DesignGeomElementID& element);
    void clearCurrentHorizElementForEdit();

private:
    DesignGeom::DesignGeomElementID m_horizElementForEdit;
    DesignGeom::DesignGeomElementID m_elementForCreate;
};

} // namespace AppLayer
} // namespace kvon
