#pragma once

// A small model for tests, demos and end-to-end runs: <folder>/<name>.sqlite
// beside <name>.files/, coordinate system "EPSG:32633", with classes of
// several class types and a few features in each (GUIDs, extents, geometry
// blobs, DataSourceID/Uri where the type needs them):
//   "DataSource" (ClassType_TerrainTexture: Uri), "Building", "Road" (with the
//   style and parent columns of design roads),
//   "PointCloud" (ClassType_PlatformPointCloud: Uri, DataSourceID),
//   "TerrainOverlay" (ClassType_PlatformTerrainOverlay).
// The model has no undo steps. False (with `error`) when the model exists or
// cannot be written.

#include <QString>

#include <string>

namespace kvon {

bool CreateSampleModel(const QString& folder, const QString& name, QString* error);

// A model of `features` features with real geometry over a square of `size`
// metres from (`originX`, `originY`) of a projected coordinate system, for
// tests and benchmarks. Its classes, each about the share given:
//   "Terrain" (ClassType_TerrainSurface, 20 %): an elevation grid, one POINT Z per grid node,
//       with its Elevation;
//   "Building" (50 %): footprints as 2-D POLYGONs (a few with a
//       courtyard hole) with Height and RoofHeight (the roof's elevation);
//   "Road" (10 %): 3-D LINESTRINGs following the terrain, with Lanes (and the
//       style and parent columns design roads are stored with);
//   "DrainagePipe" (ClassType_Pipeline, 10 %): 3-D LINESTRINGs of two points, with Diameter;
//   "DrainageStructure" (ClassType_PipeConnector, 10 %): POINT Zs of inlets and manholes, with Kind.
// Every class keeps its features' data source (DataSourceID), so outside
// data can be imported into it; "Terrain" also names raster files (Uri).
// The elevation is a smooth surface, the same in every class. The same
// options give the same model. No undo steps; each layer's GeoPackage
// geometry type, z flag and extent are set.
struct SampleModelOptions {
    int features = 1000;
    std::wstring coordinateSystem = L"EPSG:32633";
    double originX = 500000.0;
    double originY = 5500000.0;
    double size = 3000.0;
    unsigned seed = 1;
};

bool CreateSampleModel(const QString& folder, const QString& name, const SampleModelOptions& options,
                       QString* error);
// The elevation of the sample's surface at a point of its square.
double SampleModelElevation(const SampleModelOptions& options, double x, double y);

} // namespace kvon
