#pragma once

// The 2-D extent of the rows of feature classes (their MinX .. MaxY
// columns). A class's extent is read with one scan of its table and kept
// per database until the file changes (the writer's row changes, commits of
// other connections, a new class), so the model's open, its first camera and
// the tile sets' tiling read each table once. While the writer holds a
// transaction open nothing is kept: the readers do not see its rows yet.
// Any thread.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/Math/BBox.h>

#include <cstdint>
#include <vector>

namespace kvon {

class Database;

class ClassExtents {
public:
    // Empty boxes (classes without rows or extents) add nothing.
    static BBox2d Of(const Database* db, const std::vector<ClassID>& classes);
    // The scans of class tables made for the database so far.
    static int ScanCount(const Database* db);
    // The database closes: its kept extents go.
    static void Forget(int64_t databaseId);
};

} // namespace kvon
