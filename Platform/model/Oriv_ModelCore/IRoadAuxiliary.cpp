#include "IRoadAuxiliary.h"

namespace kvon::ModelCore {

IRoadAuxiliary::~IRoadAuxiliary() = default;

} // namespace kvon::ModelCore
