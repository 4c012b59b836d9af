#pragma once

// Exchange with GIS files for the watershed and drainage work: Shapefiles
// of points and polylines (outlets, a road's centreline), the existing and
// proposed ground as GeoTIFF, points read back from Shapefiles, outlets made
// from points, and outlets, streams and watersheds imported as data
// sources of the model. The stream network's own files (a stream Shapefile
// with its link fields, its connectivity tree and coordinates) are read by
// the second half (DataExchangeStreams.cpp).
//
// Files are read through fdo::DatabaseFdo; selections are made in this code,
// never by filter text built from values. A Shapefile is written under a
// temporary name and moved over the old set only once it is complete.
// Exports are in the best-fitting WGS 84 UTM projection of the model, as
// the watershed tools take them.

#include <WaterAndUtility/WaterCore/IWaterCoreServices.h>

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class GeometryBuffer;
class SRSCoordSys;

namespace api {
class CoreModel;
class DataImportConfig;
} // namespace api

namespace ModelCore {
class IRoadModel;
}

class DataExchangeUtils {
public:
    using DirtyRegions = WaterCore::DirtyRegionMap;

    // A point layer ("FeatId", "Geometry", "Id" the index from 0); false for
    // no points or a file that could not be completed (the old set kept).
    static bool ExportPoints2Shpfile(const std::vector<Vec2d>& points, const std::wstring& path);
    // One line string through all points.
    static bool ExportPolyline2Shpfile(const std::vector<Vec2d>& points, const std::wstring& path);
    // A geocentric point, in the model's UTM projection.
    static bool ExportOutlet2Shpfile(const api::CoreModel* model, const Vec3d& geocentric, const std::wstring& path);
    // The road's centreline between two stations, in the model's UTM projection.
    static bool ExportRoad2Shpfile(const api::CoreModel* model, const std::shared_ptr<ModelCore::IRoadModel>& road,
                                   double startStation, double endStation, const std::wstring& path);
    // The ground over `region` (or the model boundary) at the watershed
    // settings' grid spacing: surveyed (EG) or graded (PG).
    static bool ExportEGSurfaceAsGeotiff(const api::CoreModel* model, const std::wstring& path,
                                         const std::shared_ptr<GeometryBuffer>& region);
    static bool ExportPGSurfaceAsGeotiff(const api::CoreModel* model, const std::wstring& path,
                                         const std::shared_ptr<GeometryBuffer>& region);

    // The outlet symbols' scale for an area: its diagonal in the UTM
    // projection / 300; 1 when it cannot be projected.
    static double GetOutletScale(const SRSCoordSys* cs, const BBox2d& box);
    // One point of interest per point (model coordinates) in the given style
    // and scale (the model's outlet scale when not positive). False only for
    // a missing model or style.
    static bool CreateOutletsFromPoints(const api::CoreModel* model, const std::vector<Vec3d>& points,
                                        const std::wstring& style, double scale, DirtyRegions& regions,
                                        std::vector<int64_t>* newIds = nullptr);

    // Every vertex of every feature; `points` must come empty. False for a
    // file that exchange::CheckShapesForImport refuses.
    static bool GetPointsFromShapefile(std::vector<Vec3d>& points, const std::wstring& path);
    static bool GetSinglePointFromShapefile(Vec3d& point, const std::wstring& path);
    static bool IsInvalidOrEmptyShapefile(const std::wstring& path);
    static bool IsValidShapefiles(const std::vector<std::wstring>& paths);

    // Imports as data sources, named after the file (unique among the
    // class's sources); the changed area goes into `regions`. A file that
    // exchange::CheckShapesForImport refuses, or an import that fails or is
    // cancelled, leaves the model as it was; `failure` then says why.
    static bool ImportOutletsFromSHP(api::CoreModel* model, const std::wstring& path, DirtyRegions& regions,
                                     std::wstring& id, double scale, std::wstring* failure = nullptr);
    static bool ImportStreamsFromSHP(api::CoreModel* model, const std::wstring& path, DirtyRegions& regions,
                                     std::wstring* failure = nullptr);
    static bool ImportWatershedsFromSHP(api::CoreModel* model, const std::wstring& path, DirtyRegions& regions,
                                        std::wstring& id, std::wstring* failure = nullptr);
    // The watershed of the data source gets its main channel and, from the
    // outlet Shapefile (UTM), its outlet.
    static bool InitWatershedProperties(const api::CoreModel* model, const std::wstring& dataSourceId,
                                        double mainChannelLength, double channelHigh, double channelLow,
                                        const std::wstring& outletShapefile);

    // The outlet import's scale expression: the scale truncated when
    // positive, else 150.
    static std::wstring OutletScaleExpression(double scale);
    // "<folder's creation time>_<file's base name>", with "_1", "_2", ...
    // while a source of the class has that name.
    static std::wstring makeUniqueDataSourceName(const api::CoreModel* model, const std::wstring& targetClass,
                                                 const std::wstring& path);

    // ---- Stream networks ----
    // Adds to the stream file a line from its outlet (the link whose
    // "DOUT_END" is 0) `length` metres down the larger network's links.
    static bool ExtendStreamCrossOutlet(const std::wstring& streamFile, const std::wstring& networkFile,
                                        double length);
    // The longest source-to-outlet distance (at least `length` as given),
    // and the elevations of its source and of the outlet from the tree and
    // coordinates files.
    static bool QueryStreamProperties(const std::wstring& streamFile, const std::wstring& treeFile,
                                      const std::wstring& coordFile, double& length, double& high, double& low);
    // Exactly one link, of "Length" zero or less.
    static bool IsZeroLengthStreamShapefile(const std::wstring& path);
    // Where the polyline crosses the stream lines, in the order found.
    static bool CalculateIntersectedPoints(const std::vector<Vec2d>& polyline, const std::wstring& path,
                                           std::vector<Vec2d>& points);

private:
    static std::shared_ptr<api::DataImportConfig> ConnectToFile(api::CoreModel* model, const std::wstring& path,
                                                                const std::wstring& targetClass,
                                                                std::wstring* failure = nullptr);
};

} // namespace kvon
