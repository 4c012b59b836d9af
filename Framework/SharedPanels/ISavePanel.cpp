/*
 * Defines the empty constructor and destructor of the save panel interface.
 */
#include "ISavePanel.h"

namespace kvon {

ISavePanel::ISavePanel() = default;

ISavePanel::~ISavePanel() = default;

} // namespace kvon
