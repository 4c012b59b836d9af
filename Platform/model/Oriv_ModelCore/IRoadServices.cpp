#include "IRoadServices.h"

namespace kvon::ModelCore {

IRoadServices::~IRoadServices() = default;

} // namespace kvon::ModelCore
