#pragma once

// The reading of one feature file for DatabaseFdo. The reader is made by the
// GDAL files library (libOriv_GdalFiles.so), loaded the first time a feature
// file is opened, so that start-up does not map GDAL and its many format
// libraries.

#include <Oriv_FeatureStore/Row.h>

#include <memory>
#include <string>
#include <vector>

namespace fdo {

struct ServerConnection;

class FeatureFileReader {
public:
    virtual ~FeatureFileReader() = default;

    // False, with GDAL's reason when it gives one, for a file it cannot read.
    virtual bool Open(const std::wstring& path, std::wstring& error) = 0;
    // A web feature service at an http or https URL (OGC API Features, else
    // WFS); its layers are the tables. The user name and password, when
    // given, go with every request and nowhere else.
    virtual bool OpenService(const std::wstring& url, const std::wstring& user, const std::wstring& password,
                             std::wstring& error)
    {
        (void)url, (void)user, (void)password;
        error = L"Web feature services cannot be read.";
        return false;
    }
    // Why the last ReadNext answered false when it was not the end; empty otherwise.
    virtual std::wstring ReadError() const { return {}; }
    // The tables of the connection's database on its server; `allTables`
    // also lists the tables without geometry.
    virtual bool OpenServer(const ServerConnection& connection, bool allTables, std::wstring& error) = 0;
    // The names of the databases on the connection's server.
    virtual bool ListServerDatabases(const ServerConnection& connection, std::vector<std::wstring>& names,
                                     std::wstring& error) = 0;

    virtual int Count() const = 0;
    virtual std::shared_ptr<const TableDef> GetTableDef(int table) const = 0;
    virtual std::wstring GeometryColumn(int table) const = 0;
    virtual std::wstring IdentityColumn(int table) const = 0;
    virtual std::string CoordSysWkt(int table) const = 0;
    virtual int64_t RowCount(int table) const = 0;
    virtual bool BeginRead(int table) = 0;
    virtual bool ReadNext(Row& row) = 0;
    virtual void EndRead() = 0;
    // From any thread, while another one reads: stops the statement that a
    // database server runs for this reader now (the reading call then
    // fails); nothing for files and web services.
    virtual void Interrupt() {}

    // A new reader; null, with the reason, when the library cannot be loaded
    // (tried once per process).
    static std::unique_ptr<FeatureFileReader> New(std::wstring& error);
};

} // namespace fdo
