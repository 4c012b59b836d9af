#pragma once

// A Shapefile written through OGR. Built into libOriv_GdalFiles.so, not
// into this library.

#include "FeatureFileWriter.h"

namespace fdo {

class GdalFeatureFileWriter : public FeatureFileWriter {
public:
    GdalFeatureFileWriter();
    ~GdalFeatureFileWriter() override;

    bool Create(const std::wstring& path, GeometryKind kind, const std::vector<ColumnDef>& columns,
                std::wstring& error) override;
    bool OpenForAppend(const std::wstring& path, std::wstring& error) override;
    bool Insert(const Values& values, const QByteArray& geometry, std::wstring& error) override;
    bool Close(std::wstring& error) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace fdo
