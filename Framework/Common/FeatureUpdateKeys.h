#pragma once

// Phase names of the feature updater and member names of the change and
// output records it hands to every feature-update handler. Each including
// source file holds its own copy.

#include <string>

namespace kvon {
namespace FeatureUpdateKeys {

static const std::string BeginFeatureCreate = "BeginFeatureCreate";
static const std::string EndFeatureCreate = "EndFeatureCreate";
static const std::string BeginFeatureUpdate = "BeginFeatureUpdate";
static const std::string EndFeatureUpdate = "EndFeatureUpdate";
static const std::string EndPrimitiveFlushForCreate = "EndPrimitiveFlushForCreate";
static const std::string EndPrimitiveFlushForUpdate = "EndPrimitiveFlushForUpdate";
static const std::string ChangedFeatureIdentifier = "changedFeatureIdentifier";
static const std::string OriginalGeom = "originalGeom";
static const std::string ChangedGeomRegion = "changedGeomRegion";
static const std::string StartStation = "startStation";
static const std::string EndStation = "endStation";
static const std::string EndStationUpdated = "endStationUpdated";
// Output record: the bridges the update changed (feature identifiers).
static const std::string UpdatedBridgeIds = "updatedBridgeIds";
// Change record: how bridges are updated; 0 when absent.
static const std::string BridgeExecutionRule = "bridgeExecutionRule";
static const std::string AutoGenerateBridges = "autoGenerateBridges";
// Change record: the handler context of the change; -1 when absent.
static const std::string HandlerContext = "handlerContext";
// Change record: how tunnels are updated; 0 when absent.
static const std::string TunnelExecutionRule = "tunnelExecutionRule";
// Output record: the tunnels the update changed.
static const std::string UpdatedTunnelIds = "updatedTunnelIds";

} // namespace FeatureUpdateKeys
} // namespace kvon
