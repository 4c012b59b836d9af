#include "BridgeUpdateKeys.h"

namespace kvon::BridgeUpdateKeys {

const char* const BridgeExecutionRule = "bridgeExecutionRule";
const char* const TunnelExecutionRule = "tunnelExecutionRule";
const char* const UpdatedBridgeIds = "updatedBridgeIds";
const char* const UpdatedTunnelIds = "updatedTunnelIds";

} // namespace kvon::BridgeUpdateKeys
