#pragma once

// A small model for tests, demos and end-to-end runs: <folder>/<name>.sqlite
// beside <name>.files/, coordinate system "EPSG:32633", with classes of
// several class types and a few features in each (GUIDs, extents, geometry
// blobs, DataSourceID/Uri where the type needs them):
//   "DataSource" (101: Uri), "Building" (208), "Road" (205),
//   "PointCloud" (103: Uri, DataSourceID), "TerrainOverlay" (4).
// The model has no undo steps. False (with `error`) when the model exists or
// cannot be written.

#include <QString>

namespace kvon {

bool CreateSampleModel(const QString& folder, const QString& name, QString* error);

} // namespace kvon
