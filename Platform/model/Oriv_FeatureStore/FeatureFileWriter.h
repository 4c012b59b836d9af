#pragma once

// Writing of Shapefiles: a new file of points or line strings with plain
// attribute columns, or features added to an existing one. The writer is
// made by the GDAL files library (libOriv_GdalFiles.so), loaded the first
// time a file is written, as the reader is. Geometry comes as the store's
// blob (GeometryBuffer::SaveToDaz); only two dimensions are written.

#include <Oriv_FeatureStore/ColumnDef.h>
#include <Oriv_FeatureStore/Value.h>

#include <QByteArray>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fdo {

class FeatureFileWriter {
public:
    enum GeometryKind { Geometry_Point = 1, Geometry_LineString = 2 };
    using Values = std::vector<std::pair<std::wstring, Value>>;

    virtual ~FeatureFileWriter() = default;

    // A new Shapefile at `path` (".shp"), refused when one is there.
    // Columns of Int16, Int32, Int64, Double and String.
    virtual bool Create(const std::wstring& path, GeometryKind kind, const std::vector<ColumnDef>& columns,
                        std::wstring& error) = 0;
    // An existing Shapefile, to add features to.
    virtual bool OpenForAppend(const std::wstring& path, std::wstring& error) = 0;
    // One feature: values by column name (a name the layer lacks is refused)
    // and its geometry, which must be of the layer's kind with finite
    // coordinates.
    virtual bool Insert(const Values& values, const QByteArray& geometry, std::wstring& error) = 0;
    // Writes what is pending and closes the file; false when it could not
    // be completed.
    virtual bool Close(std::wstring& error) = 0;

    // A new writer; null, with the reason, when the library cannot be loaded.
    static std::unique_ptr<FeatureFileWriter> New(std::wstring& error);
};

} // namespace fdo
