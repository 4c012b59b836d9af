#include "IRoadUpdate.h"

namespace kvon::ModelCore {

IRoadUpdate::~IRoadUpdate() = default;

} // namespace kvon::ModelCore
