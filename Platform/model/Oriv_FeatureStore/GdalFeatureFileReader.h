#pragma once

// A feature file or a web feature service read through OGR: its layers as
// tables, in the source's order, each row the feature id, the attributes and
// the geometry as a store blob. Built into libOriv_GdalFiles.so, not into
// this library.

#include "FeatureFileReader.h"

namespace fdo {

class GdalFeatureFileReader : public FeatureFileReader {
public:
    GdalFeatureFileReader();
    ~GdalFeatureFileReader() override;

    bool Open(const std::wstring& path, std::wstring& error) override;
    bool OpenService(const std::wstring& url, const std::wstring& user, const std::wstring& password,
                     std::wstring& error) override;
    std::wstring ReadError() const override;
    bool OpenServer(const ServerConnection& connection, bool allTables, std::wstring& error) override;
    bool ListServerDatabases(const ServerConnection& connection, std::vector<std::wstring>& names,
                             std::wstring& error) override;
    int Count() const override;
    std::shared_ptr<const TableDef> GetTableDef(int table) const override;
    std::wstring GeometryColumn(int table) const override;
    std::wstring IdentityColumn(int table) const override;
    std::string CoordSysWkt(int table) const override;
    int64_t RowCount(int table) const override;
    bool BeginRead(int table) override;
    bool ReadNext(Row& row) override;
    void EndRead() override;
    void Interrupt() override;

private:
    bool readLayers(std::wstring& error);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace fdo
