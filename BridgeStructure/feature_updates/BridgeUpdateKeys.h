#pragma once

// Members of the change and update records that the bridge library's
// feature-update handlers read and write, one definition each.

#include <Oriv_ModelCore/RPS/RPSChangeSet.h>

namespace kvon::BridgeUpdateKeys {

extern const char* const BridgeExecutionRule; // change record, integer, 0 when absent
extern const char* const TunnelExecutionRule; // change record, integer, 0 when absent
extern const char* const UpdatedBridgeIds;    // update record, array of feature ids
extern const char* const UpdatedTunnelIds;    // update record, array of feature ids

// The change set of the road's RPS pieces ("RPSChangeSet": change record,
// else update record) and its fingerprints: the model core's names.
using ModelCore::RPS::Keys::RPSChangeSet;
using ModelCore::RPS::Keys::ParentGuid;
using ModelCore::RPS::Keys::RPSBeforeVec;
using ModelCore::RPS::Keys::RPSAfterVec;
using ModelCore::RPS::Keys::AddSet;
using ModelCore::RPS::Keys::UpdateSet;
using ModelCore::RPS::Keys::DeleteSet;
using ModelCore::RPS::Keys::UnchangedSet;
using ModelCore::RPS::Keys::RefGuid;
using ModelCore::RPS::Keys::IsDefaultRPS;
using ModelCore::RPS::Keys::Hashes;
using ModelCore::RPS::Keys::Key;
using ModelCore::RPS::Keys::Value;
using ModelCore::RPS::Keys::Length2D;
using ModelCore::RPS::Keys::BBox2d;
using ModelCore::RPS::Keys::ClPathInDbCS;

} // namespace kvon::BridgeUpdateKeys
