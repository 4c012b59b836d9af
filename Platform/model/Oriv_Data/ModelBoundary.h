#pragma once

// The model's boundary: the region the user gave the model (a new model's
// extent, the model properties' extent), kept in the meta table as the hex
// text of the feature tables' geometry blob. The core model writes it; the
// view and the tile generator read it too, so a model without features
// already has its extent to look at and its ground. Any thread.

#include <Oriv_Platform/Math/BBox.h>

#include <memory>

namespace kvon {

class Database;
class GeometryBuffer;

class ModelBoundary {
public:
    // The meta key.
    static const char* const MetaKey;
    // Null when the model has none or it cannot be read (logged). In the
    // database's working system (Database::GetCoordinateSystem).
    static std::shared_ptr<GeometryBuffer> Read(const Database* db);
    // Its 2-D box; empty without one.
    static BBox2d Extent(const Database* db);
    // The box as the file keeps it, in the stored system.
    static BBox2d StoredExtent(const Database* db);
    // The meta value of a boundary given in the working system (`db`'s
    // frame converts it), or, with `stored`, in the stored system. Empty
    // for a boundary without points or one that does not convert.
    static std::wstring MetaValue(const Database* db, const GeometryBuffer& boundary, bool stored = false);
};

} // namespace kvon
