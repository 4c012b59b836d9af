/*
 * Reads all tables of a feature file that have a geometry column and collects the points of their
 * geometries in a single list. Rows with an empty or unreadable geometry are skipped, and a result
 * without points is logged.
 */
#include "FDO22DPolyline.h"

#include <Oriv_FeatureStore/DatabaseFdo.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

namespace kvon {

void FDO22DPolyline::Load2DPolylineGeometry(const std::wstring& fileName, std::vector<Vec<2, double>>& points)
{
    fdo::DatabaseFdo db;
    if (!db.Connect(fileName, nullptr, nullptr, false, true)) {
        KVON_LOG(Log::Warning, L"Could not connect to file database " << fileName << L".");
        return;
    }
    points.clear();
    for (int table = 0; table < db.Count(); ++table) {
        // The empty test comes first, so no read is begun on a table that is then skipped, and
        // EndRead() below pairs with a successful BeginRead().
        const std::wstring column = db.GeometryColumn(table);
        if (column.empty() || !db.BeginRead(table))
            continue;
        fdo::Row row;
        while (db.ReadNext(row)) {
            const QByteArray blob = row.Get(column).AsBlob();
            GeometryBuffer geometry(8, 0, true);
            if (blob.isEmpty() || !geometry.LoadFromDaz(blob.constData(), size_t(blob.size())))
                continue;
            if (geometry.Is3D())
                KVON_LOG(Log::Warning, L"3D geometry found in a row.");
            // Nothing marks where one geometry ends: rows of 3 and 4 points give 7 consecutive
            // points.
            for (size_t i = 0; i < geometry.point_count(); ++i) {
                const Vec3d p = geometry.GetPoint(i);
                points.emplace_back(p.x, p.y);
            }
        }
        db.EndRead();
    }
    if (points.empty())
        KVON_LOG(Log::Warning, L"No valid points found in row.");
}

} // namespace kvon
