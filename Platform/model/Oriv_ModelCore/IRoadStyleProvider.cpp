#include "IRoadStyleProvider.h"

namespace kvon::ModelCore {

IRoadStyleProvider::~IRoadStyleProvider() = default;

} // namespace kvon::ModelCore
