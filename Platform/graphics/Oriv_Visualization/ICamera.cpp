#include "ICamera.h"

namespace kvon {

ICamera::~ICamera() = default;

} // namespace kvon
