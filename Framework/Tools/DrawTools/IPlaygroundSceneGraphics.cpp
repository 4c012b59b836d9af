#include "IPlaygroundSceneGraphics.h"

namespace kvon::Gizmos {

IPlaygroundSceneGraphics::~IPlaygroundSceneGraphics() = default;

} // namespace kvon::Gizmos
