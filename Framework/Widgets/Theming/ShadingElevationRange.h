#pragma once

// The elevations a model's own data spans, for the range a new elevation
// theme proposes: its terrain surfaces (each raster's lowest and highest
// cell, each grid node's height) and its point clouds (the heights their
// LAS headers give). Rows without a data source, or of the data source
// "INVALID", are left out; files are read only inside the model's files folder.

namespace kvon {

class Database;

// False, with the range untouched, when the model has no such elevation.
bool TerrainElevationRange(const Database* db, double& minimum, double& maximum);
bool PointCloudElevationRange(const Database* db, double& minimum, double& maximum);

} // namespace kvon
