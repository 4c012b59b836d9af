/*
 * Keeps two current design elements, one for creating and one for editing, whose methods work
 * alike but share no state. A new value is stored before its signal is raised, so a target that
 * calls the getter already sees it.
 */
#include "DesignGeometryState.h"

namespace kvon {
namespace AppLayer {

bool DesignGeometryState::getCurrentElementForCreate(DesignGeom::DesignGeomElementID& out) const
{
    out = m_elementForCreate;
    return true;
}

void DesignGeometryState::setCurrentElementForCreate(const DesignGeom::DesignGeomElementID& element)
{
    // Only a valid repeat is silent; an invalid element is stored and announced each time.
    if (m_elementForCreate.isValid() && m_elementForCreate == element)
        return;
    m_elementForCreate = element;
    CurrentElementForCreateChanged.emit(true);
}

void DesignGeometryState::clearCurrentElementForCreate()
{
    if (!m_elementForCreate.isValid())
        return;
    // The default-constructed element stands for none.
    m_elementForCreate = DesignGeom::DesignGeomElementID();
    CurrentElementForCreateChanged.emit(true);
}

bool DesignGeometryState::getCurrentHorizElementForEdit(DesignGeom::DesignGeomElementID& out) const
{
    out = m_horizElementForEdit;
    return true;
}

void DesignGeometryState::setCurrentHorizElementForEdit(const DesignGeom::DesignGeomElementID& element)
{
    if (m_horizElementForEdit.isValid() && m_horizElementForEdit == element)
        return;
    m_horizElementForEdit = element;
    CurrentHorizElementForEditChanged.emit(true);
}

void DesignGeometryState::clearCurrentHorizElementForEdit()
{
    if (!m_horizElementForEdit.isValid())
        return;
    m_horizElementForEdit = DesignGeom::DesignGeomElementID();
    CurrentHorizElementForEditChanged.emit(true);
}

} // namespace AppLayer
} // namespace kvon
