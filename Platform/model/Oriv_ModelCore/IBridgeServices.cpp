#include "IBridgeServices.h"

namespace kvon::ModelCore {

IBridgeServices::~IBridgeServices() = default;

} // namespace kvon::ModelCore
