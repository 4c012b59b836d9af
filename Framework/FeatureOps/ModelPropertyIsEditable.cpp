/*
 * Reads the definition's edit policy once, in the constructor, and keeps neither the definition
 * nor a connection, so later policy changes do not reach it.
 */
#include "ModelPropertyIsEditable.h"

#include <Framework/SharedPanels/ModelPropertyDefinition.h>

namespace kvon {

ModelPropertyIsEditable::ModelPropertyIsEditable(const ModelPropertyDefinition& definition)
{
    setState(definition.getEditModePolicy() == IPropertyEditPolicy::Editable ? CheckState::Passing
                                                                              : CheckState::Failing,
             true);
}

ModelPropertyIsEditable::~ModelPropertyIsEditable() = default;

} // namespace kvon
