/*
 * Gives the host interface's virtual destructor its single out-of-line definition.
 */
#include "ContextMenuEditHost.h"

namespace kvon {

ContextMenuEditHost::~ContextMenuEditHost() = default;

} // namespace kvon
