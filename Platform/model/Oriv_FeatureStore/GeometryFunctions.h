#pragma once

// The SQL functions that the GeoPackage spatial index triggers call on a
// geometry blob: ST_IsEmpty, ST_MinX, ST_MaxX, ST_MinY, ST_MaxY; and those
// of the spatial filters: ST_EnvIntersects(geometry, minx, miny, maxx, maxy)
// (the geometry's 2-D box meets the box) and ST_Intersects(geometry, other)
// (the two share a point in plan; GEOS through GeometryBuffer). Every
// connection of the store has them, so any write through the store (also
// undo and redo, which apply changesets) keeps the index in step with the
// rows. A blob that is not a readable geometry counts as empty and has no
// bounds (NULL), so it never enters the index and meets nothing (0).

struct sqlite3;

namespace fdo {

bool RegisterGeometryFunctions(sqlite3* db);

} // namespace fdo
