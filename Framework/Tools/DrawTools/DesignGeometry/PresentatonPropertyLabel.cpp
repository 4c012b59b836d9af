#include "PresentatonPropertyLabel.h"

#include <Oriv_VisAPI/Gizmo3D.h>

namespace kvon {

PresentatonPropertyLabel::PresentatonPropertyLabel() = default;
PresentatonPropertyLabel::~PresentatonPropertyLabel() = default;

} // namespace kvon
