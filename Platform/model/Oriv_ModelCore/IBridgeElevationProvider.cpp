#include "IBridgeElevationProvider.h"

namespace kvon::ModelCore {

IBridgeElevationProvider::~IBridgeElevationProvider() = default;

} // namespace kvon::ModelCore
