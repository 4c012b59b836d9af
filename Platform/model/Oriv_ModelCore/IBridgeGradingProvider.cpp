#include "IBridgeGradingProvider.h"

namespace kvon::ModelCore {

IBridgeGradingProvider::~IBridgeGradingProvider() = default;

} // namespace kvon::ModelCore
