#pragma once

// Members of the change and update records that the bridge library's
// feature-update handlers read and write, one definition each.

namespace kvon::BridgeUpdateKeys {

extern const char* const BridgeExecutionRule; // change record, integer, 0 when absent
extern const char* const TunnelExecutionRule; // change record, integer, 0 when absent
extern const char* const UpdatedBridgeIds;    // update record, array of feature ids
extern const char* const UpdatedTunnelIds;    // update record, array of feature ids

} // namespace kvon::BridgeUpdateKeys
