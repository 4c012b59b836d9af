#include "IRoundaboutRoundelManip.h"

namespace kvon::ModelCore {

IRoundaboutRoundelManip::~IRoundaboutRoundelManip() = default;

} // namespace kvon::ModelCore
