#include "IBridgeExtendedServices.h"

namespace kvon::ModelCore {

IBridgeExtendedServices::~IBridgeExtendedServices() = default;

} // namespace kvon::ModelCore
