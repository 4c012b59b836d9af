#pragma once

// A feature file opened for import: our model files (SQLite, GeoPackage
// tables), Shapefiles and GeoJSON, KML, GML, CSV, DXF and GPX files,
// read-only through OGR. Its tables come in the
// file's order; one table is read at a time, row by row, each row holding
// the feature id, the attributes and the geometry as a store blob (what
// GeometryBuffer::LoadFromDaz reads).

#include <Oriv_FeatureStore/Row.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fdo {

class FeatureFileReader;
struct ServerConnection;

class DatabaseFdo {
public:
    DatabaseFdo();
    ~DatabaseFdo(); // disconnects

    DatabaseFdo(const DatabaseFdo&) = delete;
    DatabaseFdo& operator=(const DatabaseFdo&) = delete;

    // `user` and `password` are not used by files (pass null). Only reading
    // is offered: `create` must be false and `readOnly` true. False, with
    // LastError set, for a file that cannot be read, an ".sdf" file (not
    // supported) or a request to create or write.
    bool Connect(const std::wstring& path, const wchar_t* user, const wchar_t* password, bool create,
                 bool readOnly);
    // A web feature service at an http or https URL, its layers as tables;
    // false, with LastError set, when it cannot be reached or read.
    bool ConnectService(const std::wstring& url, const std::wstring& user, const std::wstring& password);
    // The tables of a database on a server (read-only); `allTables` also
    // lists the tables without geometry. A web feature service's
    // connection reads its layers (ConnectService). False, with LastError
    // naming the server, when it cannot be reached.
    bool ConnectServer(const ServerConnection& connection, bool allTables);
    // The databases (data stores) on the connection's server.
    static bool ListServerDataStores(const ServerConnection& connection, std::vector<std::wstring>& names,
                                     std::wstring& error);
    void Disconnect();
    bool IsConnected() const;
    const std::wstring& LastError() const { return m_error; }

    // Tables of the file, 0 when not connected.
    int Count() const;
    // Columns: the feature id (Int64, the table's identity column), the
    // attributes, then the geometry (BLOB) when the table has one. Null for
    // a table that does not exist.
    std::shared_ptr<const TableDef> GetTableDef(int table) const;
    // Empty for a table without geometry.
    std::wstring GeometryColumn(int table) const;
    std::wstring IdentityColumn(int table) const;
    // The coordinate system of the geometry column as WKT; empty when the
    // file does not say.
    std::string CoordSysWkt(int table) const;
    // 0 when unknown; a server's count that failed sets LastError.
    int64_t RowCount(int table) const;

    // Reading: BeginRead, ReadNext until it answers false, EndRead.
    bool BeginRead(int table);
    // False at the end and on a failed read; LastError says which.
    bool ReadNext(Row& row);
    void EndRead();

    // From any thread while another reads: stops the statement a database
    // server runs for this connection now (FeatureFileReader::Interrupt).
    void Interrupt();

    // While it lives, what the creating thread reads of `database` can be
    // stopped from another: a thread of its own asks `cancelled` every
    // 50 ms; once it answers true, a web service's requests on the creating
    // thread end (ServiceAbortScope) and the server's running statement is
    // interrupted, again each second while the watch lives.
    class CancelWatch {
    public:
        CancelWatch(DatabaseFdo& database, std::function<bool()> cancelled);
        ~CancelWatch();
        CancelWatch(const CancelWatch&) = delete;
        CancelWatch& operator=(const CancelWatch&) = delete;
        bool Cancelled() const;

    private:
        struct Private;
        std::unique_ptr<Private> d;
    };

private:
    // Null while not connected.
    std::unique_ptr<FeatureFileReader> d;
    mutable std::wstring m_error; // RowCount sets it too
};

} // namespace fdo
