#pragma once

// The framework's record of a mouse event is the one the gizmos of the
// visualisation library take.

#include <Oriv_VisAPI/MouseEvent.h>
