/*
 * Finds the lowest and highest elevation in a model's terrain surfaces or point clouds. Both
 * public functions walk the rows of the matching classes, gather heights in a ShadingRange and
 * write the result out only if at least one height was found. A raster or cloud that cannot be
 * read is logged and skipped, so one bad file does not cost the range of the others.
 */
#include "ShadingElevationRange.h"

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/PointCloud.h>
#include <Oriv_Generator/TerrainRaster.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_TileCache/LasReader.h>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

// Starts inverted, low at +infinity and high at -infinity, so the first finite height sets both
// ends. Without one, low stays above high and found() is false. A single height of 12 gives 12 to
// 12, which counts as found.
struct ShadingRange {
    double low = INFINITY;
    double high = -INFINITY;
    void add(double z)
    {
        // NaN and infinities are dropped here; an infinite height would otherwise become an end of
        // the range.
        if (std::isfinite(z)) {
            low = std::min(low, z);
            high = std::max(high, z);
        }
    }
    bool found() const { return low <= high; }
};

bool shadingRowCounts(const CityObject& row)
{
    const std::wstring source = row.getDataSourceID();
    return !source.empty() && source != L"INVALID";
}

// The model's file a row names; empty when it leaves the files folder.
std::wstring shadingRowFile(const Database& db, const CityObject& row)
{
    const std::wstring uri = row.getUri();
    if (uri.empty() || !File::IsPathInsideFolder(uri))
        return std::wstring();
    return File::ConcatPaths(db.FilesPath(), uri);
}

// Leaves the outputs alone when nothing was found. The terrain dialog relies on this: it presets 0
// and 1000 and ignores the return value.
bool shadingRangeOut(const ShadingRange& range, double& minimum, double& maximum)
{
    if (!range.found())
        return false;
    minimum = range.low;
    maximum = range.high;
    return true;
}

} // namespace

bool TerrainElevationRange(const Database* db, double& minimum, double& maximum)
{
    if (!db)
        return false;
    ShadingRange range;
    for (ClassID cls : db->GetClassIDs(ClassType_TerrainSurface)) {
        CityObject table(db, cls);
        if (!table.isValid() || !table.querySequential())
            continue;
        // Looked up once per class, since the column belongs to the table and not to the row.
        const bool hasElevation = table.getTableDef()->IndexOf(L"Elevation") >= 0;
        GeometryBuffer g;
        while (table.readNext()) {
            if (!shadingRowCounts(table))
                continue;
            // A row with a URI is a raster and gives heights only through its file. If that fails,
            // the row is skipped without trying its column or geometry.
            if (!table.getUri().empty()) {
                const std::wstring file = shadingRowFile(*db, table);
                TerrainRaster raster;
                // Preset for the case of an empty path: the && chain then stops before open() can
                // supply a reason.
                std::wstring why = L"its path leaves the model's files folder";
                double low = 0.0, high = 0.0;
                if (!file.empty() && raster.open(file, db->GetCoordinateSystem(), why)
                    && raster.heightRange(low, high, why)) {
                    range.add(low);
                    range.add(high);
                } else {
                    KVON_LOG(Log::Warning, L"The heights of the terrain raster " << table.getUri()
                                                                                 << L" are left out of the range: " << why);
                }
                continue;
            }
            // The column wins over the geometry; a null value falls through to the height of the
            // geometry's first point.
            if (hasElevation && !table.isNull(L"Elevation"))
                range.add(table.get(L"Elevation").AsReal());
            else if (table.getGeometryBuffer(g) && g.point_count() > 0)
                range.add(g.GetPoint(0).z);
        }
    }
    return shadingRangeOut(range, minimum, maximum);
}

bool PointCloudElevationRange(const Database* db, double& minimum, double& maximum)
{
    if (!db)
        return false;
    ShadingRange range;
    for (ClassID cls : db->GetClassIDs(ClassType_PlatformPointCloud)) {
        PointCloud table(db, cls);
        if (!table.isValid() || !table.querySequential())
            continue;
        while (table.readNext()) {
            if (!shadingRowCounts(table))
                continue;
            const std::wstring file = shadingRowFile(*db, table);
            LasReader reader;
            std::wstring why = L"its path leaves the model's files folder";
            // The header's bounds: reading every point would hold the dialog up.
            if (!file.empty() && reader.open(file, why) && reader.pointCount() > 0) {
                // The heights the points are drawn at: the box's corners where
                // the row's transform puts the cloud.
                const Mat4d placement = table.getBaseXForm();
                const auto& box = reader.bounds();
                // The bits of corner choose minimum or maximum per axis: 5 is binary 101, so
                // maximum x, minimum y, maximum z. All eight are needed because a tilting
                // transform can make any corner the highest or lowest, not just those at the box's
                // own top and bottom.
                for (int corner = 0; corner < 8; ++corner) {
                    const Vec3d at(box.min[0] + (corner & 1 ? box.max[0] - box.min[0] : 0.0),
                                   box.min[1] + (corner & 2 ? box.max[1] - box.min[1] : 0.0),
                                   box.min[2] + (corner & 4 ? box.max[2] - box.min[2] : 0.0));
                    range.add(placement.transformPoint(at).z);
                }
            } else if (!file.empty()) {
                KVON_LOG(Log::Warning, L"The heights of the point cloud " << table.getUri()
                                                                          << L" are left out of the range: " << why);
            }
        }
    }
    return shadingRangeOut(range, minimum, maximum);
}

} // namespace kvon
