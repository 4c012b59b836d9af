#pragma once

// What a bridge and its parts hold as stored, as one digest: every column of
// the bridge's row and of its deck's, piers', foundations', abutments',
// bearings', girder groups' and girders' rows, less the bridge's own analysis
// settings (the run's identifier and status, written as a run starts). A run
// keeps the digest of the bridge it analysed; any edit since, undone or not
// yet, gives another. Main thread only.

#include <Oriv_Platform/ClassFeatureID.h>

#include <QString>

#include <cstdint>

namespace kvon::BridgeAnalysis {

// Empty when the bridge or one of its rows cannot be read.
QString analysedBridgeRows(int64_t modelContext, const ClassFeatureID& bridge);

// Where a run keeps the digest: beside its input, in the run folder's "Json/".
const char* analysedBridgeRowsFileName();

} // namespace kvon::BridgeAnalysis
