#include "IRoundaboutArmManip.h"

namespace kvon::ModelCore {

IRoundaboutArmManip::~IRoundaboutArmManip() = default;

} // namespace kvon::ModelCore
